/*
 * Runs the stop window from opening to saving, locating and listing trip types. The constructor
 * builds the controls, loads the lookups and then starts a new stop, shows a stored one or turns
 * it into a copy. OK collects the controls into a record, checks it and hands it to saveStop; the
 * window then takes over the key and number that come back, and afterSave decides about the map
 * and the default trip types. A key of 0 marks a stop not yet saved, and the actions that need a
 * stored row depend on it. m_saving blocks a second action or a close while a save or geocoding
 * waits on a message or window.
 */
#include "places/stops/stop_editor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "places/schools/school_record.h"
#include "places/schools/school_rules.h"
#include "places/stops/stop_rules.h"
#include "places/stops/stop_store.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "runs/stops/stops_windows.h"
#include "students/map/address_block.h"
#include "students/map/geocode_window.h"
#include "students/map/window_frame.h"

namespace zv::places {

namespace {

// Serves as the dialog's object name, the address block's module and the module part of the trap
// texts.
const QString Module = QStringLiteral("frmStops");

// Fifteen significant digits keep 1234567.891 as it is, where the default six would give
// 1.23457e+06. A missing position becomes an empty text, not 0.
QString positionText(const std::optional<double>& value) {
    return value ? QString::number(*value, 'g', 15) : QString();
}

}  // namespace

// The controls are built before the trapped part, since the lookups and load write into them. The
// address block has this dialog as its parent and is deleted with it.
StopEditor::StopEditor(AppContext& ctx, StopEditorMode mode, const QString& stopId, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_address(new students::AddressBlock(ctx, {.module = Module}, this)) {
    setObjectName(Module);
    setWindowTitle(QStringLiteral("Stop Maintenance"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    trap(m_ctx, trapName("Form_Load"), [&] {
        loadLookups();
        if (mode == StopEditorMode::New) {
            startNew();
            return;
        }
        // The stop is found by its visible number here; load then takes over its key, and later
        // reads go by that key.
        const auto stored = loadStopByNumber(m_ctx.connection(Database::Zivavid), stopId);
        if (!stored) {
            sys::showMessage(QStringLiteral("The stop %1 is no longer there.").arg(stopId.trimmed()),
                             QStringLiteral("Select a Stop"), sys::Buttons::Ok, sys::Icon::Information);
            // m_holdsStop is still false on this path, so cmdOK_Click refuses to save. NEW remains
            // usable and gives the window a stop again through startNew.
            Enable_lstButtons(false);
            cmdNewStopRidekind->setEnabled(false);
            cmdGeocode->setEnabled(false);
            return;
        }
        load(*stored);
        if (mode == StopEditorMode::Copy) {
            // load has just taken over the source's key and number. Both must go, or OK would save
            // over the source; with key 0 isNew is true and the save is treated as that of a new
            // stop.
            m_intStopId = 0;
            m_savedStopId.clear();
            txtINT_STOPID->clear();
            txtSTOPID->clear();
            // With no last saved state, the first save counts ACTIVE as changed.
            m_lastSavedActive.reset();
            // The position is kept apart because shownStop does not read the position boxes. Both
            // coordinates must be present; a source with just one gives the copy no position.
            if (stored->xpos && stored->ypos) {
                m_copyPosition = QPointF(*stored->xpos, *stored->ypos);
            }
            Enable_lstButtons(false);
            cmdNewStopRidekind->setEnabled(false);
            cmdGeocode->setEnabled(false);
        } else {
            Load_lstSTOP_RIDEKIND(m_intStopId);
            cmdNewStopRidekind->setEnabled(true);
            cmdGeocode->setEnabled(true);
        }
    });
}

StopEditor::~StopEditor() = default;

// For Form_Load the text is "Form_Load of Module: frmStops."
QString StopEditor::trapName(const char* procedure) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(procedure), Module);
}

// Creates the controls and connects them, without reading any stop. The constructor calls it once,
// ahead of everything that uses a control pointer.
void StopEditor::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("TitleBar"), QStringLiteral("Stop"), this));
    lblStatus = students::savedStatusLine(this);
    outer->addWidget(lblStatus);

    StopTab = new ui::Tabs(QStringLiteral("StopTab"), this);
    outer->addWidget(StopTab, 1);

    QWidget* general = StopTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
    {
        ui::FormBuilder form(general);
        txtSTOPID = form.text(QStringLiteral("txtSTOPID"), QStringLiteral("Stop ID:"), 20);
        m_address->addLocatedRow(form);
        m_address->addAddressRows(form);
        txtDESCRIPTION = form.text(QStringLiteral("txtDESCRIPTION"), QStringLiteral("Description:"), 100);
        cmbSCHOOL = new ui::MultiColumnCombo(QStringLiteral("cmbSCHOOL"));
        txtSCHOOLNAME = ui::lockedBox(QStringLiteral("txtSCHOOLNAME"));
        form.row(QStringLiteral("School:"), {cmbSCHOOL, txtSCHOOLNAME});
        cmbSTOPTYPE = new ui::MultiColumnCombo(QStringLiteral("cmbSTOPTYPE"));
        txtSTOPTYPEDESC = ui::lockedBox(QStringLiteral("txtSTOPTYPEDESC"));
        form.row(QStringLiteral("Stop Type:"), {cmbSTOPTYPE, txtSTOPTYPEDESC});
        cmbAREAMARK = new ui::MultiColumnCombo(QStringLiteral("cmbAREAMARK"));
        txtAREAMARKDESC = ui::lockedBox(QStringLiteral("txtAREAMARKDESC"));
        form.row(QStringLiteral("Location:"), {cmbAREAMARK, txtAREAMARKDESC});
        chkRIGHTSIDE = form.field(QString(), new ui::CheckBox(QStringLiteral("chkRIGHTSIDE"),
                                                              QStringLiteral("Right Side P/U Only")));
        memCOMMENT =
            students::addCommentRow(form, QStringLiteral("memCOMMENT"), QStringLiteral("Comment:"), false);
        memCOMMENT->setMaximumHeight(80);
        m_address->addMapButtons(form);
        // A pick fills the hidden position boxes; the next save stores it.
        connect(m_address, &students::AddressBlock::pickPasted, this, [this](const students::MapPick& pick) {
            Xpos->setText(pick.xText.trimmed());
            YPos->setText(pick.yText.trimmed());
        });
    }

    QWidget* kinds = StopTab->addPage(QStringLiteral("Ridekinds"), QStringLiteral("Ridekinds"));
    {
        auto* layout = new QVBoxLayout(kinds);
        auto* caption = new QLabel(QStringLiteral("Trip Types Assigned to Stop:"), kinds);
        layout->addWidget(caption);
        lstSTOP_RIDEKIND = new ui::MultiColumnList(QStringLiteral("lstSTOP_RIDEKIND"), kinds);
        layout->addWidget(lstSTOP_RIDEKIND, 1);
        auto* buttons = new ui::ButtonRow(kinds);
        cmdNewStopRidekind = buttons->add(QStringLiteral("cmdNewStopRidekind"), QStringLiteral("New"));
        cmdEditStopRidekind = buttons->add(QStringLiteral("cmdEditStopRidekind"), QStringLiteral("Edit"));
        cmdDeleteStopRidekind =
            buttons->add(QStringLiteral("cmdDeleteStopRidekind"), QStringLiteral("Delete"));
        buttons->addStretch();
        layout->addWidget(buttons);
        connect(cmdNewStopRidekind, &QPushButton::clicked, this, &StopEditor::cmdNewStopRidekind_Click);
        connect(cmdEditStopRidekind, &QPushButton::clicked, this, &StopEditor::cmdEditStopRidekind_Click);
        connect(cmdDeleteStopRidekind, &QPushButton::clicked, this, &StopEditor::cmdDeleteStopRidekind_Click);
        // A double click takes the same path as the Edit button, including its check for a
        // selected row.
        connect(lstSTOP_RIDEKIND, &ui::MultiColumnList::rowDoubleClicked, this,
                &StopEditor::cmdEditStopRidekind_Click);
    }

    QWidget* info = StopTab->addPage(QStringLiteral("Info"), QStringLiteral("Info"));
    {
        ui::FormBuilder form(info);
        m_activity.add(form);
        chkACTIVE = m_activity.active();
        // The empty row after the last one takes the spare height, so the rows stay together at
        // the top.
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    }

    // The stored key and position, as the stop was last read.
    txtINT_STOPID = ui::lockedBox(QStringLiteral("txtINT_STOPID"));
    Xpos = ui::lockedBox(QStringLiteral("Xpos"));
    YPos = ui::lockedBox(QStringLiteral("YPos"));
    // No layout takes these boxes, so the dialog is made their parent here and deletes them with
    // itself.
    for (QLineEdit* hidden : {txtINT_STOPID, Xpos, YPos}) {
        hidden->setParent(this);
        hidden->hide();
    }

    auto* buttons = new ui::ButtonRow(this);
    cmdOK = buttons->add(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdGeocode = buttons->add(QStringLiteral("cmdGeocode"), QStringLiteral("Geocode Stop"));
    cmdNEW = buttons->add(QStringLiteral("cmdNEW"), QStringLiteral("NEW"));
    buttons->addStretch();
    cmdExit = buttons->add(QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    outer->addWidget(buttons);
    ui::setDefaultButton(cmdOK);
    // A push button in a dialog is an auto-default button and would take Enter while it has the
    // focus. With this off, Enter goes to OK instead of closing the window.
    cmdExit->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &StopEditor::cmdOK_Click);
    connect(cmdGeocode, &QPushButton::clicked, this, &StopEditor::cmdGeocode_Click);
    connect(cmdNEW, &QPushButton::clicked, this, &StopEditor::cmdNEW_Click);
    connect(cmdExit, &QPushButton::clicked, this, &StopEditor::cmdExit_Click);
    // Geocoding works on the stored row, so a typed address must be saved first. A successful save
    // enables the button again.
    connect(m_address, &students::AddressBlock::addressTyped, this,
            [this] { cmdGeocode->setEnabled(false); });
    // Offers the first address line as the description once the user leaves that line. A
    // description already there is kept.
    connect(m_address->firstLine(), &QLineEdit::editingFinished, this, [this] {
        if (txtDESCRIPTION->text().trimmed().isEmpty()) {
            txtDESCRIPTION->setText(m_address->firstLine()->text());
        }
    });
    connect(cmbSCHOOL, &QComboBox::currentTextChanged, this, [this] { describe(cmbSCHOOL, txtSCHOOLNAME); });
    connect(cmbSTOPTYPE, &QComboBox::currentTextChanged, this,
            [this] { describe(cmbSTOPTYPE, txtSTOPTYPEDESC); });
    connect(cmbAREAMARK, &QComboBox::currentTextChanged, this,
            [this] { describe(cmbAREAMARK, txtAREAMARKDESC); });
    resize(12600 / ui::TwipsPerPixel, 8200 / ui::TwipsPerPixel);
}

