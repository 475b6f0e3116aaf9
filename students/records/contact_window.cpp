/*
 * Shows one contact person of a student on three tabs and writes the person and the relationship
 * back through the contact store. runContactWindow() builds the window, whose constructor reads
 * the contact and fills the fields with load(), and runs the dialog only if the contact was found.
 * OK goes through cmdOK_Click() to save(), which gathers the fields with shownContact() and adds
 * or updates. save() reports success only by setting m_stored, which decides whether the window
 * closes and what the caller gets back.
 */
#include "students/records/contact_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "students/map/address_block.h"
#include "students/map/window_frame.h"
#include "students/records/contact_store.h"
#include "students/records/student_records.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral("frmContact");

// Names the place of an error for the handler: "cmdOK_Click" gives "cmdOK_Click of Module:
// frmContact."
QString procedure(const char* name) {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(name), Module);
}

// A stored "none" shows as an empty box; the save trims it back to the same value.
QString shown(const QString& stored) {
    return stored.trimmed().isEmpty() ? QString() : stored;
}

// One mask for the main phone and the three additional ones.
const QString PhoneMask = QStringLiteral("(###) ###-####");

}  // namespace

ContactWindow::ContactWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> contactId,
                             QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_intStuId(intStuId) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("Contact Maintenance"));
    setWindowModality(Qt::ApplicationModal);
    // The controls must exist before the loading below fills them.
    build();
    trap(m_ctx, procedure("Form_Load"), [&] {
        SSTab1->showTab(0);
        if (!contactId) {
            m_new = true;
            // 100 equals neither 0 nor 1, so it cannot be taken for a loaded state of the check
            // box.
            m_loadedActive = 100;
            return;
        }
        m_new = false;
        const auto stored = readStudentContact(m_ctx.connection(Database::Zivavid), intStuId, *contactId);
        if (!stored) {
            // With this flag cleared, runContactWindow() returns without showing the dialog, and
            // cmdOK_Click() does nothing.
            m_holdsContact = false;
            sys::showMessage(QStringLiteral("This contact is no longer there: it was deleted meanwhile."),
                             QStringLiteral("No Contact Selected"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        load(*stored);
    });
}

ContactWindow::~ContactWindow() = default;

void ContactWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Contact"), this));

    SSTab1 = new ui::Tabs(QStringLiteral("SSTab1"), this);
    outer->addWidget(SSTab1, 1);

    QWidget* general = SSTab1->addPage(QStringLiteral("General"), QStringLiteral("General"));
    {
        ui::FormBuilder form(general);
        txtFIRSTNAME = ui::textBox(QStringLiteral("txtFIRSTNAME"), 20);
        txtLASTNAME = ui::textBox(QStringLiteral("txtLASTNAME"), 40);
        txtFIRSTNAME->setPlaceholderText(QStringLiteral("First"));
        txtLASTNAME->setPlaceholderText(QStringLiteral("Last"));
        form.row(QStringLiteral("Name:"), {txtFIRSTNAME, txtLASTNAME});
        Phone = form.masked(QStringLiteral("Phone"), QStringLiteral("Phone:"), PhoneMask);
        txtPHONEDESC = form.text(QStringLiteral("txtPHONEDESC"), QStringLiteral("Phone Description:"), 50);

        auto* frame = form.wide(new QGroupBox(QStringLiteral("Address")));
        frame->setObjectName(QStringLiteral("fraAddress"));
        // The frame gets a builder of its own, so the address rows are laid out inside it and not
        // among the rows of the page.
        ui::FormBuilder address(frame);
        m_address = new AddressBlock(m_ctx, {}, this);
        m_address->addAddressRows(address);

        txtEMAIL = form.text(QStringLiteral("txtEMAIL"), QStringLiteral("EMAIL:"), 50);
        txtRELATION =
            form.text(QStringLiteral("txtRELATION"), QStringLiteral("Relationship to Student:"), 20);
        // The frame's fields come between the phone description and the e-mail.
        QList<QWidget*> order{txtFIRSTNAME, txtLASTNAME, Phone->lineEdit(), txtPHONEDESC};
        order << m_address->lineControls() << txtEMAIL << txtRELATION;
        // setTabOrder() links two neighbours at a time, so the loop starts at 1 and joins each
        // field to the one before it. A field added to this page needs its place in the list
        // above.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QWidget::setTabOrder(order[i - 1], order[i]);
        }
        // The empty row after the last one takes the spare height and keeps the fields together at
        // the top.
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    }

    QWidget* phones =
        SSTab1->addPage(QStringLiteral("AdditionalPhones"), QStringLiteral("Additional Phones"));
    {
        auto* layout = new QVBoxLayout(phones);
        auto* frame = new QGroupBox(QStringLiteral("Additional Phones"), phones);
        frame->setObjectName(QStringLiteral("fraAdditPhones"));
        layout->addWidget(frame);
        layout->addStretch(1);
        ui::FormBuilder form(frame);
        // These object names are case-sensitive, and the third is spelled in capitals: a lookup by
        // name must use it exactly so.
        const QString phoneNames[] = {QStringLiteral("AdditPhone1"), QStringLiteral("AdditPhone2"),
                                      QStringLiteral("ADDITPHONE3")};
        for (int i = 0; i < 3; ++i) {
            additPhone[i] = new ui::MaskedEdit(phoneNames[i], PhoneMask);
            additPhoneDesc[i] = ui::textBox(QStringLiteral("txtADDITPHONEDESC%1").arg(i + 1), 50);
            auto* caption = new QLabel(QStringLiteral("Description:"));
            caption->setBuddy(additPhoneDesc[i]);
            form.row(QStringLiteral("Phone:"), {additPhone[i], caption, additPhoneDesc[i]});
        }
    }

    QWidget* comments = SSTab1->addPage(QStringLiteral("Comments"), QStringLiteral("Comments"));
    {
        auto* layout = new QVBoxLayout(comments);
        // The ampersand makes C the shortcut key of the label, and the buddy set below sends the
        // focus to the text box.
        auto* caption = new QLabel(QStringLiteral("&Comments:"), comments);
        layout->addWidget(caption);
        txtCOMMENT = new QPlainTextEdit(comments);
        txtCOMMENT->setObjectName(QStringLiteral("txtCOMMENT"));
        // Tab moves on to the next control instead of writing a tab character into the comment.
        txtCOMMENT->setTabChangesFocus(true);
        caption->setBuddy(txtCOMMENT);
        layout->addWidget(txtCOMMENT, 1);
    }

    // Placed below the tabs, so the Active box stays in view whichever page is open.
    auto* bottom = new QWidget(this);
    outer->addWidget(bottom);
    ui::FormBuilder form(bottom);
    chkACTIVE = form.check(QStringLiteral("chkACTIVE"), QStringLiteral("Active:"));
    // The preset for a new contact; load() replaces it with the stored state.
    chkACTIVE->setChecked(true);

    const OkExitButtons buttons = addOkExitButtons(*outer, this, QStringLiteral("Exit"));
    cmdOK = buttons.ok;
    cmdExit = buttons.exit;
    connect(cmdOK, &QPushButton::clicked, this, &ContactWindow::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ContactWindow::cmdExit_Click);
    resize(7200 / ui::TwipsPerPixel, 6600 / ui::TwipsPerPixel);
}

