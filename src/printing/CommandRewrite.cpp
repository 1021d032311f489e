/*
 * Scans the command text from left to right, substituting placeholders, and ties the rewritten
 * text to an object whose constructor keeps the original and whose destructor puts it back.
 */
#include "printing/CommandRewrite.h"

#include "platform/db/Command.h"

namespace printing {

QString replaceOnePass(const QString& text, const QList<QPair<QString, QString>>& replacements)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QPair<QString, QString>* best = nullptr;
        // An empty placeholder would match without advancing i, an endless loop. With AB and ABC
        // listed, ABCD takes ABC and goes on at D.
        for (const auto& r : replacements)
            if (!r.first.isEmpty() && QStringView(text).mid(i).startsWith(r.first)
                && (!best || r.first.size() > best->first.size()))
                best = &r;
        if (best) {
            out += best->second;
            i += best->first.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

CommandRewrite::CommandRewrite(db::Command& command, const QList<QPair<QString, QString>>& replacements)
    : command_(command), saved_(command.text())
{
    command_.setText(replaceOnePass(saved_, replacements));
}

CommandRewrite::~CommandRewrite()
{
    command_.setText(saved_);
}

} // namespace printing
