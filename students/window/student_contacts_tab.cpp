// The Contacts tab: the student's contacts, handed to the contact window.

#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/records/contact_store.h"
#include "students/records/student_records.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

namespace {

// The position of the contact ID among the cells that Load_lstSTU_CONTACTS fills. Edit and Delete
// read the ID back from here, so a column added before it means changing this number too.
constexpr int ContactIdColumn = 5;

}  // namespace

// Has to run before the contacts are loaded, because loading and the button handlers use the list
// created here.
QWidget* StudentWindow::buildContactsTab() {
    QWidget* page = StuTab->addPage(QStringLiteral("Contacts"), QStringLiteral("Contacts"));
    auto* layout = new QVBoxLayout(page);
    lstSTU_CONTACTS = new ui::MultiColumnList(QStringLiteral("lstSTU_CONTACTS"), page);
    layout->addWidget(lstSTU_CONTACTS, 1);
    auto* buttons = new ui::ButtonRow(page);
    cmdAddContact = buttons->add(QStringLiteral("cmdAddContact"), QStringLiteral("&Add"));
    cmdEditContact = buttons->add(QStringLiteral("cmdEditContact"), QStringLiteral("&Edit"));
    cmdDeleteContact = buttons->add(QStringLiteral("cmdDeleteContact"), QStringLiteral("&Delete"));
    buttons->addStretch();
    layout->addWidget(buttons);
    // Keeps Enter from pressing Add, Edit or Delete when the page sits in a dialog.
    for (QPushButton* b : {cmdAddContact, cmdEditContact, cmdDeleteContact}) {
        b->setAutoDefault(false);
    }
    connect(cmdAddContact, &QPushButton::clicked, this, &StudentWindow::cmdAddContact_Click);
    connect(cmdEditContact, &QPushButton::clicked, this, &StudentWindow::cmdEditContact_Click);
    connect(cmdDeleteContact, &QPushButton::clicked, this, &StudentWindow::cmdDeleteContact_Click);
    connect(lstSTU_CONTACTS, &ui::MultiColumnList::rowDoubleClicked, this,
            &StudentWindow::lstSTU_CONTACTS_DblClick);
    return page;
}

void StudentWindow::Load_lstSTU_CONTACTS() {
    lstSTU_CONTACTS->clear();
    // Set again on every load. The sixth column has no heading and carries the contact ID, so the
    // row can be traced back to its record.
    lstSTU_CONTACTS->setColumns({{QStringLiteral("FIRST NAME"), 1500},
                                 {QStringLiteral("LAST NAME"), 1500},
                                 {QStringLiteral("ADDRESS"), 2500},
                                 {QStringLiteral("PHONE"), 1800},
                                 {QStringLiteral("COMMENT"), 3500},
                                 {QString(), 50, Qt::AlignLeft, true}});
    ui::ListRows rows;
    for (const ContactRow& c : studentContacts(routing(), m_intStuId)) {
        // The cells must follow the order of the columns above. The ID is stored as plain decimal
        // text: contact 42 becomes "42", which toLongLong turns back into 42 for Edit and Delete.
        rows.push_back({NoNullString(c.firstName), NoNullString(c.lastName), NoNullString(c.addr1),
                        NoNullString(c.phone), NoNullString(c.comment), QString::number(c.contactId)});
    }
    lstSTU_CONTACTS->setRows(std::move(rows));
}

void StudentWindow::cmdAddContact_Click() {
    trap(m_ctx, trapName("cmdAddContact_Click"), [&] {
        // A contact belongs to a student, so without a student ID the click ends here without a
        // message.
        if (m_intStuId == 0) {
            return;
        }
        // std::nullopt opens the window for a new contact. The list is read again afterwards
        // whatever the window returns.
        runContactWindow(m_ctx, m_intStuId, std::nullopt, this);
        Load_lstSTU_CONTACTS();
    });
}

void StudentWindow::cmdEditContact_Click() {
    trap(m_ctx, trapName("cmdEditContact_Click"), [&] { editContact(); });
}

// Takes the same path as the Edit button; only the name given to trap differs.
void StudentWindow::lstSTU_CONTACTS_DblClick() {
    trap(m_ctx, trapName("lstSTU_CONTACTS_DblClick"), [&] { editContact(); });
}

void StudentWindow::editContact() {
    const int row = lstSTU_CONTACTS->currentRow();
    // Needs a student, a current row and a selection, because being current alone does not mean
    // that the user picked the row. The row is tested before the cell is read, as currentRow can
    // be negative.
    if (m_intStuId == 0 || row < 0 || lstSTU_CONTACTS->selectedCount() == 0) {
        sys::showMessage(QStringLiteral("Please select an Contact to edit"),
                         QStringLiteral("No Contact Selected"));
        return;
    }
    // The contact is identified by the ID in its row, not by its position, so the order in which
    // the list shows the contacts does not matter.
    runContactWindow(m_ctx, m_intStuId, lstSTU_CONTACTS->cell(row, ContactIdColumn).trimmed().toLongLong(),
                     this);
    Load_lstSTU_CONTACTS();
}

void StudentWindow::cmdDeleteContact_Click() {
    trap(m_ctx, trapName("cmdDeleteContact_Click"), [&] {
        const int row = lstSTU_CONTACTS->currentRow();
        if (m_intStuId == 0 || row < 0 || lstSTU_CONTACTS->selectedCount() == 0) {
            // The answer is not read: OK and Cancel both end here with nothing deleted.
            sys::showMessage(QStringLiteral("Please select a contact to remove"),
                             QStringLiteral("No Contact Selected"), sys::Buttons::OkCancel);
            return;
        }
        // Passes the student ID along with the contact ID taken from the selected row. The ID has
        // to be read before the reload below, which clears the list and fills it again.
        deleteStudentContact(routing(), m_intStuId,
                             lstSTU_CONTACTS->cell(row, ContactIdColumn).trimmed().toLongLong());
        Load_lstSTU_CONTACTS();
    });
}

}  // namespace zv::students
