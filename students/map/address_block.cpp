/*
 * Puts the address lines, the located box and the map buttons on a window's form and remembers
 * whether the first line changed and which pick was last pasted. addAddressRows has to run before
 * load, lines, clear or a paste, which use the edits it creates; the located row may be left out.
 * Finding an address only starts the map's tool: the result comes back when the user pastes it
 * from the clipboard.
 */
#include "students/map/address_block.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "foundation/installation_map_link.h"
#include "platform/maplink/map_chain.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/map/map_messages.h"

namespace zv::students {

AddressBlock::AddressBlock(AppContext& ctx, AddressBlockRules rules, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_rules(std::move(rules)) {}

void AddressBlock::addLocatedRow(ui::FormBuilder& form) {
    m_located = form.field(QString(),
                           new ui::CheckBox(QStringLiteral("chkGEOCODED"), QStringLiteral("Located on Map")));
    m_located->setEnabled(false);
}

void AddressBlock::addAddressRows(ui::FormBuilder& form, CityRow cityRow) {
    m_addr1 = form.text(QStringLiteral("txtADDR1"), QStringLiteral("Address:"), 100);
    m_addr2 = form.text(QStringLiteral("txtADDR2"), QString(), 50);
    // A street address stays readable however narrow the window is made.
    const int addressWidth = m_addr1->fontMetrics().averageCharWidth() * 28;
    m_addr1->setMinimumWidth(addressWidth);
    m_addr2->setMinimumWidth(addressWidth);
    if (cityRow == CityRow::OneRow) {
        m_city = ui::textBox(QStringLiteral("txtCITY"), 15);
        m_state = ui::textBox(QStringLiteral("txtSTATE"), 2);
        m_zip = ui::textBox(QStringLiteral("txtZIP"), 10);
        form.row(QStringLiteral("City, State  Zip:"), {m_city, m_state, m_zip});
    } else {
        m_city = form.text(QStringLiteral("txtCITY"), QStringLiteral("City:"), 15);
        m_state = form.text(QStringLiteral("txtSTATE"), QStringLiteral("State:"), 2);
        m_zip = form.text(QStringLiteral("txtZIP"), QStringLiteral("Zip:"), 10);
    }
    // Wide enough for "WW" and a zip with its four-digit suffix, whatever the font.
    const QFontMetrics metrics = m_state->fontMetrics();
    // Each maximum leaves room for one character more than its minimum, so both boxes stay near
    // the size of their content in a wide window.
    m_state->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("WWW")) + 16);
    m_state->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("WW")) + 16);
    m_zip->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("00000-00000")) + 16);
    m_zip->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00000-0000")) + 16);
    m_country = form.text(QStringLiteral("txtCOUNTRY"), QStringLiteral("Country:"), 20);
    // textChanged fires for setText as well as for typing, so a paste also sets the mark. The
    // other lines have no such handler: a new city or zip leaves the mark as it was.
    connect(m_addr1, &QLineEdit::textChanged, this, [this] {
        if (!m_loading) {
            m_addressChanged = true;
            Q_EMIT addressTyped();
        }
    });
    if (m_rules.typingDropsPick) {
        // textEdited fires for the user's edits but not for setText, so the paste in Clip_Click
        // does not trigger this.
        connect(m_addr1, &QLineEdit::textEdited, this, [this] { m_pick.reset(); });
    }
}

void AddressBlock::addMapButtons(ui::FormBuilder& form) {
    ui::ButtonRow* row = form.buttons();
    m_find = row->add(QStringLiteral("btnFindAddr"), QStringLiteral("Get Address From Map"));
    m_paste = row->add(QStringLiteral("Clip"), QStringLiteral("Paste Map Address to Screen"));
    row->addStretch();
    // Enter keeps saving the window; these act only when clicked.
    m_find->setAutoDefault(false);
    m_paste->setAutoDefault(false);
    connect(m_find, &QPushButton::clicked, this, &AddressBlock::btnFindAddr_Click);
    connect(m_paste, &QPushButton::clicked, this, [this] { Clip_Click(); });
}

void AddressBlock::load(const AddressLines& a) {
    // setText emits textChanged before it returns, so the flag must be up before the first line is
    // filled; otherwise a loaded record would count as typed.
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

void AddressBlock::clear() {
    load({});
    m_pick.reset();
    showLocated(false);
}

void AddressBlock::showLocated(bool located) {
    // Null in a window that did not call addLocatedRow; then this does nothing and located() gives
    // false.
    if (m_located != nullptr) {
        m_located->setTickedByCode(located);
    }
}

bool AddressBlock::located() const {
    return m_located != nullptr && m_located->isTicked();
}

QList<QWidget*> AddressBlock::lineControls() const {
    return {m_addr1, m_addr2, m_city, m_state, m_zip, m_country};
}

void AddressBlock::btnFindAddr_Click() {
    m_pick.reset();
    // The QPointer turns null once its chain is deleted, so only a chain that still exists is
    // cancelled.
    if (m_finding) {
        m_finding->cancel();
    }
    if (m_link == nullptr) {
        m_link = newMapLink(m_ctx, this);
    }
    m_finding = &FindAddr(m_ctx, *m_link);
    connect(m_finding, &maplink::MapChain::finished, this,
            [this](const maplink::MapReply& reply) { findAddrAnswered(reply); });
}

void AddressBlock::findAddrAnswered(const maplink::MapReply& reply) {
    // Success needs no message, as the address arrives through the clipboard; a cancelled search
    // may just have been replaced by a new press.
    if (reply.status != maplink::MapReply::Status::Failed) {
        return;
    }
    if (reply.number == ErrMapNotRunning) {
        sys::showMessage(mapNotRunningText(), mapNotRunningTitle(), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    if (!m_rules.module.isEmpty()) {
        trap(m_ctx, QStringLiteral("btnFindAddr_Click of Module: %1.").arg(m_rules.module),
             [&] { throw Error(reply.number, reply.text); });
        return;
    }
    sys::showMessage(QStringLiteral("Error (%1) %2").arg(reply.number).arg(reply.text), m_ctx.title);
}

std::optional<MapPick> AddressBlock::Clip_Click() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const auto pick = parseMapPick(clipboard != nullptr ? clipboard->text() : QString());
    if (!pick) {
        return std::nullopt;  // not a pick: nothing changes
    }
    // This runs outside a load, so a differing address sets the mark and emits addressTyped while
    // pick() still gives the earlier pick. If the line already reads the same, neither happens,
    // yet the pick is taken.
    if (m_addr1->text() != pick->address) {
        m_addr1->setText(pick->address);
    }
    m_pick = pick;
    if (m_rules.pasteTicksLocated) {
        showLocated(true);
    }
    // Emitted last, so that a listener finds the first line, the pick and the box already up to
    // date.
    Q_EMIT pickPasted(*pick);
    return pick;
}

}  // namespace zv::students