// Must run before a combo gets its value, because describe looks the value up in the rows loaded
// here.
void StopEditor::loadLookups() {
    StopTab->showTab(0);
    lookups::Load_cmbSTOPTYPE(m_ctx, *this);
    lookups::Load_cmbAREAMARK(m_ctx, *this);
    lookups::Load_cmbSchool(m_ctx, *this);
}

// Finds the row whose first column matches the combo's text, ignoring case and outer blanks, and
// shows that row's second column. An empty combo empties the box.
void StopEditor::describe(ui::MultiColumnCombo* combo, QLineEdit* box) {
    const QString typed = combo->text().trimmed();
    if (typed.isEmpty()) {
        box->clear();
        return;
    }
    for (int row = 0; row < combo->rowCount(); ++row) {
        if (combo->cell(row, 0).trimmed().compare(typed, Qt::CaseInsensitive) == 0) {
            box->setText(combo->cell(row, 1).trimmed());
            return;
        }
    }
}

// Resets the saved state, not the fields: cmdNEW_Click empties those itself before it calls this.
// Geocoding and trip types stay disabled because they need the key that the first save brings.
void StopEditor::startNew() {
    m_holdsStop = true;
    m_intStopId = 0;
    m_savedStopId.clear();
    m_lastSavedActive.reset();
    Enable_lstButtons(false);
    cmdNewStopRidekind->setEnabled(false);
    cmdGeocode->setEnabled(false);
    cmbSTOPTYPE->setText(QStringLiteral("REGULAR"));
}

