/*
 * Manages the address fields of an editor window and remembers two things for its next save:
 * whether the first line changed and which map pick was pasted. addAddressRows creates the fields,
 * so it must run before anything that reads or fills them. Typing and pasting both pass through
 * the first line's change signal, while loading is masked by a flag. The owner hears of changes
 * through addressTyped and pickPasted.
 */
#include "places/shared/address_block.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "platform/ui/controls.h"

namespace zv::places {

AddressBlock::AddressBlock(AppContext& ctx, QString module, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_module(std::move(module)) {}

void AddressBlock::addAddressRows(ui::FormBuilder& form) {
    m_located = form.field(QString(),
                           new ui::CheckBox(QStringLiteral("chkGEOCODED"), QStringLiteral("Located on Map")));
    m_located->setEnabled(false);
    m_addr1 = form.text(QStringLiteral("txtADDR1"), QStringLiteral("Address:"), 100);
    m_addr2 = form.text(QStringLiteral("txtADDR2"), QString(), 50);
    m_city = ui::textBox(QStringLiteral("txtCITY"), 15);
    m_state = ui::textBox(QStringLiteral("txtSTATE"), 2);
    m_state->setMaximumWidth(50);
    m_zip = ui::textBox(QStringLiteral("txtZIP"), 10);
    m_zip->setMaximumWidth(110);
    form.row(QStringLiteral("City, State  Zip:"), {m_city, m_state, m_zip});
    m_country = form.text(QStringLiteral("txtCOUNTRY"), QStringLiteral("Country:"), 20);
    // textChanged also fires when code sets the text, so m_loading keeps a load from counting as
    // typing. Only the first line is watched; edits to the other lines set no mark.
    connect(m_addr1, &QLineEdit::textChanged, this, [this] {
        if (!m_loading) {
            m_addressChanged = true;
            Q_EMIT addressTyped();
        }
    });
}

void AddressBlock::addMapButtons(ui::FormBuilder& form) {
    ui::ButtonRow* row = form.buttons();
    QPushButton* find = row->add(QStringLiteral("btnFindAddr"), QStringLiteral("Get Address From Map"));
    QPushButton* clip = row->add(QStringLiteral("Clip"), QStringLiteral("Paste Map Address to Screen"));
    connect(find, &QPushButton::clicked, this, &AddressBlock::btnFindAddr_Click);
    // The returned pick is dropped here; the owner gets it through pickPasted.
    connect(clip, &QPushButton::clicked, this, [this] { Clip_Click(); });
}

void AddressBlock::load(const AddressLines& a) {
    m_loading = true;
    m_addr1->setText(a.addr1);
    m_addr2->setText(a.addr2);
    m_city->setText(a.city);
    m_state->setText(a.state);
    m_zip->setText(a.zip);
    m_country->setText(a.country);
    m_addressChanged = false;
    m_loading = false;
}

AddressLines AddressBlock::lines() const {
    return {m_addr1->text(), m_addr2->text(), m_city->text(),
            m_state->text(), m_zip->text(),   m_country->text()};
}

// Emptying goes through load, so it neither sets the mark nor emits addressTyped.
void AddressBlock::clear() {
    load({});
    m_pick.reset();
    m_located->setTickedByCode(false);
}

void AddressBlock::showLocated(bool located) {
    m_located->setTickedByCode(located);
}

void AddressBlock::btnFindAddr_Click() {
    trap(m_ctx, QStringLiteral("btnFindAddr_Click of Module: %1.").arg(m_module), [&] {
        // The old pick goes before the map tool opens, so its position cannot be stored if no new
        // pick is pasted.
        m_pick.reset();
        students::FindAddr(m_ctx);
    });
}

std::optional<students::MapPick> AddressBlock::Clip_Click() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const auto pick = students::parseMapPick(clipboard != nullptr ? clipboard->text() : QString());
    if (!pick) {
        return std::nullopt;  // not a pick: nothing changes
    }
    // A different address fires textChanged, which sets the mark and emits addressTyped; an equal
    // one does neither, but the pick is still taken.
    if (m_addr1->text() != pick->address) {
        m_addr1->setText(pick->address);
    }
    // Set after the text, so a slot that forgets the pick on addressTyped does not lose the new
    // one, and before pickPasted, whose listeners can already read it through pick().
    m_pick = pick;
    Q_EMIT pickPasted(*pick);
    return pick;
}

}  // namespace zv::places
