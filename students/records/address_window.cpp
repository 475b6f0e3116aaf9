/*
 * Shows one address of a student in a modal dialog, writes it back and then asks the map for its
 * position. runAddressWindow() builds the window, whose constructor reads the row, and starts the
 * dialog only when there is something to edit. OK runs cmdOK_Click() and save(), which takes the
 * type from chosenType() and the fields from shownAddress(), inserts or updates the row, and calls
 * geocode() when a position is due. m_new, m_addressId and m_loadedType carry the state of the row
 * between these steps, and m_stored tells the caller whether it was written.
 */
#include "students/records/address_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "platform/ui/page_layout.h"
#include "students/map/address_block.h"
#include "students/map/geocode_window.h"
#include "students/map/window_frame.h"
#include "students/records/student_address_store.h"
#include "students/records/student_records.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral("frmAddress");

// Names the place of an error for the handler: "Form_Load" gives "Form_Load of Module:
// frmAddress."
QString procedure(const char* name) {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(name), Module);
}

// A stored "none" shows as an empty box: the save trims it back to the same value.
QString shown(const QString& stored) {
    return db::isNone(stored) ? QString() : stored;
}

// Puts the button colours into Base and Text, the roles an entry field draws with. setColor()
// without a colour group sets active, inactive and disabled alike, so the look holds while the
// control is disabled.
void paintButtonFace(QWidget* control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    palette.setColor(QPalette::Text, palette.color(QPalette::ButtonText));
    control->setPalette(palette);
}

using ui::WaitCursor;

}  // namespace

