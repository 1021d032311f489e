// The colour tab of the options window: four levels of the board's colour
// bands, each with the text and background colours of its styles A and B.
#include "options/FenOptions.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/BoardLink.h"
#include "services/ListState.h"
#include "services/RefreshFonctions.h"
#include "services/StoredColour.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace options {

namespace {

QColor couleurDe(const QLabel& swatch) { return swatch.property("couleur").value<QColor>(); }

void montre(QLabel& swatch, const QColor& c)
{
    swatch.setProperty("couleur", c);
    // The swatch with the keyboard shows it by a thicker frame.
    swatch.setStyleSheet(QStringLiteral("QLabel { border: 1px solid black; background-color: %1; }"
                                        "QLabel:focus { border: 3px solid palette(highlight); }")
                             .arg(c.isValid() ? c.name() : QStringLiteral("white")));
}

} // namespace

QLabel& FenOptions::swatch(int niveau, bool a, bool back) const
{
    const QList<QLabel*>& l = back ? (a ? lblCouleurBackgroundA : lblCouleurBackgroundB)
                                   : (a ? lblCouleurTexteA : lblCouleurTexteB);
    return *l[niveau - 1];
}

QWidget* FenOptions::buildCouleurs()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    const char* const titres[4] = {"1ère colonne", "2ème colonne", "3ème colonne", "4ème colonne"};
    struct Sorte { QList<QLabel*>* list; const char* name; const char* caption; };
    const Sorte sortes[4] = {{&lblCouleurTexteA, "lblCouleurTexteA", "Texte A"},
                             {&lblCouleurBackgroundA, "lblCouleurBackgroundA", "Arrière-plan A"},
                             {&lblCouleurTexteB, "lblCouleurTexteB", "Texte B"},
                             {&lblCouleurBackgroundB, "lblCouleurBackgroundB", "Arrière-plan B"}};
    for (int n = 0; n < 4; ++n) {
        auto* frame = new QGroupBox(page);
        auto* fl = new QVBoxLayout(frame);
        if (n == 0) {
            frame->setTitle(QString::fromUtf8(titres[0]));
        } else {
            auto* c = new QCheckBox(QString::fromUtf8(titres[n]), frame);
            c->setObjectName(QStringLiteral("chkCouleur"));
            c->setProperty("index", n - 1);
            c->setChecked(true);
            connect(c, &QCheckBox::clicked, this, &FenOptions::marque);
            chkCouleur << c;
            fl->addWidget(c);
        }
        auto* row = new QHBoxLayout;
        for (const Sorte& s : sortes) {
            auto* cell = new QHBoxLayout;
            auto* swatch = new QLabel(frame);
            swatch->setObjectName(QString::fromUtf8(s.name));
            swatch->setProperty("index", n);
            swatch->setProperty("swatch", true);
            swatch->setFixedSize(52, 20);   // the same size on every level, so the levels line up
            // Reached by Tab like any control; Space or Enter opens its chooser as a click does.
            swatch->setFocusPolicy(Qt::StrongFocus);
            swatch->installEventFilter(this);
            montre(*swatch, QColor());
            s.list->append(swatch);
            cell->addWidget(new QLabel(QString::fromUtf8(s.caption), frame));
            cell->addWidget(swatch);
            row->addLayout(cell);
            row->addSpacing(8);
        }
        row->addStretch(1);
        fl->addLayout(row);
        l->addWidget(frame);
    }
    chkRepeterCouleur = new QCheckBox(QStringLiteral("Répéter les couleurs sur les colonnes non-colorées"), page);
    chkRepeterCouleur->setObjectName(QStringLiteral("chkRepeterCouleur"));
    // Changing this box alone is a change too: otherwise it would be lost without a word.
    connect(chkRepeterCouleur, &QCheckBox::clicked, this, &FenOptions::marque);
    l->addWidget(chkRepeterCouleur);
    l->addStretch(1);
    return page;
}

void FenOptions::remplitCouleurs()
{
    // Read where the board reads them, so the tab shows what is in force whether
    // or not the board is loaded (its working copies exist only while it is).
    db::Recordset& rs = data::VelmoranData::instance().rsQueryOptions();
    if (!rs.isOpen()) rs.open();
    if (rs.recordCount() == 0) return;   // no Options row: the boxes stay as made
    if (!rs.hasCurrentRow()) rs.moveFirst();
    for (int n = 1; n <= 4; ++n)
        for (bool a : {true, false})
            for (bool back : {false, true})
                montre(swatch(n, a, back), services::colourFromStored(rs.value(services::bandColourColumn(n, a, back))));
    const int count = services::levelCountFromStored(rs.value(QStringLiteral("NbColonnesColorees")));
    for (int i = 0; i < 3; ++i) chkCouleur[i]->setChecked(i <= count - 2);
    const db::Value repeat = rs.value(QStringLiteral("RepeterCouleurs"));
    chkRepeterCouleur->setChecked(!repeat.isNull() && repeat.toBool());
}

int FenOptions::nombreNiveaux() const
{
    int n = 1;
    while (n - 1 < 3 && chkCouleur[n - 1]->isChecked()) ++n;
    return n;
}

void FenOptions::choisitCouleur(QLabel& swatch)
{
    QColorDialog chooser(couleurDe(swatch), this);
    chooser.setObjectName(QStringLiteral("dlgCouleur"));
    if (ui::Prompt::runModal(chooser) != QDialog::Accepted) return;   // cancelled: nothing changes
    const QColor chosen = chooser.selectedColor().isValid() ? chooser.selectedColor() : chooser.currentColor();
    if (chosen == couleurDe(swatch)) return;
    montre(swatch, chosen);
    marque();
}

QList<QPair<QString, qint64>> FenOptions::couleursSaisies() const
{
    QList<QPair<QString, qint64>> out;
    for (int n = 1; n <= 4; ++n)
        for (bool a : {true, false})
            for (bool back : {false, true})
                out.append({services::bandColourColumn(n, a, back), services::storedFromColour(couleurDe(swatch(n, a, back)))});
    return out;
}

void FenOptions::appliqueCouleurs()
{
    const int niveaux = nombreNiveaux();
    services::listState().ColonnesColoreesTri = short(niveaux);
    services::listState().RepeterCouleursTri = chkRepeterCouleur->isChecked();
    // The board takes the colours once they are stored, and shows them at once; the
    // level count and repeat switch at its next computation of the bands.
    if (grid::DataGrid* g = services::BoardAccess().grid()) {
        for (int n = 1; n <= 4; ++n)
            for (bool a : {true, false}) {
                grid::GridStyle& style = g->style(services::bandStyleName(n, a));
                style.foreColor = couleurDe(swatch(n, a, false));
                style.backColor = couleurDe(swatch(n, a, true));
            }
        g->Refresh();
    }
}

} // namespace options
