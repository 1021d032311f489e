/*
 * Lets the operator pick a folder, with OK enabled only while the folder under the tree's cursor
 * holds the wanted file. Rechercher keeps the file name, places the tree on the previous answer or
 * else on the root, runs the dialog modally and returns answer_. The OK handler fills answer_ and
 * reject empties it, so a search given up makes the next one start at the root. Moves of the tree
 * pass through folderChanged, which decides the button afresh.
 */
#include "shell/FenRepertoire.h"

#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace shell {

namespace {
// The top of the machine's folders, where the tree opens without a previous answer.
QString rootFolder() { return QDir::rootPath(); }
}

FenRepertoire::FenRepertoire(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FenRepertoire"));
    setWindowTitle(QStringLiteral("Recherche du répertoire"));

    model_ = new QFileSystemModel(this);
    // Files are filtered out of the tree, so the presence of the wanted file is looked up on the
    // disk in folderChanged.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(rootFolder());

    TreeRepertoire = new QTreeView(this);
    TreeRepertoire->setObjectName(QStringLiteral("TreeRepertoire"));
    TreeRepertoire->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) TreeRepertoire->hideColumn(c);
    TreeRepertoire->header()->hide();

    txtRepertoire = new QLabel(this);
    txtRepertoire->setObjectName(QStringLiteral("txtRepertoire"));
    txtRepertoire->setFrameShape(QFrame::StyledPanel);
    txtRepertoire->setWordWrap(true);

    BRepOK = new QPushButton(QStringLiteral("OK"), this);
    BRepOK->setObjectName(QStringLiteral("BRepOK"));
    BRepOK->setDefault(true);
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BRepOK);
    buttons->addWidget(btnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtRepertoire);
    layout->addWidget(TreeRepertoire, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 460);

    // The selection model exists only once setModel has run, so this connection must stay after
    // it.
    connect(TreeRepertoire->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { folderChanged(); });
    connect(BRepOK, &QPushButton::clicked, this, [this] {
        answer_ = currentFolder();
        hide();
    });
    connect(btnAnnuler, &QPushButton::clicked, this, &FenRepertoire::reject);
}

QString FenRepertoire::currentFolder() const
{
    const QModelIndex i = TreeRepertoire->currentIndex();
    return i.isValid() ? model_->filePath(i) : QString();
}

bool FenRepertoire::setCurrentFolder(const QString& path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isDir()) return false;
    const QModelIndex i = model_->index(fi.absoluteFilePath());
    if (!i.isValid()) return false;
    TreeRepertoire->setCurrentIndex(i);
    TreeRepertoire->scrollTo(i);
    // currentChanged is not emitted when the tree already stands on this folder, yet the wanted
    // file may be another one; without this call OK would stay disabled.
    folderChanged();
    return true;
}

void FenRepertoire::folderChanged()
{
    // Off first, so that no folder or no file name leaves it off. A folder bearing the wanted name
    // does not count either, since isFile is asked.
    BRepOK->setEnabled(false);
    const QString folder = currentFolder();
    if (folder.isEmpty() || fichier_.isEmpty()) return;
    BRepOK->setEnabled(QFileInfo(QDir(folder).filePath(fichier_)).isFile());
}

void FenRepertoire::reject()
{
    // Annuler, Esc and the close box all give up.
    answer_.clear();
    hide();
}

QString FenRepertoire::Rechercher(const QString& Fichier, const QString& DescriptionRepertoire)
{
    fichier_ = Fichier;
    txtRepertoire->setText(DescriptionRepertoire);
    BRepOK->setEnabled(false);
    // The last answer is copied before it is cleared, and cleared before the dialog runs, so that
    // only OK can make the result non-empty.
    const QString start = answer_;
    if (!setCurrentFolder(start)) setCurrentFolder(rootFolder());
    answer_.clear();
    ui::Prompt::runModal(*this);
    return answer_;
}

} // namespace shell
