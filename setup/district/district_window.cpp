/*
 * Lays out a five-tab settings form in code, fills it from the single DISTRICT row and gathers it
 * back into column values when OK is pressed. The pair tables at the top drive both directions:
 * each entry ties a column to the object name of a control, and fill() and valuesToSave() walk the
 * same tables. Controls are not kept as members but looked up by name, so build() has to run
 * before anything else. Form_Load() then puts in starting values, which fill() overwrites when a
 * row is stored. m_done is shared by OK, Exit and closeEvent(), so that closing after a button
 * does not report a second result.
 */
#include "setup/district/district_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/find.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/tabs.h"
#include "platform/ui/window_frame.h"
#include "setup/district/district_rules.h"

namespace zv::setup {

namespace {

// Sizes below are written in twips and divided by this in whole numbers, dropping the remainder:
// 855 gives 57 pixels, 700 gives 46.
constexpr int TwipsPerPixel = 15;
// Applied in fill(), not in build(), so on a new row the two boxes keep the empty mask they were
// made with.
const QString PhoneMask = QStringLiteral("(###) ###-####");

// Text columns and their boxes, stored trimmed, a blank box as the empty text.
const std::vector<std::pair<const char*, const char*>>& textColumns() {
    // Built on the first call and shared afterwards. The first name has to be in capitals, because
    // fill() looks it up in a map keyed that way; the second has to equal the object name given in
    // build(), which the compiler cannot check.
    static const std::vector<std::pair<const char*, const char*>> columns = {
        {"DISTNAME", "DistName"},    {"ADDR1", "Addr1"},
        {"ADDR2", "Addr2"},          {"CITY", "City"},
        {"STATE", "State"},          {"ZIP", "Zip"},
        {"EMAIL", "EMail"},          {"WEBTITLE", "txtWEBTITLE"},
        {"WEBLINK1", "txtWEBLINK1"}, {"WEBLINKURL1", "txtWEBLINKURL1"},
        {"WEBLINK2", "txtWEBLINK2"}, {"WEBLINKURL2", "txtWEBLINKURL2"},
    };
    return columns;
}
// Kept apart from the text columns because these controls are QPlainTextEdit, which needs a
// different type in get(). build() also creates the boxes from this table, so an added entry gets
// its box, its loading and its saving together, but the table in the database still needs the
// column.
const std::vector<std::pair<const char*, const char*>>& commentColumns() {
    static const std::vector<std::pair<const char*, const char*>> columns = {
        {"WEBCOMMENT1", "txtWEBCOMMENT1"}, {"WEBCOMMENT2", "txtWEBCOMMENT2"}};
    return columns;
}
// Separate from the plain text columns since fill() has to set a mask on these boxes before it
// sets their text.
const std::vector<std::pair<const char*, const char*>>& maskedColumns() {
    static const std::vector<std::pair<const char*, const char*>> columns = {{"PHONE", "Phone"},
                                                                             {"FAX", "Fax"}};
    return columns;
}
// Yes/No columns; the check box carries the column's name.
const std::vector<std::pair<const char*, const char*>>& flagColumns() {
    // WEBSHOWSTOPS is the one entry whose box name differs from the column. Form_Load() walks this
    // table too, so a column added here starts out ticked on a new row unless it is excepted
    // there.
    static const std::vector<std::pair<const char*, const char*>> columns = {
        {"CHECKRUNNUMPASS", "CHECKRUNNUMPASS"},     {"CHECKRUNRIDETIME", "CHECKRUNRIDETIME"},
        {"CHECKRUNLATEBELL", "CHECKRUNLATEBELL"},   {"CHECKRUNEARLYBELL", "CHECKRUNEARLYBELL"},
        {"CHECKRUNSPECIAL", "CHECKRUNSPECIAL"},     {"CHECKRUNRIGHT", "CHECKRUNRIGHT"},
        {"CHECKTOOEARLY", "CHECKTOOEARLY"},         {"CHECKSTOPOVERLAP", "CHECKSTOPOVERLAP"},
        {"CHECKROUTEOVERLAP", "CHECKROUTEOVERLAP"}, {"SCHOOLINSTOPASSIGN", "SCHOOLINSTOPASSIGN"},
        {"WEBSHOWSTOPS", "chkWEBSHOWSTOPS"},
    };
    return columns;
}
// A number column, the box that shows it and how the box is read back.
struct NumberColumn {
    const char* column;
    const char* box;
    // Handed to numberFromBox() on saving. It is false for WEBSTOPDIST alone, whose starting value
    // of 0.003 would not survive as a whole number.
    bool whole;
};
// LOAD_TIME is left out because it has rules of its own: a null shows as 1, and a 0 is not saved.
// RUNREFRESHTIME and the three MATCHPREF columns are listed so that they are saved from here, but
// fill() sets their boxes a second time to give nulls a default.
const std::vector<NumberColumn>& numberColumns() {
    static const std::vector<NumberColumn> columns = {
        {"MAXRIDETIME", "MAXRIDETIME", true},
        {"RUNREFRESHTIME", "RUNREFRESHTIME", true},
        {"BACK_TO_GARAGE_GAP", "txtBACK_TO_GARAGE_GAP", true},
        {"WEBSTOPDIST", "txtWEBSTOPDIST", false},
        {"MATCHPREF_SPELLWEIGHT", "MATCHPREF_SPELLWEIGHT", true},
        {"MATCHPREF_MINMATCHSCORE", "MATCHPREF_MINMATCHSCORE", true},
        {"MATCHPREF_MINCANDSCORE", "MATCHPREF_MINCANDSCORE", true},
    };
    return columns;
}
// One score, shown both as a box and as a slider. The box name doubles as the column name: fill()
// passes it straight to the column lookup, so the two cannot be renamed separately. nullShows is
// the number displayed when the stored value is null.
struct Score {
    const char* box;
    const char* slider;
    int nullShows;
};
// The order counts, because build() takes the label for each score from a list with the same
// index.
const std::vector<Score>& scores() {
    static const std::vector<Score> all = {
        {"MATCHPREF_SPELLWEIGHT", "Spell_Slider1", DefaultSpellWeight},
        {"MATCHPREF_MINMATCHSCORE", "MinMatch_Slider1", DefaultMinMatchScore},
        {"MATCHPREF_MINCANDSCORE", "MinScore_Slider1", DefaultMinCandidateScore}};
    return all;
}
// Order matters here as well: build() pairs each entry with a label by position. The boxes get
// their names from this table, so their uneven spelling is harmless as long as lookups also go
// through it.
const std::vector<std::pair<const char*, const char*>>& captionColumns() {
    static const std::vector<std::pair<const char*, const char*>> columns = {
        {"USERCAPT1", "txtUSER1Cap"},     {"USERCAPT2", "txtUser2Cap"}, {"USERCAPT3", "txtUSER3Cap"},
        {"USERCAPT4", "txtUSER4Cap"},     {"USERCAPT5", "txtUSER5Cap"}, {"USERDTCAPT1", "txtUSERDT1Cap"},
        {"USERDTCAPT2", "txtUSERDT2Cap"},
    };
    return columns;
}

// Without word wrap a QLabel asks for the width of its whole text, and the long explanations on
// the Defaults tab would stretch the window.
QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A QButtonGroup is exclusive by default, so checking one button clears the other. That is why the
// loading code just checks the wanted button and has no need to uncheck its partner. The group
// does not own the button; the parent widget does.
QRadioButton* option(const char* name, const QString& caption, QWidget* parent, QButtonGroup* group) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    group->addButton(b);
    return b;
}

// The default width comes to 57 pixels. No parent is passed, as the box gets one from the layout
// it is placed in.
QLineEdit* smallBox(const char* name, int widthTwips = 855) {
    QLineEdit* box = ui::textBox(QLatin1String(name));
    box->setFixedWidth(widthTwips / TwipsPerPixel);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// A label, a box and a unit on one line.
QHBoxLayout* unitLine(QWidget* parent, QLabel* label, QWidget* box, const QString& unit) {
    // The layout is made without a parent, so the caller has to hand it to addLayout(), which
    // takes ownership. The label has the stretch, which keeps box and unit together at the right
    // edge.
    auto* line = new QHBoxLayout;
    label->setBuddy(box);
    line->addWidget(label, 1);
    line->addWidget(box);
    line->addWidget(new QLabel(unit, parent));
    return line;
}

}  // namespace

// The context is kept as a reference and has to outlive the window, since the button handlers
// still use its connections.
DistrictWindow::DistrictWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("District"));
    setWindowTitle(QStringLiteral("Dedadadav (Q.O.R.) Organization Zivavid Options"));
    // The order is fixed: Form_Load() finds by name the controls that build() creates.
    build();
    Form_Load();
}

