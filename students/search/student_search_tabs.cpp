// The search window's controls: the five criteria tabs, the count, the list and the two button rows,
// and what each control's event runs.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "students/search/student_search_window.h"

namespace zv::students {

namespace {

// The label is made without a parent: it gets one when the caller adds it to the layout of a page
// or frame. The buddy makes the "&" letter of the text a shortcut to the field, so Alt+L on "&Last
// Name:" puts the focus into txtLASTNAME. The buddy must therefore exist before its caption is
// made.
QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Only creates and places the controls. The constructor runs it before connectHandlers and
// formLoad, because both dereference the pointers set here.
void StudentSearchWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Students"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    ui::styleHeading(title);
    top->addWidget(title);

    // The tab control has to come first, since each page builder calls addPage on it. The order of
    // the five calls fixes the page numbers used elsewhere: formLoad and refuse show General as 0,
    // and refuse shows Other as 3. A page put in between moves those numbers.
    studentTab = new ui::Tabs(QStringLiteral("studentTab"), this);
    buildGeneralTab();
    buildTripTypesTab();
    buildSpecialNeedsTab();
    buildOtherTab();
    buildSortingTab();
    top->addWidget(studentTab);

    auto* countRow = new QHBoxLayout;
    StatusMsg = new QLabel(this);
    StatusMsg->setObjectName(QStringLiteral("StatusMsg"));
    // A label does not paint a background by default. With this flag it fills itself with the
    // window colour of its palette.
    StatusMsg->setAutoFillBackground(true);
    StatusMsg->setMargin(3);
    // Hidden until showStatus has a text to show; runWithMapBusy hides it again when the request
    // ends.
    StatusMsg->hide();
    lblNumSelected = new QLabel(this);
    lblNumSelected->setObjectName(QStringLiteral("lblNumSelected"));
    txtNumSelected = ui::lockedBox(QStringLiteral("txtNumSelected"));
    txtNumSelected->setFrame(false);
    txtNumSelected->setMaximumWidth(90);
    countRow->addWidget(StatusMsg, 1);
    // The spacer keeps the count at the right edge while StatusMsg is hidden and takes up no room.
    countRow->addStretch();
    countRow->addWidget(lblNumSelected);
    countRow->addWidget(txtNumSelected);
    top->addLayout(countRow);

    lstStudent = new ui::MultiColumnList(QStringLiteral("lstStudent"), this);
    lstStudent->setMultiSelect(false);
    // The stretch of 1 gives the list the spare height when the window grows.
    top->addWidget(lstStudent, 1);

