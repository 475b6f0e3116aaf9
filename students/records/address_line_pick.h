#pragma once
// The map pick that the student window holds for its address line 1 (Xpos, YPos): pasted with the
// address, forgotten as soon as the user types in the line, and forgotten once a save has stored it.
//
//     m_pick = new AddressLinePick(txtADDR1, this);
//     if (const auto pick = parseMapPick(clipboardText)) { m_pick->paste(*pick);
//     chkGEOCODED->setChecked(true); } fields.pickedPosition = m_pick->position(); const AddressStep step =
//     Change_STUADDR(ctx, stuId, fields, this); m_pick->forget();

#include <QObject>
#include <QPointF>
#include <optional>

#include "students/map/map_pick.h"

class QLineEdit;

namespace zv::students {

class AddressLinePick final : public QObject {
    Q_OBJECT
public:
    AddressLinePick(QLineEdit* addressLine, QObject* parent);

    // Puts the picked address into the line and keeps its position.
    void paste(const MapPick& pick);
    void forget() { m_position.reset(); }
    std::optional<QPointF> position() const { return m_position; }

private:
    QLineEdit* m_line;
    std::optional<QPointF> m_position;
};

}  // namespace zv::students