// T has to be the class the control was created as in build(). Being const, it also serves
// valuesToSave(), yet hands out a pointer through which the control can be changed.
template <class T>
T* DistrictWindow::get(const char* name) const {
    return ui::find<T>(this, QLatin1String(name));
}

// Creates the controls and their connections but loads no data. Each tab sits in its own block so
// that names such as page, left and columns can be reused. Renaming a control here means changing
// its entry in the tables above or the get() calls below.
void DistrictWindow::build() {
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Organization Zivavid Options"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    ui::styleHeading(heading);
    outer->addWidget(heading);
    auto* tabs = new ui::Tabs(QStringLiteral("sstab1"), this);
    outer->addWidget(tabs, 1);

    // General.
    {
        QWidget* page = tabs->addPage(QStringLiteral("General"), QStringLiteral("General"));
        auto* line = new QHBoxLayout(page);
        auto* left = new QWidget(page);
        line->addWidget(left, 3);
        ui::FormBuilder form(left);
        form.text(QStringLiteral("DistName"), QStringLiteral("Organization Name:"));
        form.text(QStringLiteral("Addr1"), QStringLiteral("Address:"));
        form.field(QString(), ui::textBox(QStringLiteral("Addr2")));
        QLineEdit* city = ui::textBox(QStringLiteral("City"), 15);
        QLineEdit* state = ui::textBox(QStringLiteral("State"), 2);
        state->setFixedWidth(600 / TwipsPerPixel);
        QLineEdit* zip = ui::textBox(QStringLiteral("Zip"));
        zip->setFixedWidth(1500 / TwipsPerPixel);
        form.row(QStringLiteral("City / State / Zip:"), {city, state, zip});
        // Free text until a stored row is loaded, which gives both boxes the phone pattern.
        form.masked(QStringLiteral("Phone"), QStringLiteral("Phone:"), QString());
        form.masked(QStringLiteral("Fax"), QStringLiteral("Fax:"), QString());
        form.text(QStringLiteral("EMail"), QStringLiteral("Email Address:"));
        // rowCount() is the index just past the last row, so an empty row takes up the spare
        // height and the fields stay together at the top.
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
        auto* logoFrame = new QGroupBox(QStringLiteral("Organization Logo"), page);
        auto* logoLayout = new QVBoxLayout(logoFrame);
        auto* logo = new QLabel(logoFrame);
        logo->setObjectName(QStringLiteral("Logo"));
        logo->setMinimumSize(2000 / TwipsPerPixel, 2000 / TwipsPerPixel);
        logo->setFrameShape(QFrame::StyledPanel);
        logoLayout->addWidget(logo);
        logoLayout->addStretch(1);
        line->addWidget(logoFrame, 1, Qt::AlignTop);
    }

    // Run/Route Validation.
    {
        QWidget* page = tabs->addPage(QStringLiteral("Validation"), QStringLiteral("Run/Route Validation"));
        auto* column = new QVBoxLayout(page);
        // The name passed in becomes the object name, which is how flagColumns() reaches the box
        // later.
        const auto check = [&](const char* name, const QString& caption) {
            auto* box = new ui::CheckBox(QLatin1String(name), caption, page);
            return box;
        };
        column->addWidget(
            check("CHECKRUNNUMPASS",
                  QStringLiteral("Check to see if number of passengers on run exceeds vehicle's capacity")));
        auto* rideLine = new QHBoxLayout;
        rideLine->addWidget(
            check("CHECKRUNRIDETIME", QStringLiteral("Check to see if run is longer than max ride time")));
        rideLine->addSpacing(12);
        auto* rideLabel = new QLabel(QStringLiteral("Max Ride Time:"), page);
        QLineEdit* ride = smallBox("MAXRIDETIME");
        rideLabel->setBuddy(ride);
        rideLine->addWidget(rideLabel);
        rideLine->addWidget(ride);
        rideLine->addWidget(new QLabel(QStringLiteral("Minutes"), page));
        rideLine->addStretch(1);
        column->addLayout(rideLine);
        column->addWidget(
            check("CHECKRUNLATEBELL", QStringLiteral("Check to see if run arrives after bell time")));
        column->addWidget(
            check("CHECKRUNEARLYBELL", QStringLiteral("Check to see if run Leaves before bell time")));
        column->addWidget(
            check("CHECKRUNSPECIAL",
                  QStringLiteral("Check to see if a run's special needs exceeds vehicle's special needs")));
        column->addWidget(
            check("CHECKRUNRIGHT", QStringLiteral("Check to see if stops on run marked as 'right side "
                                                  "only' are picked up on right side")));
        auto* earlyLine = new QHBoxLayout;
        earlyLine->addWidget(
            check("CHECKTOOEARLY", QStringLiteral("Check to see if run starts too early in day")));
        earlyLine->addSpacing(12);
        // This box can be empty, hold a time, or hold text that yields no time. Saving treats the
        // three differently, so isEmpty() and time() are tested separately further down.
        auto* early = new ui::TimeEdit(QStringLiteral("EARLYLIMIT"), page);
        earlyLine->addWidget(early);
        earlyLine->addStretch(1);
        column->addLayout(earlyLine);
        column->addWidget(
            check("CHECKSTOPOVERLAP",
                  QStringLiteral("Check to see if stops on a run have overlapping arrival times")));
        column->addWidget(check("CHECKROUTEOVERLAP",
                                QStringLiteral("Check to see if runs on a route have conflicting times")));
        column->addStretch(1);
    }

    // Defaults/Process Opts.
    {
        QWidget* page = tabs->addPage(QStringLiteral("Defaults"), QStringLiteral("Defaults/Process Opts"));
        auto* columns = new QHBoxLayout(page);
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);

        auto* defaults = new QGroupBox(QStringLiteral("Defaults"), page);
        auto* defaultsLayout = new QVBoxLayout(defaults);
        defaultsLayout->addLayout(unitLine(defaults,
                                           new QLabel(QStringLiteral("Default Load Time:"), defaults),
                                           smallBox("LOAD_TIME"), QStringLiteral("Minutes")));
        auto* fleetLine = new QHBoxLayout;
        auto* fleetLabel = new QLabel(QStringLiteral("Default Vehicle Type On Run:"), defaults);
        // Made without rows here; Build_DropDowns() supplies the columns and the list.
        auto* fleet = new ui::MultiColumnCombo(QStringLiteral("cmbFLEETKIND"), defaults);
        fleet->setMinimumWidth(1600 / TwipsPerPixel);
        fleetLabel->setBuddy(fleet);
        fleetLine->addWidget(fleetLabel, 1);
        fleetLine->addWidget(fleet);
        defaultsLayout->addLayout(fleetLine);
        left->addWidget(defaults);

        auto* processing = new QGroupBox(QStringLiteral("Processing Parameters"), page);
        auto* processingLayout = new QVBoxLayout(processing);
        processingLayout->addLayout(unitLine(
            processing, wrapped(QStringLiteral("Run Waiting for Map Results Refresh Rate:"), processing),
            smallBox("RUNREFRESHTIME"), QStringLiteral("Seconds")));
        auto* prompt = new QGroupBox(QStringLiteral("Prompt user before going to map"), processing);
        auto* promptLayout = new QVBoxLayout(prompt);
        promptLayout->addWidget(wrapped(
            QStringLiteral(
                "When critical information has changed and student/stop needs to be regeocoded or "
                "eligibility needs to be rechecked, should system prompt user or automatically bring up "
                "map?"),
            prompt));
        // Each question has its own group, so an answer to this one leaves the path and theme
        // choices alone.
        auto* promptGroup = new QButtonGroup(prompt);
        auto* promptLine = new QHBoxLayout;
        promptLine->addWidget(option("optMAP_ALWAYS", QStringLiteral("Always"), prompt, promptGroup));
        promptLine->addWidget(option("optMAP_PROMPT", QStringLiteral("Prompt User"), prompt, promptGroup));
        promptLine->addStretch(1);
        promptLayout->addLayout(promptLine);
        processingLayout->addWidget(prompt);
        processingLayout->addLayout(unitLine(
            processing,
            wrapped(QStringLiteral(
                        "Time between two runs in a route where Q.O.R. should assume that the bus will "
                        "return back to the garage rather than perform the two runs in sequence:"),
                    processing),
            smallBox("txtBACK_TO_GARAGE_GAP"), QStringLiteral("Minutes")));
        auto* assignLine = new QHBoxLayout;
        // The caption is empty because the long text goes into a wrapped label beside the box.
        auto* assign = new ui::CheckBox(QStringLiteral("SCHOOLINSTOPASSIGN"), QString(), processing);
        auto* assignLabel =
            wrapped(QStringLiteral("Include the School in the subselection of available stops for "
                                   "a student during autoassign.  If the stops have not been "
                                   "assigned to schools, set this to \"No\"."),
                    processing);
        assignLabel->setBuddy(assign);
        assignLine->addWidget(assign, 0, Qt::AlignTop);
        assignLine->addWidget(assignLabel, 1);
        processingLayout->addLayout(assignLine);
        left->addWidget(processing);
        left->addStretch(1);

        auto* path = new QGroupBox(QStringLiteral("Bus Run Driving Path Calculation"), page);
        auto* pathLayout = new QVBoxLayout(path);
        pathLayout->addWidget(wrapped(
            QStringLiteral("When finding the best driving path for a bus run the software should use:"),
            path));
        auto* pathGroup = new QButtonGroup(path);
        pathLayout->addWidget(
            option("Shortest_Time", QStringLiteral("Shortest Drive Time"), path, pathGroup));
        pathLayout->addWidget(
            option("Shortest_Distance", QStringLiteral("Shortest Drive Distance"), path, pathGroup));
        right->addWidget(path);

        auto* geocode = new QGroupBox(QStringLiteral("Geocode Options"), page);
        auto* geocodeLayout = new QVBoxLayout(geocode);
        auto* theme = new QGroupBox(QStringLiteral("Geocode Theme"), geocode);
        auto* themeLayout = new QVBoxLayout(theme);
        themeLayout->addWidget(
            wrapped(QStringLiteral("When Geocoding use this theme as Geocode Source:"), theme));
        auto* themeGroup = new QButtonGroup(theme);
        auto* themeLine = new QHBoxLayout;
        themeLine->addWidget(option("Streets", QStringLiteral("Streets"), theme, themeGroup));
        themeLine->addWidget(option("Parcels", QStringLiteral("Parcels"), theme, themeGroup));
        themeLine->addStretch(1);
        themeLayout->addLayout(themeLine);
        geocodeLayout->addWidget(theme);
        // Has to keep the order and length of scores(), since the loop below picks labels by
        // index.
        const QStringList scoreLabels = {QStringLiteral("Spelling Sensativity:"),
                                         QStringLiteral("Minimum Match Score:"),
                                         QStringLiteral("Minimum Score to be considered a Match:")};
        for (size_t i = 0; i < scores().size(); ++i) {
            const Score& s = scores()[i];
            QLineEdit* box = smallBox(s.box, 700);
            geocodeLayout->addLayout(
                unitLine(geocode, new QLabel(scoreLabels.at(static_cast<int>(i)), geocode), box, QString()));
            auto* slider = new QSlider(Qt::Horizontal, geocode);
            slider->setObjectName(QLatin1String(s.slider));
            slider->setRange(0, 100);
            geocodeLayout->addWidget(slider);
            // The link runs one way: moving the slider writes its number into the box, while
            // typing in the box does not move the slider. valueChanged fires only on a real
            // change, so setting a slider at 0 to 0 leaves the box untouched, and fill() therefore
            // sets the box text itself.
            connect(slider, &QSlider::valueChanged, box, [box](int v) { box->setText(QString::number(v)); });
            // editingFinished comes when the box loses focus or Enter is pressed, not on each
            // keystroke and not on setText(), so the correction in scoreLeft() does not call
            // itself again. The name is captured as a copy.
            connect(box, &QLineEdit::editingFinished, this,
                    [this, name = QString::fromLatin1(s.box)] { scoreLeft(name); });
        }
        right->addWidget(geocode);
        right->addStretch(1);
    }

    // Web Settings.
    {
        QWidget* page = tabs->addPage(QStringLiteral("Web"), QStringLiteral("Web Settings"));
        auto* columns = new QHBoxLayout(page);
        auto* left = new QWidget(page);
        columns->addWidget(left, 3);
        ui::FormBuilder form(left);
        form.text(QStringLiteral("txtWEBTITLE"), QStringLiteral("Web Page Title:"), 50);
        // The digit completes the names, giving txtWEBLINK1 with txtWEBLINKURL1 and the same pair
        // for 2, just as textColumns() spells them.
        for (const char* n : {"1", "2"}) {
            QLineEdit* caption = ui::textBox(QStringLiteral("txtWEBLINK") + QLatin1String(n), 50);
            QLineEdit* url = ui::textBox(QStringLiteral("txtWEBLINKURL") + QLatin1String(n), 100);
            auto* urlLabel = new QLabel(QStringLiteral("URL:"), left);
            urlLabel->setBuddy(url);
            form.row(QStringLiteral("#%1 Web Link Caption:").arg(QLatin1String(n)), {caption, urlLabel, url});
        }
        for (const auto& [column, name] : commentColumns()) {
            auto* box = new QPlainTextEdit(left);
            box->setObjectName(QLatin1String(name));
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab moves on to the next control instead of being typed into the comment, as in the
            // single-line boxes.
            box->setTabChangesFocus(true);
            box->setMinimumHeight(900 / TwipsPerPixel);
            form.field(QStringLiteral("Transportation Comments:"), box);
            Q_UNUSED(column);
        }
        auto* side = new QVBoxLayout;
        side->addWidget(new ui::CheckBox(QStringLiteral("chkWEBSHOWSTOPS"),
                                         QStringLiteral("Show Stops on the Web Page"), page));
        auto* distLabel = new QLabel(QStringLiteral("Find All Stops within:"), page);
        QLineEdit* dist = smallBox("txtWEBSTOPDIST", 1200);
        distLabel->setBuddy(dist);
        side->addWidget(distLabel);
        side->addWidget(dist);
        side->addStretch(1);
        columns->addLayout(side, 1);
    }

    // User Defined.
    {
        QWidget* page = tabs->addPage(QStringLiteral("User"), QStringLiteral("User Defined"));
        auto* column = new QVBoxLayout(page);
        auto* frame = new QGroupBox(QStringLiteral("Student User Defined Student Fields"), page);
        column->addWidget(frame);
        column->addStretch(1);
        ui::FormBuilder form(frame);
        // One label for each entry of captionColumns(), in the same order. An added column needs a
        // label here too, or labels.at() runs past the end of the list.
        const QStringList labels = {
            "User 1 Caption:", "User 2 Caption:",      "User 3 Caption:",     "User 4 Caption:",
            "User 5 Caption:", "User Date 1 Caption:", "User Date 2 Caption:"};
        int i = 0;
        for (const auto& [column_, name] : captionColumns()) {
            QLineEdit* box = form.text(QLatin1String(name), labels.at(i++), 20);
            box->setFixedWidth(3000 / TwipsPerPixel);
            Q_UNUSED(column_);
        }
    }

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("cmdEXIT"));
    for (QPushButton* b : {ok, exit}) {
        b->setMinimumWidth(1215 / TwipsPerPixel);
        b->setAutoDefault(false);
    }
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    ui::setCancelButton(exit);
    connect(ok, &QPushButton::clicked, this, &DistrictWindow::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &DistrictWindow::cmdExit_Click);
    // 780 by 620 pixels.
    resize(11700 / TwipsPerPixel, 9300 / TwipsPerPixel);
}

