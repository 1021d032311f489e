/*
 * Shows one modal error dialog, waits for the operator's button and turns that button into a
 * result code. A button stores its raw number in result_ and hides the window; AfficheErreur reads
 * the number once the modal run returns and translates it by style. The details text comes from
 * the connection's errors or, when there are none, from the pending run-time error, and building
 * it empties both sources. The description is measured before the window is sized, because the
 * folded and the unfolded height both include its extra pixels.
 */
#include "services/FenErreur.h"

#include "platform/db/DbError.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "services/ErrorRoutine.h"
#include "services/RuntimeError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace services {

namespace {

using ui::twipsToPixels;

// Twips, converted where the dialog is sized; most child geometries in the constructor are already
// pixels.
constexpr int kWidth = 6030;
constexpr int kFoldedHeight = 2295;
constexpr int kUnfoldedHeight = 4425;

const QString kCrLf = QStringLiteral("\r\n");

struct StyleSetup {
    QString ok, annuler, retry;   // empty: button hidden
    bool details;
    // The result when the window closes without a button. It is in the buttons' own numbering and
    // is translated like a click: style 2 presets 2, so its close box returns 1, while style 0
    // presets 0 and returns 0.
    int preset;
};

StyleSetup setupFor(int style)
{
    switch (style) {
    case 0: return {QStringLiteral("Continuer"), QStringLiteral("Fermer"), QStringLiteral("Réessayer"), true, 0};
    case 1: return {QStringLiteral("Fermer"), {}, {}, true, 0};
    case 2: return {QStringLiteral("Continuer"), {}, {}, false, 2};
    case 3: return {QStringLiteral("Continuer"), QStringLiteral("Fermer"), {}, true, 0};
    case 4: return {QStringLiteral("OK"), {}, {}, true, 2};
    case 5: return {QStringLiteral("OK"), QStringLiteral("Annuler"), {}, true, 3};
    default: return {QStringLiteral("OK"), {}, {}, false, 2};
    }
}

// The buttons store 2 (first), 3 (second) or 4 (retry); what that means depends on the style.
int translate(int style, int stored)
{
    // With style 0, "Continuer" stores 2 and returns 1, "Fermer" stores 3 and returns 0, and
    // "Réessayer" returns its 4 unchanged. Styles 4 and 5 are not mapped, so their OK stays 2 and
    // "Annuler" stays 3.
    if (style == 0 || style == 2 || style == 3) {
        if (stored == 2) return 1;
        if (stored == 3) return 0;
    } else if (style == 1 && stored == 2) {
        return 0;
    }
    return stored;
}

// A null sqlState leaves out the SQL State line, as for a run-time error. The closing empty line
// separates consecutive blocks.
QString block(const QString& heading, long number, const QString& description, const QString& source,
              const QString* sqlState)
{
    QString s = heading + kCrLf;
    s += QStringLiteral("  * Numéro     : ") + QString::number(number) + kCrLf;
    s += QStringLiteral("  * Description: ") + description + kCrLf;
    s += QStringLiteral("  * Source     : ") + source + kCrLf;
    if (sqlState) s += QStringLiteral("  * SQL State  : ") + *sqlState + kCrLf;
    return s + kCrLf;
}

} // namespace

