/*
 * Builds a group box with a check box and five locked boxes and fills the boxes from a record's
 * stamps. The controls are kept as plain pointers that are null at first, so create() or add()
 * must run before show(), showChanged() or clear(). Filling and clearing leave the check box as it
 * is.
 */
#include "students/map/record_activity.h"

#include <QDateTime>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/system/texts.h"
#include "platform/ui/controls.h"

namespace zv::students {

QGroupBox* RecordActivityRows::create(QWidget* parent, Order order) {
    auto* frame = new QGroupBox(QStringLiteral("Record Activity"), parent);
    frame->setObjectName(QStringLiteral("fraRecordActivity"));
    new QVBoxLayout(frame);
    ui::FormBuilder form(frame);
    m_active = form.check(QStringLiteral("chkACTIVE"), QStringLiteral("Active:"));
    m_active->setChecked(true);
    // Rows stand in the order in which they are made, so this one waits in a lambda for its place.
    // Each Order value meets exactly one of the two tests below; a new value needs a call too, or
    // m_statusChanged stays null and show() fails.
    const auto status = [&] {
        m_statusChanged =
            form.locked(QStringLiteral("txtSTATUSCHGDT"), QStringLiteral("Status Change Date:"));
    };
    if (order == Order::StatusFirst) {
        status();
    }
    m_createdBy = form.locked(QStringLiteral("txtCREATEDBY"), QStringLiteral("Created By:"));
    m_created = form.locked(QStringLiteral("txtCREATEDDT"), QStringLiteral("Create Date:"));
    m_changedBy = form.locked(QStringLiteral("txtCHANGEDBY"), QStringLiteral("Last Changed By:"));
    if (order == Order::StatusBeforeLastChange) {
        status();
    }
    m_changed = form.locked(QStringLiteral("txtCHANGEDDT"), QStringLiteral("Last Change Date:"));
    // Beside a taller frame the rows stay at the top.
    form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    return frame;
}

void RecordActivityRows::add(ui::FormBuilder& outer, Order order) {
    outer.wide(create(outer.page(), order));
}

void RecordActivityRows::show(const RecordActivityStamps& s) {
    m_statusChanged->setText(text::stampText(s.statusChanged));
    m_createdBy->setText(s.createdBy);
    m_created->setText(text::stampText(s.created));
    showChanged(s.changedBy, s.changed);
}

// Touches only the last-change pair, so the other stamps stay as shown.
void RecordActivityRows::showChanged(const QString& changedBy, const QString& changed) {
    m_changedBy->setText(changedBy);
    m_changed->setText(text::stampText(changed));
}

}  // namespace zv::students