// The vehicle types come from the Trip connection, whereas the DISTRICT row is read from and
// written to the Zivavid one. The rows are collected in full before the combo is touched, so an
// exception during the query leaves the combo as it was.
void DistrictWindow::Build_DropDowns() {
    trap(m_ctx, QStringLiteral("Build_DropDowns of Module: District."), [&] {
        ui::ListRows rows;
        m_ctx.connection(Database::Trip)
            .forEach(
                db::Sql("SELECT FLEETKIND.FLEETKIND, FLEETKIND.VTYPDESC FROM FLEETKIND ORDER BY FLEETKIND;"),
                [&](const db::Row& r) {
                    rows.push_back({r.text(QStringLiteral("FLEETKIND")),
                                    NoNullString(r.value(QStringLiteral("VTYPDESC")))});
                });
        auto* combo = get<ui::MultiColumnCombo>("cmbFLEETKIND");
        combo->setColumns({{QStringLiteral("Vehicle Type"), 2000}, {QStringLiteral("Description"), 3000}});
        combo->setRows(std::move(rows));
    });
}

// Starting values go in first and in two groups. Those set before the load also stand in for a
// column that a stored row's table lacks, because fill() skips such a column. Those inside the
// m_isNew branch apply to an empty table alone, so an older table without RUNREFRESHTIME leaves
// that box blank.
void DistrictWindow::Form_Load() {
    // The values of a new row, which a stored row replaces.
    for (const auto& [column, name] : flagColumns()) {
        // Every flag starts ticked except SCHOOLINSTOPASSIGN: CHECKRUNRIGHT differs from that name
        // and gives true, the excepted column gives false.
        get<ui::CheckBox>(name)->setChecked(QLatin1String(column) != QLatin1String("SCHOOLINSTOPASSIGN"));
    }
    get<QRadioButton>("optMAP_PROMPT")->setChecked(true);
    get<QRadioButton>("Shortest_Time")->setChecked(true);
    get<QRadioButton>("Streets")->setChecked(true);
    get<QLineEdit>("txtWEBSTOPDIST")->setText(QStringLiteral("0.003"));
    // Comes before the load so that the vehicle list is in place when fill() sets the combo's
    // text.
    Build_DropDowns();
    get<ui::Tabs>("sstab1")->showTab(0);
    trap(m_ctx, QStringLiteral("Form_Load of Module: District."), [&] {
        const DistrictRow row = loadDistrict(m_ctx.connection(Database::Zivavid));
        // Kept for cmdOK_Click(), which checks the refresh rate only if the table has a column for
        // it.
        m_columns = row.columns;
        m_isNew = !row.stored;
        if (m_isNew) {
            get<QLineEdit>("RUNREFRESHTIME")->setText(QStringLiteral("5"));
            get<QLineEdit>("LOAD_TIME")->setText(QStringLiteral("1"));
            get<QLineEdit>("MAXRIDETIME")->setText(QStringLiteral("30"));
            get<ui::TimeEdit>("EARLYLIMIT")->setTime(DefaultEarlyLimit);
            // Leaves the lambda before fill(), which dereferences row.stored and must not be
            // called when it is empty.
            return;
        }
        fill(row);
    });
}

