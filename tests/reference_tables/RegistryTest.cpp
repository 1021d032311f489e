/*
 * Checks the editor registry: its tables, the window each one opens, and lookup by name.
 */
#include "EditorFixture.h"

#include "services/Forms.h"

using EditorRegistry = EditorTest;

TEST_F(EditorRegistry, EveryTableOpensItsOwnWindowWhichUnloadsWhenClosed)
{
    const QStringList expected = {"CodesImpossibilite", "Appareils", "Defisciences", "Motifs", "ModesPaiement",
                                  "MoyenTransports", "Routes", "Courses", "Secteurs", "Municipalités",
                                  "Etablissements", "JoursFériés", "JourSemaine", "Operateurs"};
    // The lists are compared in order, so a new editor must be added at its registered place.
    EXPECT_EQ(services::editorTables(), expected);
    for (const QString& table : expected) {
        SCOPED_TRACE(table.toStdString());
        const QString window = services::editorWindowOf(table);
        QString className;
        open<QDialog>(table, true, [&](QDialog& d) {
            // Keeps what follows the last colon, dropping the namespace:
            // reference_tables::FenAddJours gives FenAddJours.
            className = QString::fromUtf8(d.metaObject()->className()).section(u':', -1);
            d.reject();
        });
        EXPECT_EQ(className, window);
        // `open` has already run the deferred deletions, so a closed window is gone.
        EXPECT_EQ(services::Forms::findByName(window), nullptr);
        EXPECT_TRUE(services::editorNamed(window));
    }
    EXPECT_FALSE(services::comboEditorOf("TypeAppareils"));   // no editor: "?" stays a character
    // Lookup ignores the capital.
    EXPECT_TRUE(services::comboEditorOf("municipalités"));
}
