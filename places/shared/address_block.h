#pragma once
// The address part of the stop and school editors: "Located on Map", the address lines, the two map
// buttons ("Get Address From Map", "Paste Map Address to Screen"), the pick pasted from the map and
// the mark of a first line typed since the last load or save.

#include <QObject>
#include <QString>
#include <optional>

#include "foundation/context.h"
#include "students/map/map_pick.h"

class QLineEdit;

namespace zv::ui {
class CheckBox;
class FormBuilder;
}  // namespace zv::ui

namespace zv::places {

// The address lines of a record, as the windows show them.
struct AddressLines {
    QString addr1, addr2, city, state, zip, country;
};

class AddressBlock final : public QObject {
    Q_OBJECT
public:
    // `module` names the window in the map buttons' error texts ("... of Module: frmStops.").
    AddressBlock(AppContext& ctx, QString module, QObject* parent);

    // "Located on Map" (read-only) and the address lines, as rows of `form`.
    void addAddressRows(ui::FormBuilder& form);
    // The two map buttons, as a row of `form`.
    void addMapButtons(ui::FormBuilder& form);

    // Shows stored lines: not a typed change.
    void load(const AddressLines& lines);
    AddressLines lines() const;
    // Empties the lines, the located box, the pick and the mark.
    void clear();

    void showLocated(bool located);
    QLineEdit* firstLine() const { return m_addr1; }

    // The first line was typed since the last load or forget.
    bool addressChanged() const { return m_addressChanged; }
    void forgetAddressChange() { m_addressChanged = false; }
    // A pick pasted since the last load or forget; the next save stores its position.
    const std::optional<students::MapPick>& pick() const { return m_pick; }
    void forgetPick() { m_pick.reset(); }

    // "Get Address From Map": forgets the last pick and opens the map's find-address tool.
    void btnFindAddr_Click();
    // "Paste Map Address to Screen": a pick on the clipboard becomes the first line and the pick;
    // any other text changes nothing. Gives the pick taken.
    std::optional<students::MapPick> Clip_Click();

Q_SIGNALS:
    // The user changed the first line.
    void addressTyped();
    // A pick was pasted.
    void pickPasted(const students::MapPick& pick);

private:
    AppContext& m_ctx;
    QString m_module;
    bool m_loading = false;
    bool m_addressChanged = false;
    std::optional<students::MapPick> m_pick;
    ui::CheckBox* m_located = nullptr;
    QLineEdit *m_addr1 = nullptr, *m_addr2 = nullptr, *m_city = nullptr, *m_state = nullptr, *m_zip = nullptr,
              *m_country = nullptr;
};

// A record's address lines into the struct and back.
template <class Record>
AddressLines addressOf(const Record& r) {
    return {r.addr1, r.addr2, r.city, r.state, r.zip, r.country};
}
template <class Record>
void setAddress(Record& r, const AddressLines& a) {
    r.addr1 = a.addr1;
    r.addr2 = a.addr2;
    r.city = a.city;
    r.state = a.state;
    r.zip = a.zip;
    r.country = a.country;
}

}  // namespace zv::places
