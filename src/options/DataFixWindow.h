#pragma once
// The data-fix window, opened only by Ctrl+U in the options window: its one
// button rewrites row 221 of the field catalogue (updateBugRouteCourses) so the
// run field of the statistics joins the runs by route and run. It says it
// succeeded only when that row was changed; a failure goes to the error routine.

#include <QDialog>

class QPushButton;

namespace options {

class FenSpecial : public QDialog {
    Q_OBJECT
public:
    explicit FenSpecial(QWidget* parent = nullptr);

    QPushButton* cmdUpdateDatabase;

    void cmdUpdateDatabase_Click();
};

// Shows the data-fix window modally over `parent`, for an operator holding
// AccesOptionsModifier (others get the refusal), then unloads it.
void AfficheSpecial(QWidget* parent);

} // namespace options