AddressWindow::AddressWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> addressId,
                             QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_intStuId(intStuId) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("Address Maintenance"));
    setWindowModality(Qt::ApplicationModal);
    build();
    trap(m_ctx, procedure("Form_Load"), [&] {
        // The type list is filled before load(), which looks up the row's type in it.
        lookups::Load_cmbPlacekind(m_ctx, *this);
        if (!addressId) {
            m_new = true;
            // Only the country is preset; m_addressId stays 0 until the insert returns the number.
            m_address->load({.country = QStringLiteral("USA")});
            return;
        }
        m_new = false;
        const auto stored = readStudentAddress(m_ctx.connection(Database::Zivavid), intStuId, *addressId);
        if (!stored) {
            // With this flag cleared, runAddressWindow() returns without showing the dialog, and
            // cmdOK_Click() does nothing.
            m_holdsAddress = false;
            sys::showMessage(QStringLiteral("This address is no longer there: it was deleted meanwhile."),
                             QStringLiteral("No Address Selected"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        load(*stored);
    });
}

AddressWindow::~AddressWindow() = default;

void AddressWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Address"), this));

    auto* page = new QWidget(this);
    outer->addWidget(page, 1);
    ui::FormBuilder form(page);
    cmbPLACEKIND = form.combo(QStringLiteral("cmbPLACEKIND"), QStringLiteral("Type:"),
                              {{QStringLiteral("Type"), 1500}, {QStringLiteral("Description"), 3000}});
    m_address = new AddressBlock(m_ctx, {}, this);
    // The block adds its rows in two calls, so that Phone is built between the address lines and
    // the located row.
    m_address->addAddressRows(form, AddressBlock::CityRow::Apart);
    Phone = form.masked(QStringLiteral("Phone"), QStringLiteral("Phone:"), QStringLiteral("(###) ###-####"));
    m_address->addLocatedRow(form);
    txtCOMMENT = addCommentRow(form, QStringLiteral("txtCOMMENT"), QStringLiteral("Comments:"), true);
    txtCOMMENT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCOMMENT->setMinimumHeight(900 / ui::TwipsPerPixel);

    lblStatus = savedStatusLine(this);
    lblStatus->setFrameShape(QFrame::Box);
    outer->addWidget(lblStatus);

    const OkExitButtons buttons = addOkExitButtons(*outer, this, QStringLiteral("Cancel"));
    cmdOK = buttons.ok;
    cmdExit = buttons.exit;

    connect(cmdOK, &QPushButton::clicked, this, &AddressWindow::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &AddressWindow::cmdExit_Click);
    resize(6600 / ui::TwipsPerPixel, 6000 / ui::TwipsPerPixel);
}

void AddressWindow::load(const StudentAddress& a) {
    m_loading = true;
    m_addressId = a.addressId;
    // Trimmed, because chosenType() compares it with the trimmed text of the box.
    m_loadedType = a.placekind.trimmed();
    // A type that the list does not offer is put in as plain text. chosenType() then recognises it
    // through m_loadedType, so such a row can still be saved.
    if (!cmbPLACEKIND->setValue(m_loadedType)) {
        cmbPLACEKIND->setText(m_loadedType);
    }
    m_address->load(
        {shown(a.addr1), shown(a.addr2), shown(a.city), shown(a.state), shown(a.zip), shown(a.country)});
    txtCOMMENT->setPlainText(shown(a.comment));
    Phone->setText(a.phone.trimmed());
    m_address->showLocated(IsGeocoded(m_ctx.connection(Database::Zivavid), m_intStuId, a.addressId) == 1);
    m_loading = false;
    // Runs after all fields are filled. Case is ignored, so "Eligible" locks the window too.
    if (m_loadedType.compare(u"ELIGIBLE", Qt::CaseInsensitive) == 0) {
        lockForMainAddress();
    }
}

// The student window keeps the main address; here only its comment is open.
void AddressWindow::lockForMainAddress() {
    QList<QWidget*> controls = m_address->lineControls();
    controls << cmbPLACEKIND << Phone;
    for (QWidget* control : controls) {
        // A disabled control keeps its content: shownAddress() and chosenType() still read the
        // loaded values, and a save of the comment writes them back with it.
        control->setEnabled(false);
        paintButtonFace(control);
    }
    paintButtonFace(Phone->lineEdit());
}

// Collects the fields as they stand on screen. The type is left out, because it needs a check
// first: save() adds it from chosenType().
StudentAddress AddressWindow::shownAddress() const {
    StudentAddress a;
    a.intStuId = m_intStuId;
    a.addressId = m_addressId;
    setAddress(a, m_address->lines());
    a.phone = Phone->text();
    a.comment = txtCOMMENT->toPlainText();
    return a;
}

// A type from the list, or the row's own type left as it was; anything typed is no type.
std::optional<QString> AddressWindow::chosenType() const {
    const QString typed = cmbPLACEKIND->text().trimmed();
    if (typed.isEmpty()) {
        return std::nullopt;
    }
    if (cmbPLACEKIND->isInList()) {
        return cmbPLACEKIND->value();
    }
    // With a loaded type "OLD" that is not in the list, the text "old" gives back "OLD", in the
    // row's own spelling. For a new address the same text gives nothing.
    if (!m_new && !m_loadedType.isEmpty() && typed.compare(m_loadedType, Qt::CaseInsensitive) == 0) {
        return m_loadedType;
    }
    return std::nullopt;
}

void AddressWindow::showProblem(const QString& text, const QString& title, QWidget* control) {
    sys::showMessage(text, title, sys::Buttons::Ok, sys::Icon::Critical);
    ui::focusControl(control);
}

void AddressWindow::cmdOK_Click() {
    // save() opens message boxes and the map window, so a second OK could arrive while the first
    // is still at work; m_saving turns it away.
    if (m_saving || !m_holdsAddress) {
        return;
    }
    m_saving = true;
    bool done = false;
    // OK reports its own errors and keeps the window open with what was typed.
    try {
        done = save();
    } catch (const Error& e) {
        // An Error brings its own number; any other standard exception is shown under ErrDatabase.
        // In both cases done stays false.
        sys::showMessage(QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()), m_ctx.title);
    } catch (const std::exception& e) {
        sys::showMessage(QStringLiteral("%1 - %2").arg(ErrDatabase).arg(QString::fromUtf8(e.what())),
                         m_ctx.title);
    }
    // Cleared after a reported error as well, because closeEvent() refuses to close while it is
    // set.
    m_saving = false;
    if (done) {
        accept();
    }
}

