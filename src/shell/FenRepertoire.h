#pragma once
// The folder picker: asks for a folder that holds a given file, and accepts
// only such a folder. Kept between uses; opens at the last answer.

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace shell {

class FenRepertoire : public QDialog {
    Q_OBJECT
public:
    explicit FenRepertoire(QWidget* parent = nullptr);

    // Shows the picker modally; returns the chosen folder, or "" when the operator gave up.
    QString Rechercher(const QString& Fichier, const QString& DescriptionRepertoire);

    // The folder the tree stands on.
    QString currentFolder() const;
    // Moves the tree to a folder (as a click would); false when it cannot be shown.
    bool setCurrentFolder(const QString& path);

    QTreeView* TreeRepertoire;
    QLabel* txtRepertoire;
    QPushButton* BRepOK;
    QPushButton* btnAnnuler;

public slots:
    void reject() override;

private:
    void folderChanged();

    QFileSystemModel* model_;
    QString fichier_;
    QString answer_;
};

} // namespace shell
