#pragma once
// The editors as their openers use them: the options window (create or modify
// on the current row of the table's list) and a code combo's F2. Each test has
// a fresh database, the editors registered, and a logged-in operator holding
// every right unless it says otherwise. Prompts that a window raises are
// expected from inside its drive, just before the action that raises them.

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "reference_tables/Install.h"
#include "services/CurrentOperator.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "services/FenErreur.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

class EditorTest : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        reference_tables::installReferenceTables();
        logIn(QStringLiteral("ADM"), true);
    }

    // The logged-in operator, with every right or with none.
    static void logIn(const QString& code, bool everyRight)
    {
        services::CurrentOperator op;
        op.CodeOp = code;
        for (auto& r : op.rights) r = everyRight;
        services::setCurrentOperator(op);
    }
    static void allow(services::Right right, bool allowed)
    {
        services::CurrentOperator op = services::currentOperator();
        op.setRight(right, allowed);
        services::setCurrentOperator(op);
    }

    // Opens the editor of a table as an opener does, and runs it modally, driven by `drive`.
    template <class T>
    void open(const QString& table, bool create, std::function<void(T&)> drive)
    {
        testsupport::prompts().dialog(services::editorWindowOf(table), [drive](QDialog& d) {
            auto* editor = dynamic_cast<T*>(&d);
            ASSERT_NE(editor, nullptr) << d.objectName().toStdString();
            drive(*editor);
            if (d.isVisible()) d.reject();   // a failed assertion leaves it open
        });
        services::ModeCreation = create;
        services::ValeurAjoutCombo = QString();
        QDialog* w = services::editorOf(table)();
        ASSERT_NE(w, nullptr);
        ui::Prompt::runModal(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes the row with this key current in a list (what the options grid does).
    void makeCurrent(const QString& query, const QList<QPair<QString, db::Value>>& key)
    {
        db::Recordset& rs = db.data().openQuery(query);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            bool all = true;
            for (const auto& [column, value] : key)
                if (rs.value(column).compare(value).value_or(1) != 0) all = false;
            if (all) return;
        }
        FAIL() << "no such row in " << query.toStdString();
    }
    void makeCurrent(const QString& query, const QString& column, const db::Value& key)
    {
        makeCurrent(query, {{column, key}});
    }

    // Expects a message box (with OK) whose text contains `text`.
    static void expectMessage(const QString& text) { testsupport::prompts().answer(ui::Answer::Ok, text); }
    // Expects the error dialog and closes it with its first button; gives back its title and description.
    static void expectError(QString& title, QString& description)
    {
        testsupport::prompts().dialog("FenErreur", [&title, &description](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            title = f.txtNomErreur->text();
            description = f.txtDescriptionErreur->text();
            f.btnOK->click();
        });
    }
    // The title of the last prompt asked.
    static QString lastTitle()
    {
        const auto& asked = testsupport::prompts().asked();
        return asked.isEmpty() ? QString() : asked.last().title;
    }

    qint64 count(const QString& table) { return db.scalar("SELECT COUNT(*) FROM \"" + table + "\"").toLong(); }
};