// True only when the row is written and the confirmation was shown; each false leaves the window
// open. The checks of type and address line come before any database work.
bool AddressWindow::save() {
    const std::optional<QString> type = chosenType();
    if (!type) {
        showProblem(QStringLiteral("Please select an address type."),
                    QStringLiteral("No Address Type Selected"), cmbPLACEKIND);
        return false;
    }
    if (m_address->firstLine()->text().isEmpty()) {
        showProblem(QStringLiteral("Please enter an address."), QStringLiteral("No Address"),
                    m_address->firstLine());
        return false;
    }
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    StudentAddress address = shownAddress();
    address.placekind = *type;
    // Kept aside because m_new is cleared after the insert, while the map request further down
    // still has to know.
    const bool wasNew = m_new;
    if (wasNew) {
        {
            // The inner block ends the wait cursor with the write, before another window can open.
            WaitCursor wait;
            m_addressId = insertStudentAddress(routing, address, std::nullopt);
        }
        // Stored: a second OK rewrites this row and still asks the map, whatever happens next.
        m_new = false;
        m_loadedType = *type;
        // If geocode() fails with an exception, this mark stays set. The next OK then takes the
        // update branch, passes Clear and asks the map again.
        m_address->markAddressChanged();
        m_stored = true;
    } else {
        const std::vector<AddressTrip> trips = tripsAtAddress(routing, m_intStuId, m_addressId);
        // A stopId of 0 is a trip without a stop: the ids 0, 0, 12 bring up the question, while 0,
        // 0 or no trips at all do not.
        const bool hasStop =
            std::any_of(trips.begin(), trips.end(), [](const AddressTrip& t) { return t.stopId != 0; });
        if (hasStop &&
            sys::showMessage(QStringLiteral("This address is associated with a stop.  When you change the "
                                            "address, this stop may no longer be the closest.  Are you sure "
                                            "you want to change this address?"),
                             QStringLiteral("Stop is Assigned"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return false;
        }
        bool found = false;
        {
            WaitCursor wait;
            // The old position belongs to the old address lines, so an edit there passes Clear. An
            // edit of only the phone or the comment passes Keep.
            found = updateStudentAddress(
                routing, address, m_address->addressChanged() ? PositionChange::Clear : PositionChange::Keep);
        }
        if (!found) {
            sys::showMessage(
                QStringLiteral("This address is no longer there: it was deleted meanwhile.  Nothing was "
                               "saved."),
                QStringLiteral("Address Not Saved"), sys::Buttons::Ok, sys::Icon::Information);
            return false;
        }
        m_stored = true;
    }
    // Comes after the write, because the map window is given the row by student and address
    // number.
    if (m_address->addressChanged() || wasNew) {
        geocode();
    }
    flashSaved(*lblStatus, QStringLiteral("Address was saved."), SavedGreen);
    // Leaves the status line readable for three seconds before the window closes; m_saving is
    // still set during this time.
    sys::clock().sleepMs(3000);
    return true;
}

// Asks the map for the stored row and shows the result. A failure is only reported: the address
// stays stored, and save() goes on to its confirmation.
void AddressWindow::geocode() {
    const GeocodeOutcome outcome = runGeocodeWindow(m_ctx, studentAddressSelection(m_intStuId, m_addressId),
                                                    GeocodeTheme::Students, this);
    if (outcome.addressGeocoded()) {
        m_address->showLocated(true);
    } else {
        m_address->showLocated(false);
        sys::showMessage(
            QStringLiteral("An error occurred locating student on the map (geocoding).  Please verify "
                           "the student's address and/or the map, correct the error and resave the "
                           "student."),
            QStringLiteral("Error Locating Student"));
    }
    // Reached whether or not the address was found, so the mark survives only when the map request
    // throws.
    m_address->forgetAddressChange();
}

void AddressWindow::cmdExit_Click() {
    close();
}

// Escape arrives here. Going through close() puts it under the same m_saving check as the Exit
// button.
void AddressWindow::reject() {
    close();
}

void AddressWindow::closeEvent(QCloseEvent* event) {
    // The confirmation and the map request finish first.
    if (m_saving) {
        event->ignore();
        return;
    }
    event->accept();
    // Calls the base class directly: the override in this class calls close(), which would lead
    // back here.
    QDialog::reject();
}

// Returns true when the row was written, even if a later step failed and the user then cancelled,
// so the caller can tell that the stored data changed. A student number of 0 or below opens
// nothing.
bool runAddressWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> addressId, QWidget* parent) {
    if (intStuId <= 0) {
        return false;
    }
    AddressWindow window(ctx, intStuId, addressId, parent);
    if (!window.holdsAddress()) {
        return false;
    }
    window.exec();
    return window.stored();
}

}  // namespace zv::students
