#include "students/records/address_line_pick.h"

#include <QLineEdit>

namespace zv::students {

AddressLinePick::AddressLinePick(QLineEdit* addressLine, QObject* parent)
    : QObject(parent), m_line(addressLine) {
    // Typing by hand makes another address: the picked position is not its position.
    connect(m_line, &QLineEdit::textEdited, this, [this] { forget(); });
}

void AddressLinePick::paste(const MapPick& pick) {
    m_line->setText(pick.address);  // setText does not count as typing
    m_position = pick.position();
}

}  // namespace zv::students