// Fills the controls and the saved state from one row. The constructor also uses it for a copy and
// afterwards takes the identity away again, so anything added here that ties the window to the
// stored row must be undone there too.
void StopEditor::load(const StopRecord& s) {
    m_holdsStop = true;
    m_intStopId = s.intStopId;
    // The number as stored, which can differ from txtSTOPID while the user is typing. The trip
    // type windows and messages use this one.
    m_savedStopId = s.stopId;
    txtINT_STOPID->setText(QString::number(s.intStopId));
    txtSTOPID->setText(s.stopId);
    cmbSTOPTYPE->setText(s.stopType);
    cmbSCHOOL->setText(s.school);
    cmbAREAMARK->setText(s.areamark);
    txtDESCRIPTION->setText(s.description);
    m_address->load(students::addressOf(s));
    memCOMMENT->setPlainText(s.comment);
    chkACTIVE->setTickedByCode(s.active);
    // The next save compares the tick with this value to decide whether ACTIVE is written.
    m_lastSavedActive = s.active;
    chkRIGHTSIDE->setTickedByCode(s.rightSide);
    Xpos->setText(positionText(s.xpos));
    YPos->setText(positionText(s.ypos));
    m_address->showLocated(isLocated(s.xpos, s.ypos));
    m_activity.show(students::stampsOf(s));
}

