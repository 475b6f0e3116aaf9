// The Addit Address tab: the student's addresses, handed to the address window.

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/records/student_address_store.h"
#include "students/records/student_records.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

namespace {

// The two address kinds that can't be deleted. They are compared without regard to case, against
// the trimmed kind cell.
const QString Download = QStringLiteral("DOWNLOAD");
const QString EligibleKind = QStringLiteral("ELIGIBLE");

}  // namespace

// Creates the list and buttons that the other methods of this tab use through members, so it has
// to run before Load_lstSTU_ADDR, which dereferences the list.
QWidget* StudentWindow::buildAddressTab() {
    QWidget* page = StuTab->addPage(QStringLiteral("AdditAddress"), QStringLiteral("Addit Address"));
    auto* layout = new QVBoxLayout(page);
    lstSTU_ADDR = new ui::MultiColumnList(QStringLiteral("lstSTU_ADDR"), page);
    // Without sorting, the rows stay in the order in which they were loaded.
    lstSTU_ADDR->setSortable(false);
    layout->addWidget(lstSTU_ADDR, 1);
    auto* buttons = new ui::ButtonRow(page);
    cmdAddAddress = buttons->add(QStringLiteral("cmdAddAddress"), QStringLiteral("&Add"));
    cmdEditAddress = buttons->add(QStringLiteral("cmdEditAddress"), QStringLiteral("&Edit"));
    cmdDeleteAddress = buttons->add(QStringLiteral("cmdDeleteAddress"), QStringLiteral("&Delete"));
    buttons->addStretch();
    layout->addWidget(buttons);
    // Inside a dialog Qt makes push buttons auto-default, which would let Enter press one of them
    // while the user is elsewhere in the window.
    for (QPushButton* b : {cmdAddAddress, cmdEditAddress, cmdDeleteAddress}) {
        b->setAutoDefault(false);
    }
    connect(cmdAddAddress, &QPushButton::clicked, this, &StudentWindow::cmdAddAddress_Click);
    connect(cmdEditAddress, &QPushButton::clicked, this, &StudentWindow::cmdEditAddress_Click);
    connect(cmdDeleteAddress, &QPushButton::clicked, this, &StudentWindow::cmdDeleteAddress_Click);
    connect(lstSTU_ADDR, &ui::MultiColumnList::rowDoubleClicked, this, &StudentWindow::lstSTU_ADDR_DblClick);
    return page;
}

void StudentWindow::Load_lstSTU_ADDR() {
    // The namespace is needed: the bare name would find this member, which takes no arguments, and
    // not the free function that fills the list.
    students::Load_lstSTU_ADDR(*lstSTU_ADDR, routing(), m_intStuId);
}

void StudentWindow::cmdAddAddress_Click() {
    trap(m_ctx, trapName("cmdAddAddress_Click"), [&] {
        // Without a student ID the click does nothing and shows no message, whereas Edit and
        // Delete answer with one.
        if (m_intStuId == 0) {
            return;
        }
        // std::nullopt asks for a new address. The result of the window is not looked at, so the
        // list is reloaded either way.
        runAddressWindow(m_ctx, m_intStuId, std::nullopt, this);
        Load_lstSTU_ADDR();
    });
}

void StudentWindow::cmdEditAddress_Click() {
    trap(m_ctx, trapName("cmdEditAddress_Click"), [&] { editAddress(); });
}

void StudentWindow::lstSTU_ADDR_DblClick() {
    trap(m_ctx, trapName("lstSTU_ADDR_DblClick"), [&] { editAddress(); });
}

// Shared by the Edit button and the double-click, so both apply the same refusals.
void StudentWindow::editAddress() {
    const int row = lstSTU_ADDR->currentRow();
    // A row can be current without being selected, so both are checked before its cells are read.
    if (m_intStuId == 0 || row < 0 || lstSTU_ADDR->selectedCount() == 0) {
        sys::showMessage(QStringLiteral("Please select an address to edit"),
                         QStringLiteral("No Address Selected"));
        return;
    }
    // Column 1 holds the kind and column 2 the address ID. Only the downloaded address is refused
    // here; the eligible one can be edited, though it can't be deleted.
    if (lstSTU_ADDR->cell(row, 1).trimmed().compare(Download, Qt::CaseInsensitive) == 0) {
        sys::showMessage(QStringLiteral("Sorry, you can not edit the downloaded address."),
                         QStringLiteral("Can not Edit"));
        return;
    }
    runAddressWindow(m_ctx, m_intStuId, lstSTU_ADDR->cell(row, 2).trimmed().toLongLong(), this);
    // The trip list shows the address text and kind next to each trip, so an edit can change its
    // rows as well.
    Load_lstSTU_ADDR_RIDEKIND();
    Load_lstSTU_ADDR();
}

void StudentWindow::cmdDeleteAddress_Click() {
    trap(m_ctx, trapName("cmdDeleteAddress_Click"), [&] {
        const int row = lstSTU_ADDR->currentRow();
        if (m_intStuId == 0 || row < 0 || lstSTU_ADDR->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please select an address to delete"),
                             QStringLiteral("No Address Selected"), sys::Buttons::OkCancel);
            return;
        }
        const QString kind = lstSTU_ADDR->cell(row, 1).trimmed();
        const qint64 addressId = lstSTU_ADDR->cell(row, 2).trimmed().toLongLong();
        const QString refusedTitle = QStringLiteral("Unable to Delete");
        // Checked before the kind, so an ELIGIBLE address that still has trips gets the message
        // about trips, and the one about its kind only once they are gone.
        if (addressHasTrips(routing(), m_intStuId, addressId)) {
            sys::showMessage(
                QStringLiteral("Sorry, you are unable to delete this address with associated trip "
                               "types.  Try to remove any stops and delete the trip type from the "
                               "'Stops' tab."),
                refusedTitle, sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        // The message takes the constant, so it shows the kind in capitals however the cell spells
        // it.
        for (const QString& fixed : {EligibleKind, Download}) {
            if (kind.compare(fixed, Qt::CaseInsensitive) == 0) {
                sys::showMessage(QStringLiteral("Sorry, you can not delete the '%1' address.").arg(fixed),
                                 refusedTitle, sys::Buttons::Ok, sys::Icon::Information);
                return;
            }
        }
        // Any answer other than Yes keeps the address.
        if (sys::showMessage(
                QStringLiteral("Are you sure you would like to delete this %1 address?").arg(kind),
                QStringLiteral("Confirm Delete"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        deleteStudentAddress(routing(), m_intStuId, addressId);
        // Reloading the address list is enough: an address that gets this far has no trips, so the
        // trip list has no row for it.
        Load_lstSTU_ADDR();
    });
}

}  // namespace zv::students
