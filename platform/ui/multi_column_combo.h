#pragma once
// The multi-column combo: a drop-down of several columns (captions, widths in twips), one of which
// is the value column, the code that the combo's text becomes when a row is picked. Editable by
// default: the drop-down offers the rows whose code begins with what is typed, and typed text that
// is in no row stays as typed (isInList() tells).
//
//     auto* cmbSchool = new MultiColumnCombo("cmbSchool", this);
//     cmbSchool->setColumns({{"School", 1500}, {"Description", 3000}});
//     cmbSchool->setRows(std::move(schools));
//     cmbSchool->setValue(student.school);
//     ... cmbSchool->value() ...

#include <QComboBox>

#include "platform/ui/list_model.h"

class QTreeView;

namespace zv::ui {

class MultiColumnCombo final : public QComboBox {
    Q_OBJECT
public:
    // Editable: the user may type any text. List: only the rows can be chosen.
    enum class Kind { Editable, List };

    explicit MultiColumnCombo(const QString& name, QWidget* parent = nullptr)
        : MultiColumnCombo(name, Kind::Editable, parent) {}
    MultiColumnCombo(const QString& name, Kind kind, QWidget* parent = nullptr);

    void setColumns(ListColumns columns);
    int columnCount() const { return m_model.columnCount(); }
    void setValueColumn(int column);
    int valueColumn() const { return modelColumn(); }

    // Filling keeps the text as it stands (and selects the row it names, if any).
    void setRows(ListRows rows);
    int addRow(QStringList cells);
    void clearRows();
    int rowCount() const { return m_model.rowCount(); }
    QString cell(int row, int column) const { return m_model.cell(row, column); }

    // The text as shown or typed. In a list combo, setText() shows the row it names or nothing.
    QString text() const { return currentText(); }
    void setText(const QString& text);
    void clearText();

    // The code of the row the text names (its value column, ignoring case and outer blanks); empty
    // when the text is in no row.
    QString value() const;
    // Shows the row whose code is `code` and gives true; otherwise shows `code` as typed text (an
    // editable combo) or nothing, and gives false.
    bool setValue(const QString& code);
    bool isInList() const { return row() >= 0; }

    // The row the text names, or -1; a cell of that row, empty when there is none.
    int row() const;
    QString rowCell(int column) const;
    // The first row whose cell in `column` (the value column by default) equals `text`, ignoring
    // case and outer blanks; -1 if none.
    int findRow(const QString& text, int column = -1) const;

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    ListModel& listModel() { return m_model; }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // A row was picked from the drop-down or by the completion.
    void rowPicked(int row);
    // The editable text lost the focus or Enter was pressed (editable combos only).
    void editingFinished();

private:
    QTreeView* makeView();
    void showColumns(QTreeView* view);
    // The width that shows every visible column of `view`, with its scroll bar and frame.
    int columnsWidth(QTreeView* view) const;
    // The drop-down, the completion and its offer are made when the user first reaches the combo (a
    // key, the focus, the drop-down): a window of many combos opens without them.
    void makeViews();
    void keepText(const QString& text);

    ListModel m_model;
    QTreeView* m_view = nullptr;
    QTreeView* m_offer = nullptr;
    mutable QSize m_hint;
};

}  // namespace zv::ui