    // The lambda below holds this variable by reference and adds each button to the row it points
    // to at the time of the call. It must be set before the first button is made, as the lambda
    // does not test for null.
    QHBoxLayout* row = nullptr;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    auto* upper = new QHBoxLayout;
    row = upper;
    cmdNew = button("cmdNew", "&New");
    cmdEdit = button("cmdEdit", "&Edit");
    cmdDelete = button("cmdDelete", "&Delete");
    upper->addStretch();
    cmdExport = button("cmdExport", "E&xport");
    PrintIt = button("PrintIt", "&Print");
    top->addLayout(upper);
    auto* lower = new QHBoxLayout;
    // From here on new buttons go to the lower row. The order of the calls is the order from left
    // to right.
    row = lower;
    cmdSearch = button("cmdSearch", "&Find Now");
    cmdReset = button("cmdReset", "&Reset");
    lower->addSpacing(12);
    cmdShowStudents = button("cmdShowStudents", "Show St&udents");
    cmdGeocode = button("cmdGeocode", "&Geocode");
    cmdEligibility = button("cmdEligibility", "Chk E&ligibility");
    cmdAssignStops = button("cmdAssignStops", "&Assign Stops");
    cmdDistSchool = button("cmdDistSchool", "Dist to Sc&hool");
    lower->addStretch();
    cmdExit = button("cmdExit", "E&xit");
    // Replaces "E&xit" and with it the Alt+X shortcut, as setText clears a shortcut that the new
    // text does not define. Alt+X then belongs to "E&xport" alone.
    cmdExit->setText(QStringLiteral("Exit"));
    top->addLayout(lower);
    cmdSearch->setDefault(true);
    resize(1040, 760);
}

// The text boxes are made without a parent and become children of the page when they enter its
// layout. Nothing is filled here: the combos and the school list get their rows in formLoad.
QWidget* StudentSearchWindow::buildGeneralTab() {
    QWidget* page = studentTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
    auto* grid = new QGridLayout(page);
    txtSTUID = ui::textBox(QStringLiteral("txtSTUID"), 20);
    txtLASTNAME = ui::textBox(QStringLiteral("txtLASTNAME"), 50);
    txtFIRSTNAME = ui::textBox(QStringLiteral("txtFIRSTNAME"), 50);
    txtADDR1 = ui::textBox(QStringLiteral("txtADDR1"), 100);
    chkEntireAddress =
        new ui::CheckBox(QStringLiteral("chkEntireAddress"), QStringLiteral("Search Entire"), page);
    txtZIP = ui::textBox(QStringLiteral("txtZIP"), 10);
    cmbGRADE = new ui::MultiColumnCombo(QStringLiteral("cmbGRADE"), page);
    cmbAgetier = new ui::MultiColumnCombo(QStringLiteral("cmbAgetier"), page);
    cmbELIGIBILITY = new ui::MultiColumnCombo(QStringLiteral("cmbELIGIBILITY"), page);
    chkGeocode =
        new ui::CheckBox(QStringLiteral("chkGeocode"), QStringLiteral("Only Show Students on map"), page);
    chkNoGeocode = new ui::CheckBox(QStringLiteral("chkNoGeocode"),
                                    QStringLiteral("Only Show Students NOT on map"), page);
    lstSchool = new ui::MultiColumnList(QStringLiteral("lstSchool"), page);
    // Several schools may be chosen; readCriteria passes on one code for each selected row.
    lstSchool->setMultiSelect(true);
    // The caption is placed at r and its field at r++, so the two share a row and the next pair
    // starts one lower. A new pair put in between needs no renumbering.
    int r = 0;
    grid->addWidget(caption(QStringLiteral("Student &ID:"), txtSTUID), r, 0);
    grid->addWidget(txtSTUID, r++, 1);
    grid->addWidget(caption(QStringLiteral("&Last Name:"), txtLASTNAME), r, 0);
    grid->addWidget(txtLASTNAME, r++, 1);
    grid->addWidget(caption(QStringLiteral("F&irst Name:"), txtFIRSTNAME), r, 0);
    grid->addWidget(txtFIRSTNAME, r++, 1);
    grid->addWidget(caption(QStringLiteral("Addre&ss:"), txtADDR1), r, 0);
    // The box and its tick share one grid cell through this inner layout. Its widgets get the page
    // as parent when addLayout hooks it into the grid.
    auto* address = new QHBoxLayout;
    address->addWidget(txtADDR1, 1);
    address->addWidget(chkEntireAddress);
    grid->addLayout(address, r++, 1);
    grid->addWidget(caption(QStringLiteral("&Zip:"), txtZIP), r, 0);
    grid->addWidget(txtZIP, r++, 1);
    grid->addWidget(caption(QStringLiteral("Gra&de:"), cmbGRADE), r, 0);
    grid->addWidget(cmbGRADE, r++, 1);
    grid->addWidget(caption(QStringLiteral("Grade Gr&oup:"), cmbAgetier), r, 0);
    grid->addWidget(cmbAgetier, r++, 1);
    grid->addWidget(caption(QStringLiteral("Eligi&bility:"), cmbELIGIBILITY), r, 0);
    grid->addWidget(cmbELIGIBILITY, r++, 1);
    grid->addWidget(chkGeocode, r++, 1);
    grid->addWidget(chkNoGeocode, r++, 1);
    grid->addWidget(caption(QStringLiteral("S&chool:"), lstSchool), 0, 2, Qt::AlignTop);
    // By now r is the number of rows used on the left: eight fields and two ticks make 10, so the
    // list spans rows 0 to 9. This line must stay after the last r++.
    grid->addWidget(lstSchool, 0, 3, r, 1);
    // Only the field columns stretch, in the ratio 2 to 3; the caption columns 0 and 2 keep the
    // width of their texts.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    return page;
}

// The controls here other than chkRIDEKINDS work only while that box is ticked: tripTypeSwitch
// enables, clears and disables them, and readCriteria skips them when it is off. A criterion added
// to this page has to be added to both methods as well.
QWidget* StudentSearchWindow::buildTripTypesTab() {
    QWidget* page = studentTab->addPage(QStringLiteral("TripTypes"), QStringLiteral("Trip Types"));
    auto* outer = new QVBoxLayout(page);
    auto* frame = new QGroupBox(page);
    auto* head = new QHBoxLayout;
    chkRIDEKINDS =
        new ui::CheckBox(QStringLiteral("chkRIDEKINDS"), QStringLiteral("Show Address Trip Types:  "), frame);
    head->addWidget(chkRIDEKINDS);
    head->addStretch();
    auto* grid = new QGridLayout(frame);
    lstRidekind = new ui::MultiColumnList(QStringLiteral("lstRidekind"), frame);
    lstRidekind->setMultiSelect(true);
    // A button stands where the other rows have a caption, so Alt+T runs cmdSTOP_Click instead of
    // moving the focus to txtStopID.
    cmdSTOP = new QPushButton(QStringLiteral("S&top:"), frame);
    cmdSTOP->setObjectName(QStringLiteral("cmdSTOP"));
    cmdSTOP->setAutoDefault(false);
    txtStopID = ui::textBox(QStringLiteral("txtStopID"), 20);
    cmbRUN = new ui::MultiColumnCombo(QStringLiteral("cmbRUN"), frame);
    cmbVEHICLE = new ui::MultiColumnCombo(QStringLiteral("cmbVEHICLE"), frame);
    chkNOStop =
        new ui::CheckBox(QStringLiteral("chkNOStop"), QStringLiteral("Students without a stop"), frame);
    chkStopDifSchool = new ui::CheckBox(QStringLiteral("chkStopDifSchool"),
                                        QStringLiteral("Students with a stop at a different school"), frame);
    grid->addLayout(head, 0, 0, 1, 3);
    // The list covers rows 1 to 5 of column 0, beside the five rows of controls on the right; row
    // 0 holds the tick across the three columns.
    grid->addWidget(lstRidekind, 1, 0, 5, 1);
    grid->addWidget(cmdSTOP, 1, 1);
    grid->addWidget(txtStopID, 1, 2);
    grid->addWidget(caption(QStringLiteral("R&un:"), cmbRUN), 2, 1);
    grid->addWidget(cmbRUN, 2, 2);
    grid->addWidget(caption(QStringLiteral("&Vehicle:"), cmbVEHICLE), 3, 1);
    grid->addWidget(cmbVEHICLE, 3, 2);
    grid->addWidget(chkNOStop, 4, 1, 1, 2);
    grid->addWidget(chkStopDifSchool, 5, 1, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);
    outer->addWidget(frame);
    return page;
}

QWidget* StudentSearchWindow::buildSpecialNeedsTab() {
    QWidget* page = studentTab->addPage(QStringLiteral("SpecialNeeds"), QStringLiteral("Special Needs"));
    auto* outer = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    // These two ticks are criteria of their own. readCriteria reads them in every search, and
    // specialNeedsSwitch does not touch them.
    ChkSPECIAL_NEEDS = new ui::CheckBox(QStringLiteral("ChkSPECIAL_NEEDS"),
                                        QStringLiteral("Students Marked as Having Special Needs"), page);
    chkHOME_STOP = new ui::CheckBox(QStringLiteral("chkHOME_STOP"),
                                    QStringLiteral("Students Transported Curb-to-Curb"), page);
    left->addWidget(ChkSPECIAL_NEEDS);
    left->addWidget(chkHOME_STOP);
    left->addStretch();
    auto* frame = new QGroupBox(page);
    auto* frameLayout = new QVBoxLayout(frame);
    chkCAREFLAG =
        new ui::CheckBox(QStringLiteral("chkCAREFLAG"), QStringLiteral("Show Special Needs:  "), frame);
    lstCAREFLAG = new ui::MultiColumnList(QStringLiteral("lstCAREFLAG"), frame);
    // The selected codes count only while chkCAREFLAG is ticked; otherwise specialNeedsSwitch
    // keeps the list disabled.
    lstCAREFLAG->setMultiSelect(true);
    frameLayout->addWidget(chkCAREFLAG);
    frameLayout->addWidget(lstCAREFLAG);
    outer->addLayout(left, 2);
    outer->addWidget(frame, 3);
    return page;
}

// Holds the fields whose typed text can be refused: the two distances and the two user dates. For
// these refuse brings this page to the front before it sets the focus.
QWidget* StudentSearchWindow::buildOtherTab() {
    QWidget* page = studentTab->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
    auto* grid = new QGridLayout(page);
    auto* status = new QGroupBox(QStringLiteral("Search Status"), page);
    auto* statusLayout = new QVBoxLayout(status);
    chkActive = new ui::CheckBox(QStringLiteral("chkActive"), QStringLiteral("Active Only"), status);
    chkInactive = new ui::CheckBox(QStringLiteral("chkInactive"), QStringLiteral("Inactive Only"), status);
    statusLayout->addWidget(chkActive);
    statusLayout->addWidget(chkInactive);
    cmbPUPILSYNCSTATUS = new ui::MultiColumnCombo(QStringLiteral("cmbPUPILSYNCSTATUS"), page);
    // Both distances stay plain text here. Whether they are numbers is found out only when the
    // query is built, which then answers with a refusal.
    txtDISTSCHOOLFROM = ui::textBox(QStringLiteral("txtDISTSCHOOLFROM"), 10);
    txtDISTSCHOOLTO = ui::textBox(QStringLiteral("txtDISTSCHOOLTO"), 10);
    chkBndryTool = new ui::CheckBox(QStringLiteral("chkBndryTool"),
                                    QStringLiteral(" Show Boundary Analysis Tool Bar"), page);
    auto* distance = new QHBoxLayout;
    distance->addWidget(txtDISTSCHOOLFROM);
    distance->addWidget(new QLabel(QStringLiteral("and")));
    distance->addWidget(txtDISTSCHOOLTO);
    distance->addWidget(new QLabel(QStringLiteral("miles")));
    distance->addStretch();
    cmbPUPILSYNCSTATUS->setMinimumWidth(160);

    // Kept in a member because setupUserCaptions hands the group box on together with its captions
    // and combos.
    USERDEFINED = new QGroupBox(page);
    USERDEFINED->setObjectName(QStringLiteral("USERDEFINED"));
    auto* userGrid = new QGridLayout(USERDEFINED);
    chkUser =
        new ui::CheckBox(QStringLiteral("chkUser"), QStringLiteral("Search by User Defined"), USERDEFINED);
    userGrid->addWidget(chkUser, 0, 0, 1, 4);
    // One index ties UserFieldNames, userCombos and userCaptions together, and other methods rely
    // on it: 0 to 4 are the text fields, 5 and 6 the dates. The label names start again at the
    // dates, so i = 4 gives lblUSERCAPT5 and i = 5 gives lblUSERDTCAPT1.
    for (int i = 0; i < 7; ++i) {
        const QString field = QString::fromLatin1(UserFieldNames[static_cast<size_t>(i)]);
        userCombos[static_cast<size_t>(i)] = new ui::MultiColumnCombo(field, USERDEFINED);
        // The field name is only the first text of the caption; formLoad passes the captions to
        // SetupUSERCAPT afterwards.
        userCaptions[static_cast<size_t>(i)] = caption(field, userCombos[static_cast<size_t>(i)]);
        userCaptions[static_cast<size_t>(i)]->setObjectName(
            i < 5 ? QStringLiteral("lblUSERCAPT%1").arg(i + 1)
                  : QStringLiteral("lblUSERDTCAPT%1").arg(i - 4));
        // Row 0 holds chkUser, so the fields start at row 1 and go down four to a column. i = 3
        // lands in row 4, column 0; i = 4 in row 1, column 2; i = 6 in row 3, column 2. Each combo
        // sits one column to the right of its caption.
        const int row = 1 + (i % 4);
        const int col = i < 4 ? 0 : 2;
        userGrid->addWidget(userCaptions[static_cast<size_t>(i)], row, col);
        userGrid->addWidget(userCombos[static_cast<size_t>(i)], row, col + 1);
    }
    userGrid->setColumnStretch(1, 1);
    userGrid->setColumnStretch(3, 1);

    grid->addWidget(status, 0, 0, 2, 1);
    grid->addWidget(caption(QStringLiteral("&Update Status:"), cmbPUPILSYNCSTATUS), 0, 1);
    // Aligned left, the combo keeps its own width instead of filling the cell; the minimum of 160
    // set above is its lower limit.
    grid->addWidget(cmbPUPILSYNCSTATUS, 0, 2, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("Dist to School &Between:"), txtDISTSCHOOLFROM), 1, 1);
    grid->addLayout(distance, 1, 2);
    grid->addWidget(chkBndryTool, 2, 0, 1, 4);
    grid->addWidget(USERDEFINED, 3, 0, 1, 4);
    // Row 4 and column 3 have no control of their own. They take the spare space, so that the
    // controls stay together at the top left.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Each row is one sort level, the first the most important. The combos stay empty here: loadSorts
// fills both combos of a row together, and readCriteria takes the levels from the top and stops at
// the first one without a field.
QWidget* StudentSearchWindow::buildSortingTab() {
    QWidget* page = studentTab->addPage(QStringLiteral("Sorting"), QStringLiteral("Sorting"));
    auto* grid = new QGridLayout(page);
    const std::array<const char*, 3> captions = {"&Sort by:", "&then by:", "and th&en by:"};
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<size_t>(i);
        // The names count from 1 and the arrays from 0: cmbSORT[0] is "cmbSORT1".
        cmbSORT[at] = new ui::MultiColumnCombo(QStringLiteral("cmbSORT%1").arg(i + 1), page);
        cmbORDER[at] = new ui::MultiColumnCombo(QStringLiteral("cmbORDER%1").arg(i + 1),
                                                ui::MultiColumnCombo::Kind::List, page);
        grid->addWidget(caption(QString::fromUtf8(captions[at]), cmbSORT[at]), i, 0);
        grid->addWidget(cmbSORT[at], i, 1);
        grid->addWidget(caption(QStringLiteral("Order:"), cmbORDER[at]), i, 2);
        grid->addWidget(cmbORDER[at], i, 3);
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Runs once, after the controls exist and before formLoad fills them. A second call would connect
// each handler twice and run it twice per click.
void StudentSearchWindow::connectHandlers() {
    connect(cmdSearch, &QPushButton::clicked, this, &StudentSearchWindow::cmdSearch_Click);
    connect(cmdReset, &QPushButton::clicked, this, &StudentSearchWindow::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &StudentSearchWindow::cmdExit_Click);
    connect(cmdNew, &QPushButton::clicked, this, &StudentSearchWindow::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &StudentSearchWindow::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &StudentSearchWindow::cmdDelete_Click);
    connect(cmdShowStudents, &QPushButton::clicked, this, &StudentSearchWindow::cmdShowStudents_Click);
    connect(cmdSTOP, &QPushButton::clicked, this, &StudentSearchWindow::cmdSTOP_Click);
    connect(cmdGeocode, &QPushButton::clicked, this, &StudentSearchWindow::cmdGeocode_Click);
    connect(cmdEligibility, &QPushButton::clicked, this, &StudentSearchWindow::cmdEligibility_Click);
    connect(cmdAssignStops, &QPushButton::clicked, this, &StudentSearchWindow::cmdAssignStops_Click);
    connect(cmdDistSchool, &QPushButton::clicked, this, &StudentSearchWindow::cmdDistSchool_Click);
    connect(PrintIt, &QPushButton::clicked, this, &StudentSearchWindow::PrintIt_Click);
    connect(cmdExport, &QPushButton::clicked, this, &StudentSearchWindow::cmdExport_Click);
    // Activating a row does the same as Edit. The list stays enabled during a map request, so the
    // two conditions that govern the Edit button are tested here again.
    connect(lstStudent, &ui::MultiColumnList::rowActivated, this, [this] {
        if (m_resultButtonsOn && m_mapBusy == 0) {
            cmdEdit_Click();
        }
    });
    // Each box passes itself as the changed one and its partner as the other; the order decides
    // which of the two gets unticked.
    connect(chkActive, &ui::CheckBox::clickedOrSet, this,
            [this] { activeInterlock(chkActive, chkInactive); });
    connect(chkInactive, &ui::CheckBox::clickedOrSet, this,
            [this] { activeInterlock(chkInactive, chkActive); });
    // These two boxes untick each other by code, so they are connected to the signal that covers
    // ticks set by code as well as clicks.
    connect(chkCAREFLAG, &ui::CheckBox::clickedOrSet, this, &StudentSearchWindow::specialNeedsSwitch);
    connect(chkRIDEKINDS, &ui::CheckBox::clickedOrSet, this, &StudentSearchWindow::tripTypeSwitch);
    // clicked comes from the user's click and not from a tick set by code. The handler does not
    // look at the tick, so unticking loads the fields too.
    connect(chkUser, &QCheckBox::clicked, this, &StudentSearchWindow::loadUserFields);
}

}  // namespace zv::students
