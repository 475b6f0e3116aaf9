/*
 * Builds the student update window in code and turns its check boxes and option buttons into
 * requests for the update engine and the report engine. Widgets are found again by object name, so
 * the names given while building are the ones the reading methods ask for. A click handler reads
 * the widgets into plain structs first and then works from those structs inside an error trap, so
 * a failure ends the run but not the window. Progress from the engine comes back as text through a
 * callback and is painted on the status line at once. An update moves from confirmations to
 * finding the update database, running the engine, telling the user about refusals or notices, and
 * finally laying out the ticked reports.
 */
#include "studentimport/update/update_window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/startup.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "reportengine/viewer/report_viewer_window.h"
#include "studentimport/update/update_engine.h"
#include "studentimport/update/update_input.h"

namespace zv::studentimport {

namespace {

// Appended to a handler's name to tell the error trap where a failure arose: "cmdUpdate" becomes
// "cmdUpdate of Module: frmPupilsync.". The leading blank is part of the text, because the
// handlers join the two parts directly.
const QString Module = QStringLiteral(" of Module: frmPupilsync.");

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// each set needs exactly one restore; the destructor gives it also when an exception leaves the
// block or a handler returns early. It must be a named local, since an unnamed temporary would end
// within its own statement.
struct WaitPointer {
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
};

// Qt makes radio buttons with the same parent exclusive among themselves, so the parent passed
// here also decides which group the button belongs to.
QRadioButton* option(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Small explanatory text: it wraps, and its font is nine tenths of the inherited size, so a 10
// point font gives 9 points.
QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

}  // namespace

// The viewer callback is set before the widgets are built, so it is in place by the time a button
// can be clicked.
UpdateWindow::UpdateWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmPupilsync"));
    setWindowTitle(QStringLiteral("Update Students"));
    // runReports hands each finished document to this callable instead of opening the viewer
    // itself. The document arrives by value and is moved on, so the pages are not copied a second
    // time.
    showReport = [this](report::Document pages) {
        report::ReportViewerWindow::open(std::move(pages), m_ctx.paths.progPath);
    };
    buildWindow();
}

// Gives null when no check box has that name. Callers use the result without testing it, so a name
// asked for must be one that buildWindow gives out, letter for letter.
ui::CheckBox* UpdateWindow::box(const QString& name) const {
    return findChild<ui::CheckBox*>(name);
}

// An unknown name counts as not selected, unlike box(), whose callers need the widget to exist. A
// misspelt option name would therefore not crash but silently fall through to the next choice.
bool UpdateWindow::selected(const QString& name) const {
    const auto* b = findChild<QRadioButton*>(name);
    return b != nullptr && b->isChecked();
}

// Called once, from the constructor. Widgets are given a Qt parent, directly or through a layout,
// and are deleted with it, so nothing here is freed by hand. Changing an object name means
// changing it in readOptions, readReportChoices and cmdUpdate_Click too.
void UpdateWindow::buildWindow() {
    auto* column = new QVBoxLayout(this);
    auto* heading = new QWidget(this);
    ui::FormBuilder head(heading);
    head.title(QStringLiteral("TitleBar"), QStringLiteral("Student Update / Import"));
    column->addWidget(heading);

    m_tabs = new ui::Tabs(QStringLiteral("SSTab1"), this);
    column->addWidget(m_tabs, 1);

    // Tab 1: the fields.
    QWidget* fields =
        m_tabs->addPage(QStringLiteral("tabFields"), QStringLiteral("Student Information to Update"));
    auto* fieldsLayout = new QVBoxLayout(fields);
    auto* frame = new QGroupBox(fields);
    frame->setObjectName(QStringLiteral("USER1"));
    auto* grid = new QGridLayout(frame);
    // Makes a named check box in its starting state and leaves placing it to the caller. The
    // starting states are the defaults of an update: a user who touches nothing gets exactly the
    // boxes passed as true.
    auto check = [&](QWidget* parent, const QString& name, const QString& caption, bool ticked) {
        auto* b = new ui::CheckBox(name, caption, parent);
        b->setChecked(ticked);
        return b;
    };
    grid->addWidget(check(frame, "chkUpdNAME", "Student &Name", true), 0, 0);
    grid->addWidget(note(QStringLiteral("(Last, First and Middle if provided)"), frame), 0, 1, 1, 2);
    // The three lists become the three columns of the grid. An ampersand in a caption marks the
    // Alt shortcut letter.
    const struct {
        const char* name;
        const char* caption;
        bool ticked;
    } left[] = {{"chkUpdGRADE", "&Grade*", true},
                {"chkUpdSCHOOL", "&School*", true},
                {"chkUpdPHONE", "&Phone", true},
                {"chkUpdPARENT", "Parent Na&me", true},
                {"chkUpdEMERGCONTACT", "Emergency &Contact", true},
                {"chkUpdEMERGPHONE", "Emergency P&hone", true}},
      middle[] = {{"chkUpdDOB", "&Birthdate", false},
                  {"chkUpdEMAIL", "Student &EMAIL", false},
                  {"chkUpdETHNICITY", "E&thnicity", false},
                  {"chkUpdGENDER", "Gen&der", false}},
      right[] = {{"chkUSER1", "User &1", false},      {"chkUSER2", "User &2", false},
                 {"chkUSER3", "User &3", false},      {"chkUSER4", "User &4", false},
                 {"chkUSER5", "User &5", false},      {"chkUSERDT1", "User Date 1", false},
                 {"chkUSERDT2", "User Date 2", false}};
    // Row 0 holds the name box and its note, so each column starts again at row 1. The left list
    // fills rows 1 to 6, the middle 1 to 4 and the right 1 to 7, which makes row 8 the first free
    // one for the active flag. An eighth entry on the right would land on that row.
    int row = 1;
    for (const auto& c : left) {
        grid->addWidget(check(frame, c.name, c.caption, c.ticked), row++, 0);
    }
    row = 1;
    for (const auto& c : middle) {
        grid->addWidget(check(frame, c.name, c.caption, c.ticked), row++, 1);
    }
    row = 1;
    for (const auto& c : right) {
        grid->addWidget(check(frame, c.name, c.caption, c.ticked), row++, 2);
    }
    grid->addWidget(check(frame, "chkUpdACTIVE", "&Active Flag", true), 8, 0);
    grid->addWidget(
        note(QStringLiteral("(Students are set to Active unless specifically designated as Inactive in "
                            "update file.)"),
             frame),
        8, 1, 1, 2);
    auto* address = new QGroupBox(QStringLiteral(" Address*     "), frame);
    address->setObjectName(QStringLiteral("Frame3"));
    auto* addressLayout = new QHBoxLayout(address);
    auto* addressBox = check(address, "chkUpdDWNLDADDR", "Eligibilit&y", true);
    addressLayout->addWidget(addressBox);
    // A box of its own gives the two address rules a common parent, so they exclude each other and
    // no other option button.
    auto* rules = new QGroupBox(address);
    rules->setObjectName(QStringLiteral("Frame4"));
    auto* rulesLayout = new QHBoxLayout(rules);
    auto* always = option(QStringLiteral("optAlways"), QStringLiteral("Al&ways"), rules);
    auto* ifUnchanged =
        option(QStringLiteral("optIfUnchanged"), QStringLiteral("If Existing is &Unchanged"), rules);
    // The cautious rule is the default, and readOptions also falls back to it when "Always" is not
    // selected.
    ifUnchanged->setChecked(true);
    rulesLayout->addWidget(always);
    rulesLayout->addWidget(ifUnchanged);
    addressLayout->addWidget(rules, 1);
    grid->addWidget(address, 9, 0, 1, 3);
    // The rules only matter while the address is updated, so they follow its box. No first call is
    // needed: the box starts ticked and both buttons start enabled. Greying out does not clear the
    // choice, so it is still there when the box is ticked again.
    connect(addressBox, &ui::CheckBox::clickedOrSet, this, [addressBox, always, ifUnchanged] {
        always->setEnabled(addressBox->isTicked());
        ifUnchanged->setEnabled(addressBox->isTicked());
    });
    fieldsLayout->addWidget(frame);
    auto* protectedNote = new QLabel(
        QStringLiteral(
            "Note:  Student information (including active flag) will not be changed if student is set to "
            "not allow updates."),
        fields);
    protectedNote->setWordWrap(true);
    QFont bold = protectedNote->font();
    bold.setBold(true);
    protectedNote->setFont(bold);
    QPalette darkBlue = protectedNote->palette();
    // Taken from the window's link colour rather than a fixed value, so the note follows the
    // palette in use.
    darkBlue.setColor(QPalette::WindowText, palette().color(QPalette::Link));
    protectedNote->setPalette(darkBlue);
    fieldsLayout->addWidget(protectedNote);
    fieldsLayout->addStretch();

    // Tab 2: the reports.
    QWidget* reportsPage = m_tabs->addPage(QStringLiteral("tabReports"), QStringLiteral("Reports"));
    auto* reportsLayout = new QVBoxLayout(reportsPage);
    auto* frame5 = new QGroupBox(reportsPage);
    frame5->setObjectName(QStringLiteral("Frame5"));
    auto* r = new QGridLayout(frame5);
    auto* mode = new QGroupBox(QStringLiteral("Report On"), frame5);
    mode->setObjectName(QStringLiteral("Frame6"));
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(option(QStringLiteral("optProposed"), QStringLiteral("&Proposed Changes"), mode));
    auto* changed =
        option(QStringLiteral("optChanged"), QStringLiteral("Changes made in last &download"), mode);
    // One of the two modes is chosen from the start, so readReportChoices can treat "not changed"
    // as "proposed".
    changed->setChecked(true);
    modeLayout->addWidget(changed);
    r->addWidget(mode, 0, 0, 1, 2);
    r->addWidget(check(frame5, "chkStuInfoRpt", "&All Changes to Student Information", false), 1, 0);
    r->addWidget(check(frame5, "chkCritStuInfoRpt", "Changes to &Critical Student Information", false), 2, 0);
    r->addWidget(note(QStringLiteral("(grade, school, and/or eligibility address)"), frame5), 3, 0);
    r->addWidget(check(frame5, "chkContactRpt", "Contact In&fo (phone, parent, emergency info)", false), 4,
                 0);
    r->addWidget(check(frame5, "chkEligAddrNotUpdRpt",
                       "Students whose address has c&hanged since last download", false),
                 5, 0);
    r->addWidget(
        note(QStringLiteral("(Eligibility address not updated unless 'Always' is selected)"), frame5), 6, 0);
    r->addWidget(check(frame5, "chkNewStuRpt", "&New Students", false), 7, 0);
    r->addWidget(check(frame5, "chkDelStuRpt", "&Existing Students not in download", false), 8, 0);
    // None of the three options starts selected, and that state means no duplicate report is
    // wanted. The check box below narrows whichever option is chosen and asks for no report by
    // itself.
    auto* dups = new QGroupBox(QStringLiteral("Duplicate Students"), frame5);
    dups->setObjectName(QStringLiteral("Frame10"));
    auto* dupsLayout = new QVBoxLayout(dups);
    dupsLayout->addWidget(
        option(QStringLiteral("optFirstLastAddr1"), QStringLiteral("Same &First, Last and Addr1"), dups));
    dupsLayout->addWidget(
        option(QStringLiteral("optFirstLast"), QStringLiteral("Same First and &Last"), dups));
    dupsLayout->addWidget(option(QStringLiteral("optPhoneDOB"), QStringLiteral("Same Phone and D&OB"), dups));
    dupsLayout->addWidget(
        check(dups, "chkOnlyHandCreatedStus", "Only based on Students who were hand crea&ted", false));
    dupsLayout->addStretch();
    // Spans rows 1 to 8 of the second column, beside the report boxes and their notes, which fill
    // the same rows of the first.
    r->addWidget(dups, 1, 1, 8, 1);
    reportsLayout->addWidget(frame5);
    reportsLayout->addStretch();

    // Tab 3: the utilities.
    QWidget* utilities = m_tabs->addPage(QStringLiteral("tabUtilities"), QStringLiteral("Utilities"));
    auto* u = new QVBoxLayout(utilities);
    u->addWidget(check(utilities, "chkImport", "Add &New Students", true));
    u->addWidget(check(utilities, "chkSPECNEEDS",
                       "Change NO information on Students marked as \"Special Needs\"", false));
    auto* trips = new QGroupBox(
        QStringLiteral("Update Student Trips  (if any critical information* changed)"), utilities);
    trips->setObjectName(QStringLiteral("Frame8"));
    auto* tripsLayout = new QHBoxLayout(trips);
    auto* transit = option(QStringLiteral("optTRANSIT"), QStringLiteral("T&ransit"), trips);
    transit->setChecked(true);
    tripsLayout->addWidget(transit);
    tripsLayout->addWidget(option(QStringLiteral("optSPECNEEDS"), QStringLiteral("&Special Needs"), trips));
    tripsLayout->addWidget(option(QStringLiteral("optBOTH"), QStringLiteral("&Both"), trips));
    tripsLayout->addStretch();
    u->addWidget(trips);
    auto* inactive = new QGroupBox(QStringLiteral("Manage Inactive Students"), utilities);
    inactive->setObjectName(QStringLiteral("Frame7"));
    auto* inactiveLayout = new QVBoxLayout(inactive);
    // Holds the two option buttons apart from the check boxes that follow. Neither starts
    // selected, which readOptions reads as InactiveRule::None.
    auto* frame9 = new QGroupBox(inactive);
    frame9->setObjectName(QStringLiteral("Frame9"));
    auto* frame9Layout = new QVBoxLayout(frame9);
    frame9Layout->addWidget(
        option(QStringLiteral("optSetALLInactive"),
               QStringLiteral("Set &All Students to Inactive (run before other info is updated)"), frame9));
    frame9Layout->addWidget(option(QStringLiteral("optSetInactive"),
                                   QStringLiteral("Set Students Not in &Download to Inactive"), frame9));
    inactiveLayout->addWidget(frame9);
    inactiveLayout->addWidget(
        check(inactive, "chkRemoveStop", "Remove Inactive Students from Sto&ps", false));
    inactiveLayout->addWidget(check(inactive, "chkDelInactive", "Delete &Inactive Students", false));
    // Kept as a member because cmdUpdate_Click switches it off during an update.
    m_delete = new QPushButton(QStringLiteral("Delete Inactive Stud&ents"), inactive);
    m_delete->setObjectName(QStringLiteral("cmdDelInactiveStus"));
    auto* deleteRow = new QHBoxLayout;
    deleteRow->addWidget(m_delete);
    deleteRow->addStretch();
    inactiveLayout->addLayout(deleteRow);
    u->addWidget(inactive);
    u->addStretch();

    m_status = new ui::StatusLine(QStringLiteral("Status"), this);
    // Without this the label would not paint the Window colour that say() puts in its palette.
    m_status->setAutoFillBackground(true);
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    ui::ButtonRow* buttons = new ui::ButtonRow(this);
    QPushButton* convert =
        buttons->add(QStringLiteral("cmdConvert"), QStringLiteral("&Configure Input File"));
    QPushButton* update = buttons->add(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    QPushButton* report = buttons->add(QStringLiteral("cmdReport"), QStringLiteral("&Report"));
    buttons->addStretch();
    QPushButton* exit = buttons->add(QStringLiteral("cmdEXIT"), QStringLiteral("E&xit"));
    column->addWidget(buttons);

    connect(convert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
    connect(update, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(report, &QPushButton::clicked, this, [this] { cmdReport_Click(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { cmdDelInactiveStus_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { cmdEXIT_Click(); });
    m_tabs->showTab(0);
    // At 15 twips to the pixel (96 dpi) this comes to 755 by 578 pixels.
    resize(ui::twipsToPixels(11325), ui::twipsToPixels(8670));
}

// Shows a step on the status line. An invalid colour stands for "none given" and becomes the
// system's inactive border colour; the text colour is then picked to be readable on whichever
// background results.
void UpdateWindow::say(const QString& text, const QColor& background) {
    const QColor back = background.isValid() ? background : ui::colourFromValue(ui::SystemInactiveBorder);
    QPalette p = m_status->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, ui::readableTextOn(back));
    m_status->setPalette(p);
    m_status->showText(text);
    m_status->repaint();  // the run holds the window: each step is seen as it starts
}

// Counterpart of say() for finished steps: the colours come from the shared "done" style. It
// repaints at once for the same reason.
void UpdateWindow::sayDone(const QString& text) {
    ui::paintDone(*m_status);
    m_status->showText(text);
    m_status->repaint();
}

// Handed to the engine as its progress callback. The step is recognised by comparing its text with
// the named constants, so the engine must report those very constants; any other text is shown in
// the done style.
void UpdateWindow::sayProgress(const QString& text) {
    // The input steps link on yellow; from the conversion table on, the run shows as done steps.
    if (text == OpeningRoutingText) {
        say(text);
    } else if (text == LinkingUpdateFileText || text == LinkingSchoolXrefText) {
        say(text, Qt::yellow);
    } else {
        sayDone(text);
    }
}

// Takes a snapshot of the update settings. The engine works from this struct and not from the
// widgets, so what was confirmed is what runs.
UpdateOptions UpdateWindow::readOptions() const {
    UpdateOptions o;
    FieldSwitches& f = o.fields;
    auto ticked = [this](const char* name) { return box(QString::fromLatin1(name))->isTicked(); };
    f.name = ticked("chkUpdNAME");
    f.grade = ticked("chkUpdGRADE");
    f.school = ticked("chkUpdSCHOOL");
    f.phone = ticked("chkUpdPHONE");
    f.parent = ticked("chkUpdPARENT");
    f.emergContact = ticked("chkUpdEMERGCONTACT");
    f.emergPhone = ticked("chkUpdEMERGPHONE");
    f.birthdate = ticked("chkUpdDOB");
    f.email = ticked("chkUpdEMAIL");
    f.ethnicity = ticked("chkUpdETHNICITY");
    f.gender = ticked("chkUpdGENDER");
    f.active = ticked("chkUpdACTIVE");
    for (int i = 0; i < 5; ++i) {
        // The array counts from 0 and the boxes from 1: user[0] comes from chkUSER1 and user[4]
        // from chkUSER5.
        f.user[i] = box(QStringLiteral("chkUSER%1").arg(i + 1))->isTicked();
    }
    f.userDate1 = ticked("chkUSERDT1");
    f.userDate2 = ticked("chkUSERDT2");
    o.updateAddress = ticked("chkUpdDWNLDADDR");
    // Read even when the address box is not ticked; updateAddress carries whether the address is
    // to be updated at all.
    o.addressRule = selected(QStringLiteral("optAlways")) ? AddressRule::Always : AddressRule::IfUnchanged;
    o.addNewStudents = ticked("chkImport");
    o.protectSpecialNeeds = ticked("chkSPECNEEDS");
    // Tested from the widest choice down, with Transit as the fallback when neither of the others
    // is selected.
    o.trips = selected(QStringLiteral("optBOTH"))        ? TripRebuild::Both
              : selected(QStringLiteral("optSPECNEEDS")) ? TripRebuild::SpecialNeeds
                                                         : TripRebuild::Transit;
    // With neither button selected the result is None, the state the window opens in.
    o.inactive = selected(QStringLiteral("optSetALLInactive")) ? InactiveRule::SetAllInactive
                 : selected(QStringLiteral("optSetInactive"))  ? InactiveRule::SetMissingInactive
                                                               : InactiveRule::None;
    o.removeStops = ticked("chkRemoveStop");
    o.deleteInactive = ticked("chkDelInactive");
    return o;
}

// Collects what the Report button should lay out, in the order the reports will open. The result
// is empty when nothing is ticked and no duplicate option is selected.
std::vector<ReportChoice> UpdateWindow::readReportChoices() const {
    const ReportMode mode =
        selected(QStringLiteral("optChanged")) ? ReportMode::Changed : ReportMode::Proposed;
    std::vector<ReportChoice> choices;
    // The order here is the order of the reports, not that of the boxes on the page: new students
    // come before changed addresses.
    const struct {
        const char* box;
        UpdateReportKind kind;
    } catalogue[] = {{"chkStuInfoRpt", UpdateReportKind::StudentInfo},
                     {"chkCritStuInfoRpt", UpdateReportKind::CriticalInfo},
                     {"chkContactRpt", UpdateReportKind::ContactInfo},
                     {"chkNewStuRpt", UpdateReportKind::NewStudents},
                     {"chkEligAddrNotUpdRpt", UpdateReportKind::AddressChanged},
                     {"chkDelStuRpt", UpdateReportKind::Missing}};
    for (const auto& c : catalogue) {
        if (box(QString::fromLatin1(c.box))->isTicked()) {
            // The two members left out keep their defaults from ReportChoice, which matter only to
            // the duplicate report.
            choices.push_back({c.kind, mode});
        }
    }
    // Stays empty when none of the three options is selected, so that "no duplicate report"
    // differs from every real kind.
    std::optional<DuplicateKind> dup;
    if (selected(QStringLiteral("optFirstLastAddr1"))) {
        dup = DuplicateKind::FirstLastAddr1;
    } else if (selected(QStringLiteral("optFirstLast"))) {
        dup = DuplicateKind::FirstLast;
    } else if (selected(QStringLiteral("optPhoneDOB"))) {
        dup = DuplicateKind::PhoneDOB;
    }
    // Comes last, after the ticked reports. With "Same Phone and DOB" selected and the
    // hand-created box ticked, the entry is Duplicates, the current mode, PhoneDOB, true.
    if (dup) {
        choices.push_back({UpdateReportKind::Duplicates, mode, *dup,
                           box(QStringLiteral("chkOnlyHandCreatedStus"))->isTicked()});
    }
    return choices;
}

void UpdateWindow::cmdConvert_Click() {
    trapAndContinue(m_ctx, QStringLiteral("cmdConvert_Click") + Module, [this] {
        // Looked up before starting, so that a missing converter gives a message naming the folder
        // searched. The error is thrown inside the trap and so does not leave the handler.
        if (sys::findProgram(QStringLiteral("Feedmorph"), m_ctx.paths.progPath).isEmpty()) {
            throw Error(ErrFileNotFound,
                        QStringLiteral("File not found: the converter Feedmorph is not in %1 nor "
                                       "beside this program.")
                            .arg(m_ctx.paths.progPath));
        }
        startSuiteProgram(m_ctx, QStringLiteral("Feedmorph"), {});  // not waited for
    });
}

// Lays out and shows the reports one after another. Each is shown before the next is begun, so if
// one throws, the earlier ones are already open and the later ones are skipped. Errors go to the
// caller, which has to run this inside a trap.
void UpdateWindow::runReports(const std::vector<ReportChoice>& choices) {
    // Fetched once for the whole run, also when the list is empty; the time, by contrast, is taken
    // anew for each report.
    const QString district = lookups::GetDistrictName(m_ctx);
    for (const ReportChoice& choice : choices) {
        showReport(runUpdateReport(m_ctx.connection(Database::Zivavid).path(),
                                   m_ctx.connection(Database::Zivavid), choice, district, sys::now()));
    }
}

// Runs the whole update. Everything up to the engine call can end the run without a change, and
// everything after it deals with an outcome that is already settled.
void UpdateWindow::cmdUpdate_Click() {
    const UpdateOptions options = readOptions();
    // Asks the questions that the chosen options call for, one at a time. The first answer other
    // than Yes ends the run, and the remaining questions are not asked.
    for (const Confirmation& c : updateConfirmations(options)) {
        if (sys::showMessage(c.text, c.title, sys::Buttons::YesNo,
                             c.critical ? sys::Icon::Critical : sys::Icon::Information) != sys::Answer::Yes) {
            return;
        }
    }
    // Tested before anything changes: without it the run ends here, every table as it was.
    const auto database = findUpdateDatabase(m_ctx.paths.progPath);
    if (!database) {
        sys::showMessage(MissingUpdateDatabaseText, MissingUpdateDatabaseTitle, sys::Buttons::Ok,
                         sys::Icon::Information);
        return;
    }
    // Keeps the separate deletion from being started while the update runs. It is switched on
    // again before the outcome is examined, so none of the early returns below can leave it off.
    m_delete->setEnabled(false);
    // Both are declared outside the trapped block because they are needed after it, once the wait
    // cursor is gone and message boxes can be shown with the normal pointer.
    UpdateOutcome outcome;
    std::optional<QString> refusal;
    const bool done = trapAndContinue(m_ctx, QStringLiteral("cmdUpdate") + Module, [&] {
        WaitPointer wait;
        // The inner catch stops a refused download before it reaches the trap. The block then ends
        // normally and done alone would look like success, which is why refusal is tested first
        // below.
        try {
            outcome = runStudentUpdate(m_ctx.connection(Database::Zivavid), *database, options, sys::now(),
                                       [this](const QString& text) { sayProgress(text); });
        } catch (const DownloadRefused& e) {
            refusal = e.description();  // no fault of the program: told, not logged
        }
    });
    m_delete->setEnabled(true);
    if (refusal) {
        sys::showMessage(*refusal, DownloadRefusedTitle, sys::Buttons::Ok, sys::Icon::Critical);
        m_status->flash(QStringLiteral("The student update was not made: every table is as it was."), 10);
        return;
    }
    // Any other failure has already gone through the trap, so only the status line is left to set
    // here.
    if (!done) {
        m_status->flash(QStringLiteral("The student update was not made: every table is as it was."), 10);
        return;
    }
    // The boxes of the rows left out, now that no transaction holds the files.
    for (const UpdateNotice& n : outcome.notices) {
        sys::showMessage(n.text, n.title, sys::Buttons::Ok, sys::Icon::Critical);
    }
    // The count is greater than zero only if the engine reported something kept, so an ordinary
    // run passes without this box.
    if (outcome.keptFromEmpty > 0) {
        sys::showMessage(keptText(outcome.keptFromEmpty), QStringLiteral("Update Students"), sys::Buttons::Ok,
                         sys::Icon::Information);
    }
    sayDone(QStringLiteral("Running Reports..."));
    std::vector<ReportChoice> choices;
    // The same boxes as on the Reports page, but always in Changed mode, whatever "Report On"
    // says: the update has just been made, so there is nothing left to propose. The duplicate
    // options are not consulted here.
    const struct {
        const char* box;
        UpdateReportKind kind;
    } after[] = {{"chkStuInfoRpt", UpdateReportKind::StudentInfo},
                 {"chkCritStuInfoRpt", UpdateReportKind::CriticalInfo},
                 {"chkContactRpt", UpdateReportKind::ContactInfo},
                 {"chkNewStuRpt", UpdateReportKind::NewStudents},
                 {"chkEligAddrNotUpdRpt", UpdateReportKind::AddressChanged},
                 {"chkDelStuRpt", UpdateReportKind::Missing}};
    for (const auto& a : after) {
        if (box(QString::fromLatin1(a.box))->isTicked()) {
            choices.push_back({a.kind, ReportMode::Changed});
        }
    }
    // Trapped apart from the update, and the result is not used: a report that fails does not undo
    // the update, and the closing message still appears.
    trapAndContinue(m_ctx, QStringLiteral("cmdUpdate") + Module, [&] {
        WaitPointer wait;
        runReports(choices);
    });
    sayDone(QStringLiteral("Student Update is complete."));
    m_status->flash(m_status->text(), 10);
}

// Lays out the chosen reports without running an update. The choices are read first; in proposed
// mode the download has to be prepared before any report is laid out, since those reports compare
// it with the current students.
void UpdateWindow::cmdReport_Click() {
    const std::vector<ReportChoice> choices = readReportChoices();
    say(QStringLiteral("Running Reports..."));
    trapAndContinue(m_ctx, QStringLiteral("cmdReport") + Module, [&] {
        WaitPointer wait;
        // Skipped for "changes made", which reads what the last update left behind and needs no
        // update database.
        if (selected(QStringLiteral("optProposed"))) {
            const auto database = findUpdateDatabase(m_ctx.paths.progPath);
            if (!database) {
                sys::showMessage(MissingUpdateDatabaseText, MissingUpdateDatabaseTitle, sys::Buttons::Ok,
                                 sys::Icon::Information);
                // Leaves only the trapped block: no report is laid out, and the handler goes on to
                // its last line.
                return;
            }
            prepareProposedDownload(m_ctx.connection(Database::Zivavid), *database,
                                    [this](const QString& text) { sayProgress(text); });
        }
        runReports(choices);
    });
    m_status->flash(m_status->text(), 10);
}

// Uses trap rather than trapAndContinue, since the window is not meant to go on after this.
void UpdateWindow::cmdEXIT_Click() {
    // The program ends here, connections closed, even while report previews are still open.
    trap(m_ctx, QStringLiteral("cmdExit_Click") + Module, [this] {
        close();
        ShutDown(m_ctx, 0);
    });
}

// Deletes inactive students at once, without an update and whatever the update's own "Delete
// Inactive Students" box says.
void UpdateWindow::cmdDelInactiveStus_Click() {
    // Filled inside the trapped block and read after it; the early return below makes sure that a
    // 0 from a failed run is never reported as a result.
    int deleted = 0;
    const bool done = trapAndContinue(m_ctx, QStringLiteral("cmdDelInactiveStus_Click") + Module, [&] {
        // Ends with the block, so the normal pointer is back before the message box opens.
        WaitPointer wait;
        say(QStringLiteral("Removing inactive students and related records..."));
        // The button asks nothing and protects nobody: the special-needs box is the update's.
        deleted = deleteInactiveStudents(m_ctx.connection(Database::Zivavid), false);
    });
    if (!done) {
        return;
    }
    say(deletedStudentsText(deleted));
    sys::showMessage(
        QStringLiteral("Inactive Students have been deleted, please run 'Recalc Passenger Counts' from the "
                       "main menu under 'Maintain'."),
        QStringLiteral("Inactive Students Deleted"), sys::Buttons::Ok, sys::Icon::Information);
    // Passes the line's own text back to it, so the count of deleted students stays the message
    // that is flashed.
    m_status->flash(m_status->text(), 10);
}

}  // namespace zv::studentimport
