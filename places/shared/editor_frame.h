#pragma once
// What the stop and school editors share around their fields: the title bar, the yellow status
// line of a save, and the "Record Activity" rows (Active, the status change and the audit stamps).

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zv::ui {
class CheckBox;
class FormBuilder;
class StatusLine;
}  // namespace zv::ui

namespace zv::places {

// The large blue caption at the top of an editor (TitleBar).
QLabel* editorTitleBar(const QString& text, QWidget* parent);

// A status line that shows a save's text on yellow for three seconds.
ui::StatusLine* savedStatusLine(QWidget* parent);
void flashSaved(ui::StatusLine& status, const QString& text);

// A stored ISO stamp as the windows show it; a text that is no stamp stays as it is.
QString stampText(const QString& iso);

struct RecordActivityStamps {
    QString statusChanged, createdBy, created, changedBy, changed;
};

class RecordActivityRows {
public:
    // The frame "Record Activity" with chkACTIVE (ticked) and the five locked boxes, as a row of `form`.
    void add(ui::FormBuilder& form);
    void show(const RecordActivityStamps& stamps);
    void clear() { show({}); }
    ui::CheckBox* active() const { return m_active; }

private:
    ui::CheckBox* m_active = nullptr;
    QLineEdit *m_statusChanged = nullptr, *m_createdBy = nullptr, *m_created = nullptr,
              *m_changedBy = nullptr, *m_changed = nullptr;
};

template <class Record>
RecordActivityStamps stampsOf(const Record& r) {
    return {r.statusChanged, r.createdBy, r.created, r.changedBy, r.changed};
}

}  // namespace zv::places
