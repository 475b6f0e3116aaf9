#pragma once
// A list shows its columns whole when, at the size its window opens with, none is pushed out of
// sight and no cell of a column but the last (which stretches) is cut.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>

#include "platform/ui/multi_column_list.h"

namespace zv::test {

inline void expectColumnsWhole(QWidget* window, const char* name) {
    auto* list = window->findChild<ui::MultiColumnList*>(QLatin1String(name));
    ASSERT_NE(list, nullptr) << name;
    QCoreApplication::processEvents();  // the columns fit to their first rows once shown
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << name;
    int last = list->columnCount() - 1;
    while (last > 0 && list->isColumnHidden(last)) {
        --last;
    }
    for (int row = 0; row < list->rowCount(); ++row) {
        for (int column = 0; column < last; ++column) {
            if (!list->isColumnHidden(column)) {
                EXPECT_LE(list->fontMetrics().horizontalAdvance(list->cell(row, column)),
                          list->columnWidth(column))
                    << name << " cuts " << list->cell(row, column).toStdString();
            }
        }
    }
}

}  // namespace zv::test