// Requires row.stored to hold a value. Some boxes are set twice on purpose, first by the general
// number loop and then by a step with a default for null, so the order of the steps decides what
// is shown.
void DistrictWindow::fill(const DistrictRow& row) {
    const DistrictValues& v = *row.stored;
    // A column the table lacks leaves its control as it is.
    const auto value = [&](const char* column) -> std::optional<QVariant> {
        // Keeps two cases apart. A missing column gives nullopt and the step is skipped; a column
        // holding null gives an optional that contains a null QVariant, and the step runs and
        // chooses what null shows as. The lookup is case-sensitive.
        const auto it = v.find(QLatin1String(column));
        return it == v.end() ? std::nullopt : std::optional<QVariant>(it->second);
    };
    for (const auto& [column, name] : textColumns()) {
        if (const auto x = value(column)) {
            get<QLineEdit>(name)->setText(NoNullString(*x).trimmed());
        }
    }
    for (const auto& [column, name] : commentColumns()) {
        if (const auto x = value(column)) {
            get<QPlainTextEdit>(name)->setPlainText(NoNullString(*x).trimmed());
        }
    }
    for (const auto& [column, name] : maskedColumns()) {
        // The mask is set even when the table lacks the column, and before the text, so that the
        // text goes into a box that already has its pattern.
        auto* box = get<ui::MaskedEdit>(name);
        // A text typed freely on a new row stays free text where the pattern cannot show it whole.
        box->setMask(PhoneMask);
        if (const auto x = value(column)) {
            box->setText(NoNullString(*x).trimmed());
        }
    }
    for (const auto& [column, name] : flagColumns()) {
        if (const auto x = value(column)) {
            // Null reads No.
            get<ui::CheckBox>(name)->setChecked(!db::isNone(*x) && x->toBool());
        }
    }
    // WEBSTOPDIST is shown as its stored text instead of going through numberForBox().
    for (const NumberColumn& n : numberColumns()) {
        if (const auto x = value(n.column)) {
            get<QLineEdit>(n.box)->setText(QLatin1String(n.column) == QLatin1String("WEBSTOPDIST")
                                               ? NoNullString(*x).trimmed()
                                               : numberForBox(*x));
        }
    }
    if (const auto x = value("LOAD_TIME")) {
        get<QLineEdit>("LOAD_TIME")->setText(db::isNone(*x) ? QStringLiteral("1") : numberForBox(*x));
    }
    // The number loop above has already filled this box. This second pass has to stay after it, so
    // that a null ends up as 5, a rate OK can accept, and not as whatever the loop put there.
    if (const auto x = value("RUNREFRESHTIME")) {
        get<QLineEdit>("RUNREFRESHTIME")->setText(db::isNone(*x) ? QStringLiteral("5") : numberForBox(*x));
    }
    if (const auto x = value("EARLYLIMIT")) {
        get<ui::TimeEdit>("EARLYLIMIT")->setTime(earlyLimitFromStored(*x));
    }
    if (const auto x = value("DEFAULTFLEETKIND")) {
        get<ui::MultiColumnCombo>("cmbFLEETKIND")->setText(NoNullString(*x).trimmed());
    }
    // Exactly "A" after trimming means always. Null, "P" and anything else fall to prompting the
    // user.
    if (const auto x = value("SENDQORAP")) {
        const bool always = NoNullString(*x).trimmed() == QLatin1String("A");
        get<QRadioButton>(always ? "optMAP_ALWAYS" : "optMAP_PROMPT")->setChecked(true);
    }
    if (const auto x = value("RUNCOST")) {
        // Null reads as "seconds"; any other text is the distance.
        const bool time = x->isNull() || x->toString() == QLatin1String("seconds");
        get<QRadioButton>(time ? "Shortest_Time" : "Shortest_Distance")->setChecked(true);
    }
    if (const auto x = value("GEOCODE_BYPARCEL")) {
        get<QRadioButton>(!db::isNone(*x) && x->toBool() ? "Parcels" : "Streets")->setChecked(true);
    }
    // Slider first, box second. Moving the slider writes into the box through the connection made
    // in build(), and the slider is limited to 0 to 100. With a stored 150 the slider stops at 100
    // and puts "100" in the box, then the last line puts back "150". In the other order the stored
    // number would be lost from view.
    for (const Score& s : scores()) {
        if (const auto x = value(s.box)) {
            const int shown = db::isNone(*x) ? s.nullShows : static_cast<int>(NoNullInteger(*x));
            get<QSlider>(s.slider)->setValue(shown);
            get<QLineEdit>(s.box)->setText(db::isNone(*x) ? QString::number(s.nullShows)
                                                          : NoNullString(*x).trimmed());
        }
    }
    for (const auto& [column, name] : captionColumns()) {
        if (const auto x = value(column)) {
            get<QLineEdit>(name)->setText(NoNullString(*x).trimmed());
        }
    }
}

