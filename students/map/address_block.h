#pragma once
// The address part of the stop, school, student and student-address windows: the address lines,
// "Located on Map", the two map buttons ("Get Address From Map", "Paste Map Address to Screen"), the
// pick pasted from the map and the mark of a first line typed since the last load or save.
//
//     m_address = new AddressBlock(ctx, {.module = "frmStops"}, this);
//     m_address->addLocatedRow(form);     // each part is a row of the window's own form,
//     m_address->addAddressRows(form);    // where that window wants it
//     m_address->addMapButtons(form);
//     ... load: m_address->load(addressOf(record)); save: setAddress(record, m_address->lines());
//     ... after the save that stored the pick: m_address->forgetPick(); m_address->forgetAddressChange();

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "foundation/context.h"
#include "students/map/map_pick.h"

class QLineEdit;
class QPushButton;

namespace zv::maplink {
class MapChain;
class MapLink;
struct MapReply;
}  // namespace zv::maplink

namespace zv::ui {
class CheckBox;
class FormBuilder;
}  // namespace zv::ui

namespace zv::students {

// The address lines of a record, as the windows show them.
struct AddressLines {
    QString addr1, addr2, city, state, zip, country;
    AddressLines trimmed() const {
        return {addr1.trimmed(), addr2.trimmed(), city.trimmed(),
                state.trimmed(), zip.trimmed(),   country.trimmed()};
    }
};

// Where the windows differ in what the user sees.
struct AddressBlockRules {
    // "Get Address From Map" reports a refusal by the map through the error handler, as a procedure
    // of this module ("btnFindAddr_Click of Module: frmStops."); empty: as a plain "Error (n) ..."
    // message box, without the handler.
    QString module;
    // Typing the first line by hand makes it another address: an earlier pick no longer belongs to it.
    bool typingDropsPick = false;
    // A pasted pick ticks "Located on Map" at once (it has both coordinates).
    bool pasteTicksLocated = false;
};

class AddressBlock final : public QObject {
    Q_OBJECT
public:
    AddressBlock(AppContext& ctx, AddressBlockRules rules, QObject* parent);

    // "Located on Map" (read-only), as a row of `form`.
    void addLocatedRow(ui::FormBuilder& form);
    // The address lines ("Address:", the second line, "City, State  Zip:" on one row or "City:",
    // "State:" and "Zip:" apart, "Country:"), as rows of `form`.
    enum class CityRow { OneRow, Apart };
    void addAddressRows(ui::FormBuilder& form, CityRow cityRow = CityRow::OneRow);
    // The two map buttons, as a row of `form`.
    void addMapButtons(ui::FormBuilder& form);
    // The map buttons go through this link (the window's own); by default the block makes its own,
    // which goes with the window.
    void useMapLink(maplink::MapLink* link) { m_link = link; }

    // Shows stored lines: not a typed change. The pick and "Located on Map" are left as they are.
    void load(const AddressLines& lines);
    AddressLines lines() const;
    // Empties the lines, the located box, the pick and the mark.
    void clear();

    void showLocated(bool located);
    bool located() const;

    // The first line was typed since the last load or forget.
    bool addressChanged() const { return m_addressChanged; }
    void forgetAddressChange() { m_addressChanged = false; }
    // The next save treats the address as typed again (a stored row whose position is still asked for).
    void markAddressChanged() { m_addressChanged = true; }
    // A pick pasted since the last load or forget; the next save stores its position.
    const std::optional<MapPick>& pick() const { return m_pick; }
    void forgetPick() { m_pick.reset(); }

    // "Get Address From Map": forgets the last pick and opens the map's find-address tool. It does
    // not wait: the map's answer comes later, and a press while one is awaited gives way to it.
    void btnFindAddr_Click();
    // "Paste Map Address to Screen": a pick on the clipboard becomes the first line and the pick;
    // any other text changes nothing. Gives the pick taken.
    std::optional<MapPick> Clip_Click();

    QLineEdit* firstLine() const { return m_addr1; }
    // The controls, in their tab order, for windows that lock or repaint them.
    QList<QWidget*> lineControls() const;
    ui::CheckBox* locatedBox() const { return m_located; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* pasteButton() const { return m_paste; }

Q_SIGNALS:
    // The user (or a paste) changed the first line outside a load.
    void addressTyped();
    // A pick was pasted.
    void pickPasted(const zv::students::MapPick& pick);

private:
    AppContext& m_ctx;
    AddressBlockRules m_rules;
    void findAddrAnswered(const maplink::MapReply& reply);

    maplink::MapLink* m_link = nullptr;
    QPointer<maplink::MapChain> m_finding;
    bool m_loading = false;
    bool m_addressChanged = false;
    std::optional<MapPick> m_pick;
    ui::CheckBox* m_located = nullptr;
    QLineEdit *m_addr1 = nullptr, *m_addr2 = nullptr, *m_city = nullptr, *m_state = nullptr, *m_zip = nullptr,
              *m_country = nullptr;
    QPushButton *m_find = nullptr, *m_paste = nullptr;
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

}  // namespace zv::students
