#pragma once
// Driving real widgets as a person does, by the object names of their controls. Each fails the
// test, naming the control, when the control is missing or (for a click) disabled.
//
//     test::type(editor, "txtZIP", "53190");
//     test::click(editor, "cmdOK");
//     ASSERT_TRUE(test::withModal([&] { test::click(&search, "cmdNew"); },
//                                 [](QWidget& w) { test::type(&w, "Vehicle", "BUS 7"); }, "Exit_Run"));

#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QWidget;

namespace zv::test {

// A mouse click on the control; a check box or option is clicked on its indicator, at its left.
void click(QWidget* root, const QString& name);
// Replaces the text of a text box, of an editable list box's box or of a control's inner box by
// typing; a masked box takes the text as it stands, a list box that cannot be typed into the item
// of that text.
void type(QWidget* root, const QString& name, const QString& text);
// The text of a text box, list box or masked box.
QString text(QWidget* root, const QString& name);
bool ticked(QWidget* root, const QString& name);  // a check box or an option button
bool enabled(QWidget* root, const QString& name);

// Makes `row` of a list the current and only selected row.
void selectRow(QWidget* root, const QString& list, int row);
// A mouse click on the first cell of a row, with `control` held to add the row to the selection.
void clickRow(QAbstractItemView* view, int row, bool control = false);
// A mouse click in a list's empty room below its last row.
void clickBelowRows(QAbstractItemView* view);
// Selects by mouse the rows of a list that show one of `codes`.
void selectRows(QWidget* root, const QString& list, const QStringList& codes);

// The shown top-level window of that object name; fails the test when there is none.
QWidget* openWindow(const QString& objectName);

// Runs `open`, which shows a modal window; once the window is shown, runs `work` on it and then, if
// it is still shown, clicks `exitButton` (with none given, `work` leaves it). False when no modal
// window was shown.
bool withModal(const std::function<void()>& open, const std::function<void(QWidget&)>& work,
               const QString& exitButton = {});

}  // namespace zv::test