// Corrects a typed score once the user leaves its box. The slider keeps its position, as nothing
// here touches it.
void DistrictWindow::scoreLeft(const QString& boxName) {
    trap(m_ctx, QStringLiteral("%1_LostFocus of Module: District.").arg(boxName), [&] {
        auto* box = ui::find<QLineEdit>(this, boxName);
        const QString clamped = clampScore(box->text());
        // Rewritten only if it differs, because setText() moves the cursor and clears the undo
        // history even for the same text.
        if (clamped != box->text()) {
            box->setText(clamped);
        }
    });
}

// Reads the controls without checking or changing them; the checks are in cmdOK_Click(). What a
// column gets depends on its entry: a key that is absent leaves the stored value alone, a null
// QVariant stores null, and an empty string stores empty text. Columns the table lacks may be
// included, since saveDistrict() drops them.
DistrictValues DistrictWindow::valuesToSave() const {
    DistrictValues out;
    for (const auto& [column, name] : textColumns()) {
        out[QLatin1String(column)] = NoNullString(get<QLineEdit>(name)->text()).trimmed();
    }
    for (const auto& [column, name] : commentColumns()) {
        out[QLatin1String(column)] = NoNullString(get<QPlainTextEdit>(name)->toPlainText()).trimmed();
    }
    for (const auto& [column, name] : maskedColumns()) {
        out[QLatin1String(column)] = get<ui::MaskedEdit>(name)->text().trimmed();
    }
    out[QStringLiteral("DEFAULTFLEETKIND")] = get<ui::MultiColumnCombo>("cmbFLEETKIND")->text().trimmed();
    for (const auto& [column, name] : flagColumns()) {
        out[QLatin1String(column)] = get<ui::CheckBox>(name)->isTicked() ? 1 : 0;
    }
    for (const NumberColumn& n : numberColumns()) {
        out[QLatin1String(n.column)] = numberFromBox(get<QLineEdit>(n.box)->text(), n.whole);
    }
    // A load time of 0 and a blank early limit leave the stored values as they are.
    const QVariant load = numberFromBox(get<QLineEdit>("LOAD_TIME")->text(), false);
    if (load.toDouble() != 0) {
        out[QStringLiteral("LOAD_TIME")] = load;
    }
    const auto* early = get<ui::TimeEdit>("EARLYLIMIT");
    // The second test guards the dereference below. OK has already refused text that is not a
    // time, but this method is public and can be called while such text is still in the box.
    if (!early->isEmpty() && early->time()) {
        out[QStringLiteral("EARLYLIMIT")] = text::isoTime(*early->time());
    }
    for (const auto& [column, name] : captionColumns()) {
        // Unlike the other texts, captions are not trimmed. A box left empty stores null, while
        // one holding a single space stores that space.
        const QString text = get<QLineEdit>(name)->text();
        out[QLatin1String(column)] = text.isEmpty() ? QVariant() : QVariant(text);
    }
    // These three have to match what fill() recognises: "A" or "P", "seconds" or any other text,
    // and 1 or 0. Changing a value here without the test there would load the wrong button next
    // time.
    out[QStringLiteral("SENDQORAP")] = get<QRadioButton>("optMAP_ALWAYS")->isChecked() ? "A" : "P";
    out[QStringLiteral("RUNCOST")] = get<QRadioButton>("Shortest_Time")->isChecked() ? "seconds" : "miles";
    out[QStringLiteral("GEOCODE_BYPARCEL")] = get<QRadioButton>("Parcels")->isChecked() ? 1 : 0;
    return out;
}