// The hidden position boxes and "Located on Map" follow the row, whoever wrote it last.
void StopEditor::showStoredPosition() {
    const auto stored = loadStop(m_ctx.connection(Database::Zivavid), m_intStopId);
    if (!stored) {
        return;
    }
    Xpos->setText(positionText(stored->xpos));
    YPos->setText(positionText(stored->ypos));
    m_address->showLocated(isLocated(stored->xpos, stored->ypos));
}

// Collects what the user can edit. Position and audit stamps are left out: save puts the position
// into the request separately, from the pick or the copied stop.
StopRecord StopEditor::shownStop() const {
    StopRecord s;
    s.intStopId = m_intStopId;
    s.stopId = txtSTOPID->text();
    // A listed entry gives its value; a text that is not in the list is passed on as typed. School
    // and location work the same way.
    s.stopType = cmbSTOPTYPE->isInList() ? cmbSTOPTYPE->value() : cmbSTOPTYPE->text();
    s.school = cmbSCHOOL->isInList() ? cmbSCHOOL->value() : cmbSCHOOL->text();
    s.areamark = cmbAREAMARK->isInList() ? cmbAREAMARK->value() : cmbAREAMARK->text();
    s.description = txtDESCRIPTION->text();
    students::setAddress(s, m_address->lines());
    s.comment = memCOMMENT->toPlainText();
    s.active = chkACTIVE->isTicked();
    s.rightSide = chkRIGHTSIDE->isTicked();
    return s;
}

// The message comes first, so the mark and the focus are set after it has been closed. A null
// control means message only.
void StopEditor::showProblem(const QString& text, const QString& title, QWidget* control) {
    sys::showMessage(text, title);
    if (control != nullptr) {
        ui::markInvalid(control);
        ui::focusControl(control);
    }
}

// The guard for everything save does. save opens messages and possibly the geocode window, during
// which events still arrive, so m_saving is set before it starts and cleared after the trap has
// returned.
void StopEditor::cmdOK_Click() {
    if (m_saving) {
        return;
    }
    if (!m_holdsStop) {
        sys::showMessage(QStringLiteral("Please close this window and select a stop from the list to edit."),
                         QStringLiteral("Select a Stop"));
        return;
    }
    m_saving = true;
    cmdNEW->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    trap(m_ctx, trapName("cmdOK_Click"), [&] { save(); });
    QGuiApplication::restoreOverrideCursor();
    cmdNEW->setEnabled(true);
    m_saving = false;
}