FenErreur::FenErreur(QWidget* parent)
    : QDialog(parent, ui::fixedDialogFlags())
{
    setObjectName(QStringLiteral("FenErreur"));
    setWindowTitle(QStringLiteral("Erreur"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setGeometry(10, 10, 32, 32);

    txtNomErreur = new QLabel(this);
    txtNomErreur->setObjectName(QStringLiteral("txtNomErreur"));
    QFont bold = txtNomErreur->font();
    bold.setBold(true);
    txtNomErreur->setFont(bold);
    txtNomErreur->setWordWrap(true);
    txtNomErreur->setGeometry(54, 8, 250, 34);

    txtDescriptionErreur = new QLabel(this);
    txtDescriptionErreur->setObjectName(QStringLiteral("txtDescriptionErreur"));
    txtDescriptionErreur->setWordWrap(true);
    txtDescriptionErreur->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtDescriptionErreur->setGeometry(54, 44, 250, 96);

    auto makeButton = [this](const char* name, int row) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(312, 8 + row * 33, 82, 27);
        // Without this, a button in a QDialog becomes the default when it takes the focus; btnOK
        // has to stay the default.
        b->setAutoDefault(false);
        return b;
    };
    btnOK = makeButton("btnOK", 0);
    btnAnnuler = makeButton("btnAnnuler", 1);
    btnRetry = makeButton("btnRetry", 2);
    btnDetails = makeButton("btnDetails", 3);
    btnOK->setDefault(true);

    txtDetailsErreur = new QPlainTextEdit(this);
    txtDetailsErreur->setObjectName(QStringLiteral("txtDetailsErreur"));
    txtDetailsErreur->setReadOnly(true);
    txtDetailsErreur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDetailsErreur->setGeometry(15, twipsToPixels(kFoldedHeight), twipsToPixels(5565), twipsToPixels(1785));

    connect(btnOK, &QPushButton::clicked, this, [this] { choose(2); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { choose(3); });
    connect(btnRetry, &QPushButton::clicked, this, [this] { choose(4); });
    connect(btnDetails, &QPushButton::clicked, this, [this] { setDetailsUnfolded(!detailsUnfolded_); });

    setDetailsUnfolded(false);
}

void FenErreur::setDetailsUnfolded(bool unfolded)
{
    detailsUnfolded_ = unfolded;
    btnDetails->setText(unfolded ? QStringLiteral("<< Détails") : QStringLiteral("Détails >>"));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(unfolded ? kUnfoldedHeight : kFoldedHeight) + extraHeight_);
}

void FenErreur::fitDescription()
{
    constexpr int kBoxHeight = 96;
    int limit = 400;
    if (QScreen* screen = QGuiApplication::primaryScreen()) limit = screen->availableGeometry().height() / 2;
    const int needed = txtDescriptionErreur->heightForWidth(txtDescriptionErreur->width());
    // With a limit of 400, a text needing 150 pixels adds 54 and one needing 600 adds 304, the
    // most allowed. The inner qMax keeps the upper bound from going below zero on a very low
    // screen, since qBound needs its minimum not to exceed its maximum.
    extraHeight_ = qBound(0, needed - kBoxHeight, qMax(0, limit - kBoxHeight));
    txtDescriptionErreur->resize(txtDescriptionErreur->width(), kBoxHeight + extraHeight_);
    // Placed from the constant, not from its current position, so that repeated calls do not push
    // the box further down.
    txtDetailsErreur->move(txtDetailsErreur->x(), twipsToPixels(kFoldedHeight) + extraHeight_);
}

void FenErreur::choose(int stored)
{
    result_ = stored;
    hide();
}

void FenErreur::keyPressEvent(QKeyEvent* e)
{
    // Esc presses the cancel button while it is shown, and does nothing otherwise.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Going through click() gives Esc the same path as the button, so it stores 3 and the
        // style decides what that means.
        if (btnAnnuler->isVisible()) btnAnnuler->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString FenErreur::buildDetails()
{
    QString details;
    if (db::DbErrorList* errors = connectionErrors(); errors && !errors->isEmpty()) {
        for (const db::DbError& e : errors->all())
            details += block(QStringLiteral("Erreur de la base de donnée:"), e.number, e.description, e.source, &e.sqlState);
        // Emptied once listed, so that the next report does not show these errors again.
        errors->clear();
    }
    const RuntimeErrorInfo& rt = pendingRuntimeError();
    // Used only when no database error was listed, so one failure is not described twice.
    if (details.isEmpty() && rt.number != 0)
        details = block(QStringLiteral("Erreur interne:"), rt.number, rt.description, rt.source, nullptr);
    // Cleared even when it was not shown; otherwise a later report could present it as its own
    // cause.
    clearPendingRuntimeError();
    return details;
}

int FenErreur::AfficheErreur(QString& titre, QString& description, int style)
{
    txtNomErreur->setText(titre.isEmpty() ? QStringLiteral("Une erreur est survenue") : titre);
    txtDescriptionErreur->setText(description.isEmpty()
        ? QStringLiteral("Cliquez sur le bouton Détails pour plus de renseignements.") : description);
    fitDescription();
    // Must follow fitDescription, whose extraHeight_ enters the fixed size. It also folds a dialog
    // left unfolded by an earlier report.
    setDetailsUnfolded(false);
    txtDetailsErreur->setPlainText(buildDetails());

    const StyleSetup s = setupFor(style);
    btnOK->setText(s.ok);
    btnAnnuler->setText(s.annuler);
    btnAnnuler->setVisible(!s.annuler.isEmpty());
    btnRetry->setText(s.retry);
    btnRetry->setVisible(!s.retry.isEmpty());
    btnDetails->setVisible(s.details);
    // Set before the modal run, or closing the window would return the choice made in an earlier
    // report.
    result_ = s.preset;

    // Centred only now that the size is final.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ui::Prompt::runModal(*this);
    return translate(style, result_);
}

void FenErreur::reject()
{
    // The close box keeps the preset result.
    hide();
}

} // namespace services
