#pragma once
// GridLayouts: a DataGrid's arrangement saved and loaded by name. A layout holds
// each pane's column order, widths (twips) and visibility, and the columns'
// captions and merge flags; it is applied by column index to the panes the grid
// has, so a layout saved with more panes or columns applies what fits. The file
// (LayoutFileName, a path the caller picks) holds many names; see GridLayoutFile.h
// for how it is written. Not for the columns' fields or formats: the window
// designs those.

#include <QJsonObject>
#include <QString>

namespace grid {

class DataGrid;

class GridLayouts {
public:
    explicit GridLayouts(DataGrid& grid) : grid_(grid) {}

    void setFileName(const QString& path) { file_ = path; }
    void setName(const QString& name) { name_ = name; }   // the name of save() and load()
    QString name() const { return name_; }

    // Stores the grid's arrangement under that name, the file's other names kept (a
    // file that is not a layouts file starts afresh); false when it could not be written.
    bool save(const QString& name) const;
    // Applies that saved name; false, with nothing changed, when the file is missing,
    // is not a layouts file or lacks the name.
    bool load(const QString& name);

    QJsonObject capture() const;           // the grid's arrangement as it is saved
    void apply(const QJsonObject& layout);

private:
    DataGrid& grid_;
    QString file_;
    QString name_;
};

} // namespace grid