// Checks, writes, then updates the window, in that order. A false return means nothing was written
// and the user's input is still in the fields; cmdOK_Click does not use the result.
bool StopEditor::save() {
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    StopRecord stop = shownStop();
    if (const auto problem = checkStopAddress(stop.addr1)) {
        showProblem(problem->text, problem->title, m_address->firstLine());
        return false;
    }
    // An empty number is allowed if the user agrees to have one generated. A No puts the focus on
    // the number box and ends the save.
    bool generate = false;
    if (stop.stopId.trimmed().isEmpty()) {
        if (sys::showMessage(generateNumberQuestion(), generateNumberTitle(), sys::Buttons::YesNo) !=
            sys::Answer::Yes) {
            ui::focusControl(txtSTOPID);
            return false;
        }
        generate = true;
        // Fills the box while the save runs. The record was read before this, so stop.stopId is
        // still empty; the box gets the real number from the save result.
        txtSTOPID->setText(QStringLiteral("HALVEX"));
    } else if (const auto problem = checkStopNumber(stop.stopId, m_intStopId, [&](const QString& number) {
                   return lookups::GetStopIntId(m_ctx, number);
               })) {
        showProblem(problem->text, problem->title, txtSTOPID);
        return false;
    }

    // Must be read before m_intStopId takes the new key, after which isNew is false.
    const bool wasNew = isNew();
    StopSave request;
    request.stop = stop;
    request.generateNumber = generate;
    // With no last saved state, the opposite of the current tick stands in for it. A ticked new
    // stop is thus compared with false and counts as changed.
    request.writeActive = writesActive(wasNew, stop.active, m_lastSavedActive.value_or(!stop.active));
    // A pick from the map comes first. Without one, a copy takes its source's position as long as
    // the address is unchanged, since the old point would not fit a new address.
    const std::optional<students::MapPick>& pick = m_address->pick();
    if (pick) {
        request.position = pick->position();
    } else if (m_copyPosition && !m_address->addressChanged()) {
        request.position = m_copyPosition;
    }
    // A changed address without a pick makes the stored position outdated, so it is cleared. A
    // pick replaces it instead, and with an unchanged address this stays false.
    request.clearPosition = m_address->addressChanged() && !pick;
    const StopSaved written = saveStop(routing, request, sys::now());
    if (written.result == StopSaveResult::Missing) {
        // The box was empty before this attempt. Emptying it again means the next OK asks about
        // generating a number once more.
        if (generate) {
            txtSTOPID->clear();
        }
        sys::showMessage(QStringLiteral("The stop %1 is no longer there: it was deleted meanwhile.  Nothing "
                                        "was saved.")
                             .arg(txtINT_STOPID->text()),
                         QStringLiteral("Stop Not Saved"), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }

    // Every state change of the save is made before anything that may wait.
    const bool pickStored = pick.has_value();
    m_intStopId = written.intStopId;
    txtINT_STOPID->setText(QString::number(written.intStopId));
    txtSTOPID->setText(written.stopId);
    m_savedStopId = written.stopId;
    m_lastSavedActive = stop.active;
    m_address->forgetPick();
    // The copied position serves the first save only; from then on the stop has a row of its own.
    m_copyPosition.reset();
    // The pick has settled where the new address lies. Without a pick the mark stays set, and
    // afterSave uses it to ask about geocoding.
    if (pickStored) {
        m_address->forgetAddressChange();
    }
    ui::clearInvalid(m_address->firstLine());
    ui::clearInvalid(txtSTOPID);
    // A new stop has no audit stamps in the window yet, so they are read from the row just
    // written.
    if (wasNew) {
        if (const auto stored = loadStop(routing, m_intStopId)) {
            m_activity.show(students::stampsOf(*stored));
        }
    }
    showStoredPosition();
    cmdGeocode->setEnabled(true);
    cmdNewStopRidekind->setEnabled(true);
    students::flashSaved(*lblStatus, QStringLiteral("Stop has been saved."));
    // Sent before afterSave, so listeners hear of the stop without waiting for the map question or
    // the geocode window.
    Q_EMIT saved(written.stopId, wasNew);
    afterSave(wasNew, pickStored);
    return true;
}

// The map position and the default trip types of a saved stop.
void StopEditor::afterSave(bool wasNew, bool pickStored) {
    if (m_address->addressChanged() && !pickStored) {
        // The wait cursor from cmdOK_Click is lifted for the question and set again afterwards.
        // Override cursors form a stack, so the two calls must stay paired or the restore in
        // cmdOK_Click would not match.
        QGuiApplication::restoreOverrideCursor();
        const sys::Answer answer =
            sys::showMessage(QStringLiteral("Would you like to locate the stop address on the map?"),
                             QStringLiteral("Geocode Address"), sys::Buttons::YesNo);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (answer == sys::Answer::Yes) {
            // Cleared before geocoding so that the next save does not ask again for the same
            // address. After a No the mark stays, and the next save repeats the question.
            m_address->forgetAddressChange();
            geocode();
        } else {
            addDefaults();
        }
        return;
    }
    if (pickStored || wasNew) {
        addDefaults();
    }
}

// Needs a saved stop, as the trip types are added under its key. The list is reloaded to show
// them.
void StopEditor::addDefaults() {
    addDefaultTripTypes(m_ctx.connection(Database::Zivavid), m_intStopId, lookups::GetLoadTime(m_ctx));
    Load_lstSTOP_RIDEKIND(m_intStopId);
}

// Works on the row selected by key, so the stop must already be saved. Both callers hold m_saving
// and the wait cursor while it runs.
void StopEditor::geocode() {
    const students::GeocodeOutcome outcome =
        students::runGeocodeWindow(m_ctx, stopRowSql(m_intStopId), students::GeocodeTheme::Stops, this);
    if (!outcome.addressGeocoded()) {
        sys::showMessage(QStringLiteral("An error occurred locating the stop on the map (geocoding).  Please "
                                        "verify the stop's address and/or the map, correct the error and "
                                        "resave the stop."),
                         QStringLiteral("Error Locating Stop"));
    } else if (outcome.rightSideIntersection) {
        sys::showMessage(
            QStringLiteral("Oops, intersections can not be flagged for right side pick-up.  Please "
                           "check stop, %1, it is flagged as 'Right Side P/U Only' but is found "
                           "to be an intersection on the map.")
                .arg(m_savedStopId),
            QStringLiteral("Right Side Pick-Up Violation"), sys::Buttons::Ok, sys::Icon::Information);
    }
    // Done whether or not the address was found, so a failed geocoding does not cost the stop its
    // default trip types. The position is then read back from the row.
    addDefaults();
    showStoredPosition();
}

void StopEditor::cmdGeocode_Click() {
    // A stop without a key has no row to geocode.
    if (m_saving || isNew()) {
        return;
    }
    m_saving = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    trap(m_ctx, trapName("cmdGeocode_Click"), [&] { geocode(); });
    QGuiApplication::restoreOverrideCursor();
    m_saving = false;
}

// Empties the window for another new stop without asking about unsaved input.
void StopEditor::cmdNEW_Click() {
    if (m_saving) {
        return;
    }
    trap(m_ctx, trapName("cmdNEW_Click"), [&] {
        lstSTOP_RIDEKIND->clear();
        txtINT_STOPID->clear();
        for (QLineEdit* box : {txtSTOPID, txtDESCRIPTION, Xpos, YPos, txtSCHOOLNAME}) {
            box->clear();
        }
        m_address->clear();
        m_activity.clear();
        cmbSCHOOL->clearRows();
        cmbSCHOOL->clearText();
        memCOMMENT->clear();
        chkACTIVE->setTickedByCode(true);
        chkRIGHTSIDE->setTickedByCode(false);
        m_copyPosition.reset();
        // The fields are emptied first, then the lists are loaded, then startNew sets the stop
        // type. In another order the type would be set before its list is there to describe it.
        loadLookups();
        startNew();
    });
}

void StopEditor::cmdExit_Click() {
    close();
}

// Escape reaches a dialog through reject, which would normally hide it without a close event.
// Going through close keeps the m_saving check in closeEvent in force.
void StopEditor::reject() {
    close();
}

// The dialog is deleted on close, so closing during a save would destroy it while save or geocode
// is still using its members. The base class handler is not called, so it does not lead back into
// reject.
void StopEditor::closeEvent(QCloseEvent* event) {
    if (m_saving) {
        event->ignore();
        return;
    }
    event->accept();
}

void StopEditor::btnFindAddr_Click() {
    m_address->btnFindAddr_Click();
}

void StopEditor::Clip_Click() {
    m_address->Clip_Click();
}

// Covers Edit and Delete, which need a row to act on. New depends on the stop being saved and is
// switched separately.
void StopEditor::Enable_lstButtons(bool blnEnable) {
    cmdEditStopRidekind->setEnabled(blnEnable);
    cmdDeleteStopRidekind->setEnabled(blnEnable);
}

// Rebuilds the list from the database, so a row selected before is no longer selected by this
// code. An empty result disables Edit and Delete.
void StopEditor::Load_lstSTOP_RIDEKIND(qint64 intStopId) {
    lstSTOP_RIDEKIND->clear();
    // The two keys at the ends are the list's own: the user does not see them.
    lstSTOP_RIDEKIND->setColumns({{QString(), 50, Qt::AlignLeft, true},
                                  {QStringLiteral("Stop ID"), 900},
                                  {QStringLiteral("Trip Type"), 1900},
                                  {QStringLiteral("Run")},
                                  {QStringLiteral("Time")},
                                  {QStringLiteral("Vehicle")},
                                  {QStringLiteral("Students")},
                                  {QStringLiteral("Load Time")},
                                  {QStringLiteral("Sequence on Run")},
                                  {QString(), 0, Qt::AlignLeft, true}});
    ui::ListRows rows;
    // The cells must follow the column order above. Edit and Delete read cell 9, the trip type's
    // key, and Edit also reads cell 2, the trip type, so moving a column means changing those
    // indexes.
    for (const StopTripTypeLine& line : stopTripTypes(m_ctx.connection(Database::Zivavid), intStopId)) {
        rows.push_back({QString::number(line.intStopId), line.stopId, line.ridekind, line.run, line.time,
                        line.vehicle, QString::number(line.students), QString::number(line.loadTime),
                        QString::number(line.runSeq), QString::number(line.id)});
    }
    // Has to be noted before the rows are moved into the list, after which their content can no
    // longer be relied on.
    const bool any = !rows.empty();
    lstSTOP_RIDEKIND->setRows(std::move(rows));
    Enable_lstButtons(any);
}

void StopEditor::cmdNewStopRidekind_Click() {
    trap(m_ctx, trapName("cmdNewStopRidekind_Click"), [&] {
        if (isNew()) {
            return;
        }
        // Key 0 and an empty trip type stand for a row that does not exist yet; the stop's key and
        // number tie it to this stop.
        const runs::StopTripTypeRow fresh{0, m_intStopId, m_savedStopId, QString()};
        runs::runStopTripType(m_ctx, nullptr, fresh, {.showAllowRecalc = true, .recalcButton = false}, this);
        // Reloaded without looking at how the window ended, so the list matches the stored rows
        // either way.
        Load_lstSTOP_RIDEKIND(m_intStopId);
    });
}

void StopEditor::cmdEditStopRidekind_Click() {
    trap(m_ctx, trapName("cmdEditStopRidekind_Click"), [&] {
        const int row = lstSTOP_RIDEKIND->currentRow();
        // A current row can remain without being selected, so both are checked before its cells
        // are read.
        if (row < 0 || lstSTOP_RIDEKIND->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please select a stop trip type to edit."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        const runs::StopTripTypeRow shown{lstSTOP_RIDEKIND->cell(row, 9).trimmed().toLongLong(), m_intStopId,
                                          m_savedStopId, lstSTOP_RIDEKIND->cell(row, 2).trimmed()};
        runs::runStopTripType(m_ctx, nullptr, shown, {.showAllowRecalc = true, .recalcButton = false}, this);
        Load_lstSTOP_RIDEKIND(m_intStopId);
    });
}

void StopEditor::cmdDeleteStopRidekind_Click() {
    trap(m_ctx, trapName("cmdDeleteStopRidekind_Click"), [&] {
        const int row = lstSTOP_RIDEKIND->currentRow();
        if (row < 0 || lstSTOP_RIDEKIND->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please select a stop trip type from the list to delete."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        // The row is addressed by its own key from the hidden last column, not by stop and trip
        // type.
        const TripTypeDelete outcome = deleteStopTripType(
            m_ctx.connection(Database::Zivavid), lstSTOP_RIDEKIND->cell(row, 9).trimmed().toLongLong());
        // A trip type in use is kept and the user is told why. Other results give no message, and
        // the reload below shows what is stored now.
        if (outcome.result == TripTypeDeleteResult::InUse) {
            sys::showMessage(QStringLiteral("The stop's trip type, %1 - %2, can not be deleted.  It either "
                                            "belongs to a run or has students assigned to it.  Please "
                                            "deattach and try again.")
                                 .arg(m_savedStopId, outcome.ridekind),
                             QStringLiteral("Unable to Delete"));
        }
        Load_lstSTOP_RIDEKIND(m_intStopId);
    });
}

}  // namespace zv::places
