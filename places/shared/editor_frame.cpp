/*
 * Turns stored ISO stamps into display text and builds the framed group of record stamps around an
 * active check box. add has to run before show, because show writes through box pointers that are
 * null until add has set them.
 */
#include "places/shared/editor_frame.h"

#include <QDateTime>
#include <QGroupBox>

#include "platform/system/texts.h"
#include "platform/ui/controls.h"

namespace zv::places {

QString stampText(const QString& iso) {
    const QDateTime stamp = QDateTime::fromString(iso, Qt::ISODate);
    // An empty text is no valid stamp and comes back empty, which is how clear blanks the date
    // boxes.
    return stamp.isValid() ? text::dateTimeText(stamp) : iso;
}

void RecordActivityRows::add(ui::FormBuilder& outer) {
    auto* frame = new QGroupBox(QStringLiteral("Record Activity"), outer.page());
    frame->setObjectName(QStringLiteral("fraRecordActivity"));
    ui::FormBuilder form(frame);
    m_active = form.check(QStringLiteral("chkACTIVE"), QStringLiteral("Active:"));
    m_active->setChecked(true);
    m_statusChanged = form.locked(QStringLiteral("txtSTATUSCHGDT"), QStringLiteral("Status Change Date:"));
    m_createdBy = form.locked(QStringLiteral("txtCREATEDBY"), QStringLiteral("Created By:"));
    m_created = form.locked(QStringLiteral("txtCREATEDDT"), QStringLiteral("Create Date:"));
    m_changedBy = form.locked(QStringLiteral("txtCHANGEDBY"), QStringLiteral("Last Changed By:"));
    m_changed = form.locked(QStringLiteral("txtCHANGEDDT"), QStringLiteral("Last Change Date:"));
    outer.wide(frame);
}

// Leaves the Active box alone, so clear does not reset its tick.
void RecordActivityRows::show(const RecordActivityStamps& s) {
    m_statusChanged->setText(stampText(s.statusChanged));
    m_createdBy->setText(s.createdBy);
    m_created->setText(stampText(s.created));
    m_changedBy->setText(s.changedBy);
    m_changed->setText(stampText(s.changed));
}

}  // namespace zv::places