// Fills the fields from the stored contact. Blank padding is taken off or shown as an empty box,
// which loses nothing, because the store trims the person's texts and the relationship when it
// writes.
void ContactWindow::load(const StudentContact& c) {
    m_contactId = c.contactId;
    txtLASTNAME->setText(shown(c.lastName));
    txtFIRSTNAME->setText(shown(c.firstName));
    m_address->load({shown(c.addr1), shown(c.addr2), shown(c.city), c.state.trimmed(), c.zip.trimmed(),
                     c.country.trimmed()});
    Phone->setText(c.phone.trimmed());
    txtPHONEDESC->setText(c.phoneDesc.trimmed());
    for (int i = 0; i < 3; ++i) {
        additPhone[i]->setText(c.additPhone[i].trimmed());
        additPhoneDesc[i]->setText(c.additPhoneDesc[i].trimmed());
    }
    txtCOMMENT->setPlainText(c.comment.trimmed());
    txtEMAIL->setText(c.email.trimmed());
    txtRELATION->setText(c.relationship.trimmed());
    chkACTIVE->setChecked(c.active);
    // Remembered so that save() can tell a changed Active box from an untouched one.
    m_loadedActive = c.active ? 1 : 0;
}

// Takes the fields as typed, without trimming, which is left to the store. For a new contact
// contactId is still 0; addStudentContact() does not use it and returns the real one.
StudentContact ContactWindow::shownContact() const {
    StudentContact c;
    c.contactId = m_contactId;
    c.lastName = txtLASTNAME->text();
    c.firstName = txtFIRSTNAME->text();
    setAddress(c, m_address->lines());
    c.phone = Phone->text();
    c.phoneDesc = txtPHONEDESC->text();
    for (int i = 0; i < 3; ++i) {
        c.additPhone[i] = additPhone[i]->text();
        c.additPhoneDesc[i] = additPhoneDesc[i]->text();
    }
    c.email = txtEMAIL->text();
    c.comment = txtCOMMENT->toPlainText();
    c.active = chkACTIVE->isTicked();
    c.relationship = txtRELATION->text();
    return c;
}

