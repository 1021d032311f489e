#include "services/ColumnLength.h"

#include "data/Catalogue.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <utility>

namespace services {

void holdToColumn(QLineEdit& box, const QString& table, const QString& column)
{
    const int length = data::textColumnLength(table, column);
    // QLineEdit's default limit stands for "none".
    if (length > 0 && length < box.maxLength()) box.setMaxLength(length);
}

void holdToColumn(QPlainTextEdit& box, const QString& table, const QString& column)
{
    const int length = data::textColumnLength(table, column);
    if (length <= 0) return;
    // The last insertion, as [start, end): what is over the limit is taken off its end once the edit is
    // done, never from the text that was there before it.
    auto inserted = std::make_shared<std::pair<int, int>>(-1, -1);
    QObject::connect(box.document(), &QTextDocument::contentsChange, &box, [inserted](int position, int, int added) {
        *inserted = added > 0 ? std::pair(position, position + added) : std::pair(-1, -1);
    });
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box, [&box, length, inserted] {
        const auto [start, end] = std::exchange(*inserted, std::pair(-1, -1));
        if (start < 0) return;
        const int over = box.document()->characterCount() - 1 - length;   // no copy of the text per key
        if (over <= 0) return;
        QTextCursor c(box.document());
        c.setPosition(std::max(start, end - over));
        c.setPosition(std::min(end, box.document()->characterCount() - 1), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    });
}

} // namespace services
