#pragma once
// The about box: title, version, description, and a way to start the
// machine's system-information program.

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

class fenAbout : public QDialog {
    Q_OBJECT
public:
    explicit fenAbout(QWidget* parent = nullptr);

    // Starts the system-information program, or says it is not available.
    void StartSysInfo();

    // The programs tried, in order, by StartSysInfo (tests replace the list).
    static void setSysInfoCandidates(const QStringList& programs);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

} // namespace shell
