#pragma once
// The frame that the record windows of the stop, school and student programs share: the heading at
// the top (ui::heading), the coloured status line of a save, and the OK / exit buttons at the bottom.
//
//     outer->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Address"), this));
//     ... the window's own fields ...
//     lblStatus = savedStatusLine(this);
//     outer->addWidget(lblStatus);
//     const OkExitButtons buttons = addOkExitButtons(*outer, this, QStringLiteral("Cancel"));
//     ... on a save: flashSaved(*lblStatus, QStringLiteral("Address was saved."), SavedGreen);

#include <QColor>
#include <QString>

#include "platform/ui/colours.h"

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zv::ui {
class FormBuilder;
class StatusLine;
}  // namespace zv::ui

namespace zv::students {

// The status line (lblStatus) that shows a save's text on a colour for three seconds.
inline const QColor SavedYellow{255, 255, 0};
inline const QColor SavedGreen{0, 255, 0};
ui::StatusLine* savedStatusLine(QWidget* parent);
void flashSaved(ui::StatusLine& status, const QString& text, const QColor& colour = SavedYellow);
using ui::paintStatus;

// A comment box as a row of `form`, its label at its top; Tab leaves it. With `takesSpareHeight`
// the row grows with the window.
QPlainTextEdit* addCommentRow(ui::FormBuilder& form, const QString& name, const QString& label,
                              bool takesSpareHeight);

// cmdOK and cmdExit, at the right of a row added to `layout`. Enter clicks OK, Escape the exit button.
struct OkExitButtons {
    QPushButton* ok = nullptr;
    QPushButton* exit = nullptr;
};
OkExitButtons addOkExitButtons(QBoxLayout& layout, QWidget* parent, const QString& exitCaption);

}  // namespace zv::students