void ContactWindow::cmdOK_Click() {
    // Turns away a second OK while the first is still at work, for example behind a message box,
    // so that a new contact is not added twice.
    if (m_saving || !m_holdsContact) {
        return;
    }
    m_saving = true;
    // A failed write is rolled back, reported, and leaves the window open as it was.
    trapAndContinue(m_ctx, procedure("cmdOK_Click"), [&] { save(); });
    m_saving = false;
    // save() returns nothing, so m_stored is the test. It is still false after a refused last
    // name, a vanished contact or a reported error, and the window then stays open.
    if (m_stored) {
        accept();
    }
}

void ContactWindow::save() {
    // Tested after trimming: a name of blanks alone would be stored as an empty text.
    if (txtLASTNAME->text().trimmed().isEmpty()) {
        sys::showMessage(
            QStringLiteral("Sorry, you need to provide a last name for the contact.  Please do so and "
                           "resave."),
            QStringLiteral("Last Name Required"), sys::Buttons::Ok, sys::Icon::Information);
        ui::focusControl(txtLASTNAME);
        return;
    }
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    const StudentContact contact = shownContact();
    // Taken once for this save. On an update it reaches the database only together with ACTIVE.
    const QString now = text::isoStamp(sys::now());
    if (m_new) {
        m_contactId = addStudentContact(routing, m_intStuId, contact, now);
        // From here on the window stands for a stored row, and a further save would update it
        // instead of adding another.
        m_new = false;
        m_stored = true;
        return;
    }
    // STATUSCHGDT is to move only with the status. Loaded as 1 and now unticked gives 0 != 1, so
    // both columns are written; a corrected phone number alone gives 1 != 1, which is false, and
    // the old stamp stays.
    const bool writeActive = (contact.active ? 1 : 0) != m_loadedActive;
    // False means that the store has rolled back, so m_stored is left alone and the typed fields
    // remain on screen.
    if (!updateStudentContact(routing, m_intStuId, contact, writeActive, now)) {
        sys::showMessage(
            QStringLiteral("This contact is no longer there: it was deleted meanwhile.  Nothing was "
                           "saved."),
            QStringLiteral("Contact Not Saved"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    m_stored = true;
}

void ContactWindow::cmdExit_Click() {
    reject();
}

// Runs the window to its end and returns true only if the contact was written. A student number of
// 0 or below opens nothing, and neither does a contact that is no longer there.
bool runContactWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> contactId, QWidget* parent) {
    if (intStuId <= 0) {
        return false;
    }
    ContactWindow window(ctx, intStuId, contactId, parent);
    if (!window.holdsContact()) {
        return false;
    }
    window.exec();
    return window.stored();
}

}  // namespace zv::students
