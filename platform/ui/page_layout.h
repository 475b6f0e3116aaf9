#pragma once
// Small pieces of window layout and feedback that many windows share.

class QWidget;

namespace zv::ui {

// The fields of a form page stand at its top; the room left over goes below them.
void keepFieldsAtTop(QWidget* page);

// The wait cursor for as long as the object lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace zv::ui
