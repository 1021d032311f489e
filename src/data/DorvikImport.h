#pragma once
// DorvikImport: one import run of the earlier program's tables from one
// folder, without any window. The import window calls its steps in order and
// reports their failures; each step is one transaction (all or nothing), and
// the tables a step reads are staged from the folder just before it.
//
// The run notes the rows it inserts (temp.dv_nouveaux), so the fix-ups of
// the admission dates and the amounts touch only those, and a run over the same
// folder changes nothing entered in this program since.

#include "data/DorvikStaging.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace data {

class VelmoranData;

class DorvikImport {
public:
    DorvikImport(VelmoranData& data, const QString& folder, files::DbfOptions options = {});
    ~DorvikImport();   // stops noting inserted rows and empties the staged tables
    DorvikImport(const DorvikImport&) = delete;
    DorvikImport& operator=(const DorvikImport&) = delete;

    // Called every `intervalMs` on the caller's thread while a step or the
    // compaction works (then on a thread of its own), so that the window can
    // repaint; it must not touch the database. Without it the work runs on the caller's thread.
    void setKeepAlive(std::function<void()> keepAlive, int intervalMs = 100);

    // Runs catalogue commands in order in one transaction, those that take
    // TmpEtablissement with the establishment code. Throws on the first failure.
    void runStep(const QStringList& commands);

    // Reads the establishment code (after AjoutÉtablissement): the establishment of
    // the earlier program's organisation, or the first in code order. Throws when there is none.
    void readEtablissement();
    QString etablissement() const { return etablissement_; }

    // Step 3: the earlier program's settings into the Options row. Throws when
    // the sources give no row or the Options table has none.
    void copyOptions();

    // Compacts the database file on the open connection (VACUUM, then the text indexes).
    void compact();

    // The operators (code, name) inserted by this run.
    QList<QPair<QString, QString>> importedOperators();

    DorvikStaging& staging() { return staging_; }

private:
    void whileKeptAlive(const std::function<void()>& work);
    void stage(const QStringList& commands);

    VelmoranData& data_;
    DorvikStaging staging_;
    QString etablissement_;
    std::function<void()> keepAlive_;
    int intervalMs_ = 100;
};

} // namespace data