// Marks and focuses the control before the message is shown. It does not stop the save by itself,
// so the caller has to return afterwards. Note that showMessage() takes the text before the title,
// the reverse of this method; both are strings, so a swap would compile.
void DistrictWindow::refuse(QWidget* control, const QString& title, const QString& text) {
    ui::markInvalid(control);
    ui::focusControl(control);
    sys::showMessage(text, title, sys::Buttons::Ok, sys::Icon::Information);
}

void DistrictWindow::cmdOK_Click() {
    // Once a result has been settled, a further call neither writes the row again nor sends
    // finished() again.
    if (m_done) {
        return;
    }
    trap(m_ctx, QStringLiteral("cmdOK_Click of Module: District."), [&] {
        auto* refresh = get<QLineEdit>("RUNREFRESHTIME");
        auto* early = get<ui::TimeEdit>("EARLYLIMIT");
        // Both marks are cleared before either check, so a field corrected since the last attempt
        // loses its mark even if the other one is now refused.
        ui::clearInvalid(refresh);
        ui::clearInvalid(early);
        // Skipped when the table has no such column: the value would not be stored, and the box
        // can be blank with a stored row, which would otherwise block OK for nothing.
        if (m_columns.contains(QStringLiteral("RUNREFRESHTIME")) && !refreshRateAccepted(refresh->text())) {
            refuse(refresh, QStringLiteral("Invalid Refresh Rate"),
                   QStringLiteral(
                       "Oops, the Run Waiting for Map Results Refresh Rate must be at least 1 second.  "
                       "Please change it."));
            return;
        }
        // An empty box passes and leaves the stored limit as it is; what is refused is text that
        // yields no time.
        if (!early->isEmpty() && !early->time()) {
            refuse(early, QStringLiteral("Invalid Time"),
                   QStringLiteral(
                       "Oops, you have entered an invalid time for the earliest start of a run.  Please "
                       "change it."));
            return;
        }
        // Comes before m_done is set. If the save throws, the lines below do not run, so the
        // window stays open with its entries and OK can be pressed again.
        saveDistrict(m_ctx.connection(Database::Zivavid), valuesToSave());
        // Has to precede close(), which calls closeEvent() directly. With m_done still false, that
        // would send finished(false) ahead of the finished(true) below.
        m_done = true;
        close();
        Q_EMIT finished(true);
    });
}

// Drops any changes without asking. As with OK, m_done is set first so that closeEvent() stays
// silent and finished(false) is sent once by this call.
void DistrictWindow::cmdExit_Click() {
    trap(m_ctx, QStringLiteral("cmdExit_Click of Module: District."), [&] {
        m_done = true;
        close();
        Q_EMIT finished(false);
    });
}

// Closing the window by other means, such as its title bar, counts as Exit and reports
// finished(false). After OK or Exit the flag is already set and the event is merely accepted. The
// close is never held back, so unsaved entries are lost here too.
void DistrictWindow::closeEvent(QCloseEvent* event) {
    if (!m_done) {
        m_done = true;
        Q_EMIT finished(false);
    }
    event->accept();
}

}  // namespace zv::setup
