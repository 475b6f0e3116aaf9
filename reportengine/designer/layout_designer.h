#pragma once
// The layout designer: a widget that edits one .rpx layout. Its bands, controls and grid are the
// canvas (layout_canvas.h); beside it a property grid for the selected controls or section, the data
// source and its query, the group fields and the script. Every change can be undone.
//
//     auto* designer = new zv::report::LayoutDesigner(parent);
//     designer->load(path);              // throws zv::Error; the layout shown stays as it was
//     ... designer->currentLayout() ...  // what a preview runs
//     designer->save();                  // writes the loaded file (through a temporary file)

#include <QWidget>
#include <vector>

#include "reportengine/designer/layout_canvas.h"
#include "reportengine/layout.h"

class QAction;
class QCheckBox;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QStringListModel;
class QTabWidget;
class QToolBar;
class QUndoStack;

namespace zv::report {

class PropertyGrid;

class LayoutDesigner final : public QWidget {
    Q_OBJECT
public:
    explicit LayoutDesigner(QWidget* parent = nullptr);
    ~LayoutDesigner() override;

    // Reads the layout file. On failure throws zv::Error and keeps the layout (and its file) it had.
    void load(const QString& path);
    bool isLoaded() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    // Writes the layout to the file it was loaded from, through a temporary file. Throws zv::Error;
    // without a loaded file nothing is written.
    void save();
    bool isModified() const;

    // The layout as designed, the editors' texts included.
    const Layout& currentLayout();
    // Replaces the layout as one change that can be undone ("Edit").
    void change(const Layout& layout, const QString& what);

    LayoutCanvas* canvas() const { return m_canvas; }
    PropertyGrid* properties() const { return m_grid; }
    QUndoStack* undoStack() const { return m_undo; }
    QToolBar* toolBar() const { return m_tools; }
    QAction* action(const QString& name) const;

    // Editing commands, as the tool bar and the shortcuts give them.
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection();
    void selectAll();
    enum class AlignEdge { Left, Right, Top, Bottom, Width, Height };
    void alignSelection(AlignEdge edge);
    void addGroup();
    void removeGroup();
    // Moves the current group one place out (-1) or in (+1) among the groups.
    void moveGroup(int delta);
    // Adds or removes the report or page header or footer (the other kinds are always there).
    void setSectionShown(SectionKind kind, bool shown);
    static bool isOptionalSection(SectionKind kind);

Q_SIGNALS:
    void modifiedChanged(bool modified);

private:
    void build();
    QAction* addTool(const QString& name, const QString& caption, const QString& icon,
                     const QKeySequence& key = {});
    void replaceLayout(const Layout& layout);  // by undo and redo
    void showProperties();
    void propertyEdited(const QString& name, const QVariant& value);
    void commitTexts();
    void refreshTexts();
    void refreshGroups();
    void groupEdited();
    void selectGroup(int row);

    class LayoutCommand;

    Layout m_layout;
    QString m_path;
    LayoutCanvas* m_canvas;
    PropertyGrid* m_grid;
    QUndoStack* m_undo;
    QToolBar* m_tools;
    QActionGroup* m_kinds;
    QTabWidget* m_side;
    QLineEdit* m_dataSource;
    QPlainTextEdit* m_sql;
    QPlainTextEdit* m_script;
    QStringListModel* m_groupFields;
    QListView* m_groups;
    std::vector<std::pair<SectionKind, QCheckBox*>> m_optional;
    QComboBox* m_zoom;
    std::vector<Control> m_clipboard;
    bool m_refreshing = false;
};

}  // namespace zv::report
