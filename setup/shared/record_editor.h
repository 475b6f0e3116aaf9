#pragma once
// The frame of the employee and vehicle editors: one row of the trip file, new or stored, that the
// search window shows modally. It names its procedures for the error texts, refuses a box (red,
// focus, message), has OK, the status line and Exit, says when its row is gone, and moves text
// columns between the row and their boxes.

#include <QDialog>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/context.h"
#include "foundation/error_handler.h"

namespace zv::ui {
class FormBuilder;
class StatusLine;
}  // namespace zv::ui

namespace zv::setup {

// A row as read and written: column -> value.
using RecordValues = std::map<QString, QVariant>;
// Text columns and the object names of their boxes.
using TextColumns = std::vector<std::pair<const char*, const char*>>;

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    // Tells, once closed, whether it saved a row.
    bool savedSomething() const { return m_saved; }

    virtual void OK_Click() = 0;
    void Exit_Run_Click();

protected:
    // `module` is the window's name ("frmEmployee"), `thing` its word ("Employee"), also the caption.
    RecordEditor(AppContext& ctx, QString module, QString thing, QWidget* parent);

    // Opens `editor` on its row: `load` fills it and gives false when the row is gone, in which
    // case the user is told and nothing is returned. Errors of `load` go to the error handler.
    template <class Editor>
    static Editor* openOn(std::unique_ptr<Editor> editor, const std::function<bool(Editor&)>& load) {
        bool found = true;
        trap(editor->m_ctx, editor->procedure("Form_Load"), [&] { found = load(*editor); });
        if (!found) {
            editor->tellGone(false);
            return nullptr;
        }
        return editor.release();
    }

    void markSaved() { m_saved = true; }  // RefreshFlag
    QString procedure(const char* name) const;
    void refuse(QWidget* control, const QString& title, const QString& text);
    // OK, the status line and Exit, as the last row of `form`.
    void addButtons(ui::FormBuilder& form);
    // The save's text on green for five seconds.
    void flashSaved(const QString& text);
    // These boxes select their whole text when they take the focus.
    void selectWholeTextOnFocus(std::initializer_list<const char*> boxes);
    // The row went while the window had it: the user is told that nothing was saved, and the
    // window closes (the search list is stale).
    void closeOnGoneRow();

    void showTexts(const TextColumns& columns, const RecordValues& row);
    // One blank when left blank, otherwise as typed.
    void readTexts(const TextColumns& columns, RecordValues& values) const;

    static QVariant stored(const RecordValues& row, const char* column);

    AppContext& m_ctx;

private:
    void tellGone(bool saving) const;

    QString m_module;
    QString m_thing;
    ui::StatusLine* m_status = nullptr;
    bool m_saved = false;
};

}  // namespace zv::setup
