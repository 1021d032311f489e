#pragma once
// An amount box: free text (up to 64 characters) while it has the focus, shown
// as "$#,##0.00;($#,##0.00)" in French figures ("$1 234,50", "($12,00)") once
// the focus leaves it. rawText() is what was typed; change is emitted on every
// typed change and when code sets the raw text, never for the reformatting.

#include <QLineEdit>
#include <optional>

namespace controls {

class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(QWidget* parent = nullptr);

    QString rawText() const;
    void setRawText(const QString& text);
    // The amount typed (decimal comma or point), or nothing when it is not a number.
    std::optional<double> amount() const;

    // The shown form of an amount text ("" stays "", a non-number as it is).
    static QString formatted(const QString& raw);

signals:
    void change();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void show(const QString& text);
    QString raw_;
    bool formattedShown_ = false;
};

} // namespace controls
