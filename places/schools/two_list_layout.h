#pragma once
// The layout that the grade-group and trip-type windows of a school share: a blue title, rows of
// read-only "code - name" boxes, two lists with "Add>", "<Remove", "Add All>>" and "<<Remove All"
// between them, and a row of buttons under the right-hand list.

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;

namespace zv::ui {
class MultiColumnList;
class ButtonRow;
}  // namespace zv::ui

namespace zv::places {

struct TwoLists {
    ui::MultiColumnList* left = nullptr;
    ui::MultiColumnList* right = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* addAll = nullptr;
    QPushButton* removeAll = nullptr;
    ui::ButtonRow* belowRight = nullptr;
};

class TwoListLayout {
public:
    TwoListLayout(QDialog* window, const QString& title);
    // A row "code - name" of two read-only boxes.
    void header(const QString& codeName, const QString& code, const QString& nameName, const QString& name);
    TwoLists lists(const QString& leftName, const QString& leftLabel, const QString& rightName,
                   const QString& rightLabel);

private:
    QDialog* m_window;
    QBoxLayout* m_layout;
};

// The code a list's click leaves remembered: the selected row's first cell, or empty.
QString rememberedCode(const ui::MultiColumnList& list);

}  // namespace zv::places
