#pragma once
// The one-run rewrite of a catalogue command by a report's data step: fixed
// fragments of the program's own put in place of the command's placeholders,
// then the catalogue's text put back whatever the outcome, so that every run
// starts from the catalogue text. Values never go into the text: they are
// bound as the command's parameters.

#include <QList>
#include <QPair>
#include <QString>

namespace db { class Command; }

namespace printing {

// Replaces every occurrence of each placeholder in one pass over `text`: a
// fragment put in is never searched again, so one replacement never edits
// another's fragment. At one place the longest placeholder wins.
QString replaceOnePass(const QString& text, const QList<QPair<QString, QString>>& replacements);

// Rewrites a command for one run and restores its text when it goes out of scope.
class CommandRewrite {
public:
    CommandRewrite(db::Command& command, const QList<QPair<QString, QString>>& replacements);
    ~CommandRewrite();
    CommandRewrite(const CommandRewrite&) = delete;
    CommandRewrite& operator=(const CommandRewrite&) = delete;

private:
    db::Command& command_;
    QString saved_;
};

} // namespace printing
