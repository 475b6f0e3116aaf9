/*
 * Builds the controls shared by windows that move entries between two lists. Each call appends to
 * one vertical layout, so the order of calls is the order on screen: the constructor adds the
 * title, then come header rows, then the lists. The window keeps the pointers it gets back and
 * connects them itself. The dialog owns the widgets through Qt parenting, so the TwoListLayout
 * object can be a short-lived local.
 */
#include "places/schools/two_list_layout.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/window_frame.h"
#include "students/map/window_frame.h"

namespace zv::places {

TwoListLayout::TwoListLayout(QDialog* window, const QString& title) : m_window(window) {
    m_layout = new QVBoxLayout(window);
    m_layout->addWidget(ui::heading(QStringLiteral("TitleBar"), title, window));
}

void TwoListLayout::header(const QString& codeName, const QString& code, const QString& nameName,
                           const QString& name) {
    auto* row = new QHBoxLayout;
    // The object name tells the two passes apart, so codeName and nameName must differ. The code
    // box gets stretch 1 and a dash after it, the name box stretch 3.
    for (auto [objectName, text] : {std::pair{codeName, code}, std::pair{nameName, name}}) {
        QLineEdit* box = ui::lockedBox(objectName);
        box->setFrame(false);
        box->setText(text);
        box->setFocusPolicy(Qt::NoFocus);
        row->addWidget(box, objectName == codeName ? 1 : 3);
        if (objectName == codeName) {
            row->addWidget(new QLabel(QStringLiteral("-"), m_window));
        }
    }
    m_layout->addLayout(row);
}

TwoLists TwoListLayout::lists(const QString& leftName, const QString& leftLabel, const QString& rightName,
                              const QString& rightLabel) {
    TwoLists parts;
    auto* grid = new QGridLayout;
    parts.left = new ui::MultiColumnList(leftName, m_window);
    parts.right = new ui::MultiColumnList(rightName, m_window);
    auto* leftCaption = new QLabel(leftLabel, m_window);
    leftCaption->setBuddy(parts.left);
    auto* rightCaption = new QLabel(rightLabel, m_window);
    rightCaption->setBuddy(parts.right);
    grid->addWidget(leftCaption, 0, 0);
    grid->addWidget(rightCaption, 0, 2);
    grid->addWidget(parts.left, 1, 0);
    grid->addWidget(parts.right, 1, 2);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    // Each slot points at a member of parts, which the loop fills with the new button. The order
    // of the entries is the order from top to bottom.
    for (auto [slot, name, caption] :
         {std::tuple{&parts.add, "Add", "Add>"}, std::tuple{&parts.remove, "Remove", "<Remove"},
          std::tuple{&parts.addAll, "AddAll", "Add All>>"},
          std::tuple{&parts.removeAll, "RemoveAll", "<<Remove All"}}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), m_window);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        middle->addWidget(button);
        *slot = button;
    }
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    parts.belowRight = new ui::ButtonRow(m_window);
    grid->addWidget(parts.belowRight, 2, 2);
    // Both list columns share the spare width equally, while the button column between them gets
    // no stretch.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    m_layout->addLayout(grid, 1);
    return parts;
}

// With several rows selected, the first one returned counts. The cell is trimmed, so padding
// around a stored code does not reach the caller.
QString rememberedCode(const ui::MultiColumnList& list) {
    const std::vector<int> selected = list.selectedRows();
    return selected.empty() ? QString() : list.text(selected.front()).trimmed();
}

}  // namespace zv::places
