#pragma once
// The three lists of a customization window: the bands of the bars (ticked
// when shown), the categories of the tools, and the tools of one category,
// which the operator drags onto a toolbar. Each works on the CommandBars it
// is bound to and edits them directly.

#include "platform/commandbars/BarDefinition.h"

#include <QListWidget>
#include <QPointer>

namespace commandbars {

class CommandBars;

class BandsList : public QListWidget {
    Q_OBJECT
public:
    explicit BandsList(QWidget* parent = nullptr);
    void bind(CommandBars* bars);
    QString selectedBand() const;
    void selectBand(const QString& name);
    // Adds an operator's toolbar and selects it.
    void addBand(const QString& caption);
    void renameSelected(const QString& caption);
    void resetSelected();

signals:
    // The band chosen, with its kind.
    void bandChosen(commandbars::BandType kind);

private:
    void refill();
    QPointer<CommandBars> bars_;
    bool filling_ = false;
};

class CategoriesList : public QListWidget {
    Q_OBJECT
public:
    explicit CategoriesList(QWidget* parent = nullptr);
    void bind(CommandBars* bars);
    QString selectedCategory() const;

signals:
    void categoryChosen(const QString& category);

private:
    QPointer<CommandBars> bars_;
};

class ToolsList : public QListWidget {
    Q_OBJECT
public:
    explicit ToolsList(QWidget* parent = nullptr);
    void bind(CommandBars* bars);
    void showCategory(const QString& category);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    QPointer<CommandBars> bars_;
};

} // namespace commandbars
