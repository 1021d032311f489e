#pragma once
// The world of the user file tests: a fresh database with one row in each code
// table the window lists, a fixed today and a logged-in operator; and the
// helpers that drive FenAddUsager through the prompt script.

#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "services/CurrentOperator.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "support/TestDatabase.h"
#include "users/FenAddUsager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace userstest {

using testsupport::prompts;
using users::FenAddUsager;

inline const QDate kToday(2026, 3, 10);

class UserFile : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        db::Clock::set(QDateTime(kToday, QTime(9, 0)));
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        services::setCurrentOperator(op);
        db.exec(R"(INSERT INTO "Etablissements" ("CodeEtablissement", "Etablissement") VALUES ('E1', 'Centre Nord');
                   INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('M1', 'Valmont'), ('M2', 'Rivebelle');
                   INSERT INTO "Secteurs" ("CodeSecteur", "NomSecteur") VALUES ('S1', 'Nord');
                   INSERT INTO "Defisciences" ("CodesDefisciences", "Defisciences") VALUES ('D1', 'Motrice');
                   INSERT INTO "Appareils" ("CodesAppareils", "Appareils") VALUES ('A1', 'Fauteuil');
                   INSERT INTO "MoyenTransports" ("CodesMoyenTransport", "MoyenTransport") VALUES ('T', 'Taxi');
                   INSERT INTO "ModesPaiement" ("CodeModePaiement", "ModePaiement") VALUES ('P1', 'Comptant');)");
    }

    // A file of type AG with every required field of both tabs.
    static void remplit(FenAddUsager& f)
    {
        f.UsagersCreerChampTypeAdmission->setBoundText("AG");
        f.UsagersCreerChampEtablissement->setBoundText("E1");
        f.UsagersCreerChampNom->setText("Tremblay");
        f.UsagersCreerChampPrenom->setText("Lise");
        f.UsagersCreerChampNoRue->setText("12");
        f.UsagersCreerChampRue->setText("rue des Pins");
        f.UsagersCreerChampAppartement->setText("3");
        f.UsagersCreerChampMunicipalite->setBoundText("M1");
        f.UsagersCreerChampCodePostal->setText("h2x1y4");
        f.UsagersCreerChampNoTel1->setText("5145550101");
        f.UsagersCreerChampAccompagnement->setBoundText("O");
        f.UsagersCreerChampDefiscience->setBoundText("D1");
        f.UsagersCreerChampAppareils->setBoundText("A1");
        f.UsagersCreerChampModePaiement->setBoundText("P1");
        f.UsagersCreerChampMoyenTransport->setBoundText("T");
    }

    // Opens the window through `open` and runs `drive` on it while it is shown;
    // a window still open after `drive` is closed with Annuler. Returns whether
    // `drive` left it open.
    bool inWindow(const std::function<void(FenAddUsager&)>& open, const std::function<void(FenAddUsager&)>& drive)
    {
        bool leftOpen = false;
        prompts().dialog("FenAddUsager", [&](QDialog& d) {
            auto& f = static_cast<FenAddUsager&>(d);
            drive(f);
            leftOpen = f.isVisible();
            if (leftOpen) f.BUsagerCreerAnnuler->click();
        });
        for (const auto& ask : asked_) ask();
        asked_.clear();
        open(services::Forms::load<FenAddUsager>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return leftOpen;
    }

    bool inNewFile(const std::function<void(FenAddUsager&)>& drive)
    {
        return inWindow([](FenAddUsager& f) { f.AjouterUsager(); }, drive);
    }

    // The users list positioned on a file, as the list window leaves it.
    void onListRow(const QString& matricule)
    {
        db::Recordset& rs = db.data().openQuery("QueryUsagersPlus");
        rs.requery();
        ASSERT_TRUE(rs.find("Matricule = '" + matricule + "'"));
    }

    // The prompts the next window shown asks while it is open, answered in order.
    void expect(ui::Answer a, const QString& text)
    {
        asked_.append([a, text] { prompts().answer(a, text); });
    }
    void expectError(bool retry)
    {
        asked_.append([retry] { answerError(retry); });
    }

    // Answers the error dialog with "Continuer" (or "Réessayer"), running `before` first.
    static void answerError(bool retry, std::function<void()> before = {})
    {
        prompts().dialog("FenErreur", [retry, before](QDialog& d) {
            if (before) before();
            auto& e = static_cast<services::FenErreur&>(d);
            (retry ? e.btnRetry : e.btnOK)->click();
        });
    }

    // The named control that has the focus (a picker's own part boxes are unnamed).
    static QString focused(FenAddUsager& f)
    {
        for (QWidget* w = f.focusWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty()) return w->objectName();
        return {};
    }

    QList<std::function<void()>> asked_;

    int count(const QString& table) { return db.scalar("SELECT COUNT(*) FROM \"" + table + "\"").toLong(); }
};

} // namespace userstest
