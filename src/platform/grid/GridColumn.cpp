/*
 * Turns stored values into cell text and carries a column's settings to the grid that shows it.
 * Caption, field, format and value items are kept in the column, while visibility, width and order
 * are read back from the grid's own view, pane 0; visibility and width are written to all panes. A
 * cell's text comes from display(), which tries the value items first and then formatValue().
 * Setters that alter the text go through changed(), those that alter only the painting through
 * Refresh().
 */
#include "platform/grid/GridColumn.h"

#include "platform/grid/DataGrid.h"
#include "platform/ui/Locale.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

namespace grid {

// A format that does not suit the value leaves the first switch by break, and the second switch
// then shows the value by its type. A Currency format on a value that is not numeric, for
// instance, has no effect.
QString formatValue(const db::Value& v, GridColumn::Format format)
{
    using T = db::Value::Type;
    using F = GridColumn::Format;
    if (v.isNull()) return {};
    const QLocale fr = ui::frenchLocale();
    switch (format) {
    case F::ShortDate:
        if (v.isDateOrTime() || v.type() == T::Text) {
            if (const auto d = v.convertedTo(T::Date)) return d->toDate().toString(QStringLiteral("dd-MM-yyyy"));
        }
        break;
    case F::MediumDate:
        if (const auto d = v.convertedTo(T::Date)) return fr.toString(d->toDate(), QStringLiteral("dd-MMM-yy"));
        break;
    case F::ShortTime:
        if (const auto t = v.convertedTo(T::Time)) return t->toTime().toString(QStringLiteral("HH:mm"));
        break;
    case F::Currency:
        if (v.isNumeric()) return ui::amountText(v.toDouble());
        break;
    case F::YesNo:
        if (v.isNumeric()) return v.toDouble() != 0 ? QStringLiteral("Oui") : QStringLiteral("Non");
        break;
    case F::General:
        break;
    }
    switch (v.type()) {
    case T::Boolean: return v.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case T::Date:
        return v.toDateTime().toString(v.hasTimePart() ? QStringLiteral("dd-MM-yyyy HH:mm") : QStringLiteral("dd-MM-yyyy"));
    case T::Time: return v.toTime().toString(QStringLiteral("HH:mm"));
    case T::Currency: return fr.toString(v.toDouble(), 'f', 2);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as three tenths, without
    // the stray digit at the seventeenth place.
    case T::Double: return fr.toString(v.toDouble(), 'g', 15);
    default: return v.toText();
    }
}

void GridColumn::changed() { grid_->columnChanged(index_); }

void GridColumn::setCaption(const QString& caption)
{
    caption_ = caption;
    changed();
    fitCaption();
}

// Grows a column and never shrinks pane 0's: at 80 pixels a request for 60 does nothing, while one
// for 100 is converted to twips and set.
void GridColumn::widen(int pixels)
{
    if (pixels > grid_->columnWidth(index_)) setWidth(ui::pixelsToTwips(pixels));
}

void GridColumn::fitCaption() { widen(grid_->horizontalHeader()->sectionSizeHint(index_)); }

void GridColumn::setDataField(const QString& field)
{
    field_ = field;
    // The new field index must be in place before changed(), since cells that are read again fetch
    // their value through it.
    grid_->resolveField(*this);
    changed();
}

bool GridColumn::isVisible() const { return !grid_->isColumnHidden(index_); }
int GridColumn::width() const { return ui::pixelsToTwips(grid_->columnWidth(index_)); }
int GridColumn::order() const { return grid_->horizontalHeader()->visualIndex(index_); }

void GridColumn::setVisible(bool visible)
{
    for (int s = 0; s < grid_->splitCount(); ++s) grid_->split(s).setColumnVisible(index_, visible);
}

void GridColumn::setWidth(int twips)
{
    for (int s = 0; s < grid_->splitCount(); ++s) grid_->split(s).setColumnWidth(index_, twips);
}

void GridColumn::setMerge(bool merge)
{
    merge_ = merge;
    grid_->Refresh();
}

void GridColumn::setColumnStyle(const QString& styleName)
{
    style_ = styleName;
    grid_->Refresh();
}

void GridColumn::setCellStyleRequests(bool on)
{
    requests_ = on;
    grid_->Refresh();
}

void GridColumn::setFormat(Format format)
{
    format_ = format;
    changed();
}

bool GridColumn::setNumberFormat(const QString& name)
{
    static const QList<QPair<QString, Format>> names = {
        {QStringLiteral("Short Date"), Format::ShortDate}, {QStringLiteral("Medium Date"), Format::MediumDate},
        {QStringLiteral("Short Time"), Format::ShortTime}, {QStringLiteral("Currency"), Format::Currency},
        {QStringLiteral("Yes/No"), Format::YesNo}, {QString(), Format::General},
        {QStringLiteral("General"), Format::General},
    };
    for (const auto& [n, f] : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            setFormat(f);
            return true;
        }
    // An unknown name does not keep the former format: it sets General, and false tells the caller
    // so.
    setFormat(Format::General);
    return false;
}

void GridColumn::setValueItems(const QList<QPair<QString, QString>>& storedToShown)
{
    valueItems_ = storedToShown;
    changed();
}

void GridColumn::fitValueItems()
{
    // A cell's text has the style's item margin on each side, and the grid line after it.
    const int margin = 2 * (grid_->QWidget::style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1)
                       + (grid_->showGrid() ? 1 : 0);
    const QFontMetrics metrics(grid_->font());
    for (const auto& item : valueItems_) widen(metrics.horizontalAdvance(item.second) + margin);
}

// Value items win over the format, and the first match in list order wins among them, whatever the
// case of the letters. With the pair "1" to "Actif", a value whose text is "1" shows "Actif"; a
// value without a pair, or a null, goes on to formatValue().
QString GridColumn::display(const db::Value& v) const
{
    if (!valueItems_.isEmpty() && !v.isNull()) {
        const QString stored = v.toText();
        for (const auto& [from, to] : valueItems_)
            if (from.compare(stored, Qt::CaseInsensitive) == 0) return to;
    }
    return formatValue(v, format_);
}

} // namespace grid
