#include "students/search/student_search_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/search/student_list_layouts.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral(" of Module: frmStudentSearch.");

const std::array<const char*, 7> UserFields = {"USER1", "USER2",   "USER3",  "USER4",
                                               "USER5", "USERDT1", "USERDT2"};

QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QStringList selectedCodes(const ui::MultiColumnList& list) {
    QStringList codes;
    for (const int row : list.selectedRows()) {
        codes << list.text(row);
    }
    return codes;
}

// A combo's code when its text names a row, else its text as typed.
QString comboValue(const ui::MultiColumnCombo& combo) {
    const QString value = combo.value();
    return value.isEmpty() ? combo.text() : value;
}

}  // namespace

StudentSearchWindow::StudentSearchWindow(AppContext& ctx, StudentSearchActions actions, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("frmStudentSearch"));
    setWindowTitle(QStringLiteral("Search Students"));
    setWindowFlag(Qt::Window);
    buildControls();
    connectHandlers();
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] { formLoad(); });
}

StudentSearchWindow::~StudentSearchWindow() = default;

void StudentSearchWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Students"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    top->addWidget(title);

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
    StatusMsg->setAutoFillBackground(true);
    StatusMsg->setMargin(3);
    StatusMsg->hide();
    lblNumSelected = new QLabel(this);
    lblNumSelected->setObjectName(QStringLiteral("lblNumSelected"));
    txtNumSelected = ui::lockedBox(QStringLiteral("txtNumSelected"));
    txtNumSelected->setFrame(false);
    txtNumSelected->setMaximumWidth(90);
    countRow->addWidget(StatusMsg, 1);
    countRow->addStretch();
    countRow->addWidget(lblNumSelected);
    countRow->addWidget(txtNumSelected);
    top->addLayout(countRow);

    lstStudent = new ui::MultiColumnList(QStringLiteral("lstStudent"), this);
    lstStudent->setMultiSelect(false);
    top->addWidget(lstStudent, 1);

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
    cmdExit->setText(QStringLiteral("Exit"));
    top->addLayout(lower);
    cmdSearch->setDefault(true);
    resize(1040, 760);
}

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
    lstSchool->setMultiSelect(true);
    int r = 0;
    grid->addWidget(caption(QStringLiteral("Student &ID:"), txtSTUID), r, 0);
    grid->addWidget(txtSTUID, r++, 1);
    grid->addWidget(caption(QStringLiteral("&Last Name:"), txtLASTNAME), r, 0);
    grid->addWidget(txtLASTNAME, r++, 1);
    grid->addWidget(caption(QStringLiteral("F&irst Name:"), txtFIRSTNAME), r, 0);
    grid->addWidget(txtFIRSTNAME, r++, 1);
    grid->addWidget(caption(QStringLiteral("Addre&ss:"), txtADDR1), r, 0);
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
    grid->addWidget(lstSchool, 0, 3, r, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    return page;
}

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
    lstCAREFLAG->setMultiSelect(true);
    frameLayout->addWidget(chkCAREFLAG);
    frameLayout->addWidget(lstCAREFLAG);
    outer->addLayout(left, 2);
    outer->addWidget(frame, 3);
    return page;
}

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

    USERDEFINED = new QGroupBox(page);
    USERDEFINED->setObjectName(QStringLiteral("USERDEFINED"));
    auto* userGrid = new QGridLayout(USERDEFINED);
    chkUser =
        new ui::CheckBox(QStringLiteral("chkUser"), QStringLiteral("Search by User Defined"), USERDEFINED);
    userGrid->addWidget(chkUser, 0, 0, 1, 4);
    for (int i = 0; i < 7; ++i) {
        const QString field = QString::fromLatin1(UserFields[static_cast<size_t>(i)]);
        userCombos[static_cast<size_t>(i)] = new ui::MultiColumnCombo(field, USERDEFINED);
        userCaptions[static_cast<size_t>(i)] = caption(field, userCombos[static_cast<size_t>(i)]);
        userCaptions[static_cast<size_t>(i)]->setObjectName(
            i < 5 ? QStringLiteral("lblUSERCAPT%1").arg(i + 1)
                  : QStringLiteral("lblUSERDTCAPT%1").arg(i - 4));
        const int row = 1 + (i % 4);
        const int col = i < 4 ? 0 : 2;
        userGrid->addWidget(userCaptions[static_cast<size_t>(i)], row, col);
        userGrid->addWidget(userCombos[static_cast<size_t>(i)], row, col + 1);
    }
    userGrid->setColumnStretch(1, 1);
    userGrid->setColumnStretch(3, 1);

    grid->addWidget(status, 0, 0, 2, 1);
    grid->addWidget(caption(QStringLiteral("&Update Status:"), cmbPUPILSYNCSTATUS), 0, 1);
    grid->addWidget(cmbPUPILSYNCSTATUS, 0, 2, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("Dist to School &Between:"), txtDISTSCHOOLFROM), 1, 1);
    grid->addLayout(distance, 1, 2);
    grid->addWidget(chkBndryTool, 2, 0, 1, 4);
    grid->addWidget(USERDEFINED, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* StudentSearchWindow::buildSortingTab() {
    QWidget* page = studentTab->addPage(QStringLiteral("Sorting"), QStringLiteral("Sorting"));
    auto* grid = new QGridLayout(page);
    const std::array<const char*, 3> captions = {"&Sort by:", "&then by:", "and th&en by:"};
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<size_t>(i);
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
    connect(lstStudent, &ui::MultiColumnList::rowActivated, this, [this] {
        if (m_resultButtonsOn && m_mapBusy == 0) {
            cmdEdit_Click();
        }
    });
    connect(chkActive, &ui::CheckBox::clickedOrSet, this,
            [this] { activeInterlock(chkActive, chkInactive); });
    connect(chkInactive, &ui::CheckBox::clickedOrSet, this,
            [this] { activeInterlock(chkInactive, chkActive); });
    connect(chkCAREFLAG, &ui::CheckBox::clickedOrSet, this, &StudentSearchWindow::specialNeedsSwitch);
    connect(chkRIDEKINDS, &ui::CheckBox::clickedOrSet, this, &StudentSearchWindow::tripTypeSwitch);
    connect(chkUser, &QCheckBox::clicked, this, &StudentSearchWindow::loadUserFields);
}

void StudentSearchWindow::formLoad() {
    studentTab->showTab(0);
    lookups::Load_lstSchool(m_ctx, *this);
    lookups::Load_lstRidekind(m_ctx, *this);
    lookups::Load_cmbRUN(m_ctx, *this);
    lookups::Load_cmbVehicle(m_ctx, *this);
    lookups::Load_cmbGrade(m_ctx, *this);
    lookups::Load_cmbAGETIER(m_ctx, *this);
    lookups::Load_cmbELIGIBILITY(m_ctx, *this);
    lookups::Load_lstSpecNeeds(m_ctx, *this);
    chkActive->setTickedByCode(true);
    activeInterlock(chkActive, chkInactive);
    chkRIDEKINDS->setTickedByCode(false);
    tripTypeSwitch();
    chkCAREFLAG->setTickedByCode(false);
    specialNeedsSwitch();
    setupUserCaptions();
    cmbPUPILSYNCSTATUS->setColumns({{QString(), 1500}});
    cmbPUPILSYNCSTATUS->setRows(
        {{QStringLiteral("ALL")}, {QStringLiteral("CHANGED")}, {QStringLiteral("NEW")}});
    loadSorts(false);
    Enable_lstButtons(false);
}

void StudentSearchWindow::setupUserCaptions() {
    bool any = false;
    for (size_t i = 0; i < UserFields.size(); ++i) {
        const QString text = lookups::GETUSERCAPT(m_ctx, QString::fromLatin1(UserFields[i]));
        const bool shown = !text.trimmed().isEmpty();
        any = any || shown;
        userCaptions[i]->setText(text);
        userCaptions[i]->setVisible(shown);
        userCombos[i]->setVisible(shown);
    }
    USERDEFINED->setVisible(any);
}

void StudentSearchWindow::loadUserFields() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t i = 0; i < UserFields.size(); ++i) {
        lookups::Load_cmbUSER(m_ctx, QString::fromLatin1(UserFields[i]), *userCombos[i]);
    }
    QApplication::restoreOverrideCursor();
}

void StudentSearchWindow::addUserFieldValue(const QString& field, const QString& value) {
    for (size_t i = 0; i < UserFields.size(); ++i) {
        if (field.compare(QLatin1String(UserFields[i]), Qt::CaseInsensitive) == 0) {
            if (userCombos[i]->columnCount() == 0) {
                userCombos[i]->setColumns({{QString(), 1500}});
            }
            userCombos[i]->addRow({value});
        }
    }
}

void StudentSearchWindow::loadSorts(bool withTripRows) {
    for (size_t i = 0; i < 3; ++i) {
        lookups::Load_cmbSORT(m_ctx, QStringLiteral("STUDENT"), *cmbSORT[i], *cmbORDER[i]);
        if (withTripRows) {
            lookups::Load_cmbSORT(m_ctx, QStringLiteral("RIDEKIND"), *cmbSORT[i], *cmbORDER[i]);
        }
    }
}

void StudentSearchWindow::activeInterlock(ui::CheckBox* changed, ui::CheckBox* other) {
    if (changed->isTicked()) {
        other->setTickedByCode(false);
        other->setEnabled(false);
    } else {
        other->setEnabled(true);
    }
}

void StudentSearchWindow::specialNeedsSwitch() {
    if (chkCAREFLAG->isTicked()) {
        lstCAREFLAG->setEnabled(true);
        chkRIDEKINDS->setTickedByCode(false);
        return;
    }
    if (lstCAREFLAG->selectedCount() > 0) {
        lookups::Load_lstSpecNeeds(m_ctx, *this);
    }
    lstCAREFLAG->setEnabled(false);
}

void StudentSearchWindow::tripTypeSwitch() {
    const std::initializer_list<QWidget*> controls = {lstRidekind, cmdSTOP,    txtStopID,       chkNOStop,
                                                      cmbRUN,      cmbVEHICLE, chkStopDifSchool};
    if (chkRIDEKINDS->isTicked()) {
        for (QWidget* w : controls) {
            w->setEnabled(true);
        }
        chkCAREFLAG->setTickedByCode(false);
        for (size_t i = 0; i < 3; ++i) {
            lookups::Load_cmbSORT(m_ctx, QStringLiteral("RIDEKIND"), *cmbSORT[i], *cmbORDER[i]);
        }
        return;
    }
    if (lstRidekind->selectedCount() > 0) {
        lookups::Load_lstRidekind(m_ctx, *this);
    }
    txtStopID->clear();
    chkNOStop->setTickedByCode(false);
    chkStopDifSchool->setTickedByCode(false);
    cmbRUN->clearText();
    cmbVEHICLE->clearText();
    for (QWidget* w : controls) {
        w->setEnabled(false);
    }
    loadSorts(false);
}

StudentSearchCriteria StudentSearchWindow::readCriteria() const {
    StudentSearchCriteria c;
    c.stuId = txtSTUID->text();
    c.lastName = txtLASTNAME->text();
    c.firstName = txtFIRSTNAME->text();
    c.address = txtADDR1->text();
    c.entireAddress = chkEntireAddress->isTicked();
    c.zip = txtZIP->text();
    c.grade = comboValue(*cmbGRADE);
    c.agetier = comboValue(*cmbAgetier);
    c.eligibility = comboValue(*cmbELIGIBILITY);
    c.schools = selectedCodes(*lstSchool);
    c.onMap = chkGeocode->isTicked();
    c.notOnMap = chkNoGeocode->isTicked();
    c.specialNeeds = ChkSPECIAL_NEEDS->isTicked();
    c.homeStop = chkHOME_STOP->isTicked();
    c.specialNeedsMode = chkCAREFLAG->isTicked();
    if (c.specialNeedsMode) {
        c.careflags = selectedCodes(*lstCAREFLAG);
    }
    c.tripTypeMode = chkRIDEKINDS->isTicked();
    if (c.tripTypeMode) {
        c.ridekinds = selectedCodes(*lstRidekind);
        c.stopId = txtStopID->text();
        c.withoutStop = chkNOStop->isTicked();
        c.stopAtDifferentSchool = chkStopDifSchool->isTicked();
        c.run = comboValue(*cmbRUN);
        c.vehicle = comboValue(*cmbVEHICLE);
    }
    c.activeOnly = chkActive->isTicked();
    c.inactiveOnly = chkInactive->isTicked();
    for (size_t i = 0; i < 5; ++i) {
        if (!userCombos[i]->isHidden()) {
            c.user[i] = userCombos[i]->text();
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        c.userDate[i] = userCombos[5 + i]->isHidden() ? QString() : userCombos[5 + i]->text();
    }
    c.distanceFrom = txtDISTSCHOOLFROM->text();
    c.distanceTo = txtDISTSCHOOLTO->text();
    c.updateStatus = cmbPUPILSYNCSTATUS->text();
    for (size_t i = 0; i < 3; ++i) {
        const int row = cmbSORT[i]->text().isEmpty() ? -1 : cmbSORT[i]->findRow(cmbSORT[i]->text(), 0);
        if (row < 0) {
            break;
        }
        c.sort[i].field = cmbSORT[i]->cell(row, 1);
        c.sort[i].descending = cmbORDER[i]->text() == QLatin1String("Descending");
    }
    return c;
}

reports::StudentReportSorts StudentSearchWindow::readSorts() const {
    reports::StudentReportSorts sorts;
    for (size_t i = 0; i < 3; ++i) {
        sorts.sort[i] = cmbSORT[i]->text();
        sorts.order[i] = cmbORDER[i]->text();
        const int row = sorts.sort[i].isEmpty() ? -1 : cmbSORT[i]->findRow(sorts.sort[i], 0);
        sorts.field[i] = row < 0 ? QString() : cmbSORT[i]->cell(row, 1);
    }
    return sorts;
}

void StudentSearchWindow::refuse(StudentSearchRefusal refusal) {
    const RefusalMessage m = refusalMessage(refusal);
    sys::showMessage(m.text, m.title, sys::Buttons::Ok, sys::Icon::Information);
    QWidget* focus = nullptr;
    int tab = 3;
    switch (refusal) {
        case StudentSearchRefusal::DifferentSchoolNeedsOneSchool:
            focus = lstSchool;
            tab = 0;
            break;
        case StudentSearchRefusal::DistanceFromNotANumber:
            focus = txtDISTSCHOOLFROM;
            break;
        case StudentSearchRefusal::DistanceToNotANumber:
            focus = txtDISTSCHOOLTO;
            break;
        case StudentSearchRefusal::UserDate1NotADate:
            focus = userCombos[5];
            break;
        case StudentSearchRefusal::UserDate2NotADate:
            focus = userCombos[6];
            break;
    }
    studentTab->showTab(tab);
    focus->setFocus();
}

void StudentSearchWindow::cmdSearch_Click() {
    trap(m_ctx, QStringLiteral("cmdSearch_Click") + Module, [&] {
        const auto built = buildStudentSearch(readCriteria());
        if (const auto* refusal = std::get_if<StudentSearchRefusal>(&built)) {
            refuse(*refusal);
            showCount();
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const StudentSearchQuery& query = std::get<StudentSearchQuery>(built);
        if (showResult(query)) {
            m_kept = query;
            m_ctx.runSelectionSql = query.sql();
        }
        showCount();
        QApplication::restoreOverrideCursor();
    });
}

bool StudentSearchWindow::showResult(const StudentSearchQuery& query) {
    StudentListRows found = readStudentList(*m_ctx.zivavid, query);
    Enable_lstButtons(false);
    lstStudent->clear();
    if (found.rows.empty()) {
        return false;
    }
    lstStudent->setColumns(studentListColumns(query.layout));
    lstStudent->setRows(std::move(found.rows));
    if (found.cut) {
        sys::showMessage(overflowText(lstStudent->rowCount()), QStringLiteral("Overflow"), sys::Buttons::Ok,
                         sys::Icon::Information);
    }
    Enable_lstButtons(true);
    return true;
}

void StudentSearchWindow::showCount() {
    lblNumSelected->setText(QStringLiteral("Number of Students Found:"));
    txtNumSelected->setText(QString::number(lstStudent->rowCount()));
}

void StudentSearchWindow::cmdReset_Click() {
    trap(m_ctx, QStringLiteral("cmdReset_Click") + Module, [&] {
        for (QLineEdit* box : {txtSTUID, txtADDR1, txtZIP, txtLASTNAME, txtFIRSTNAME}) {
            box->clear();
        }
        chkEntireAddress->setTickedByCode(false);
        for (ui::MultiColumnCombo* combo : {cmbGRADE, cmbAgetier, cmbELIGIBILITY, cmbRUN, cmbVEHICLE}) {
            combo->clearText();
        }
        lookups::Load_lstSchool(m_ctx, *this);
        for (ui::CheckBox* box : {chkHOME_STOP, chkNoGeocode, chkGeocode}) {
            box->setTickedByCode(false);
        }
        chkActive->setTickedByCode(true);
        activeInterlock(chkActive, chkInactive);
        chkRIDEKINDS->setTickedByCode(false);
        tripTypeSwitch();
        chkCAREFLAG->setTickedByCode(false);
        specialNeedsSwitch();
        for (ui::MultiColumnCombo* combo : userCombos) {
            combo->clearText();
        }
        cmbPUPILSYNCSTATUS->clearText();
        txtDISTSCHOOLFROM->clear();
        txtDISTSCHOOLTO->clear();
        loadSorts(false);
        lstStudent->clear();
        lblNumSelected->clear();
        txtNumSelected->clear();
        Enable_lstButtons(false);
    });
}

void StudentSearchWindow::cmdExit_Click() {
    if (m_mapBusy > 0) {
        return;
    }
    QApplication::restoreOverrideCursor();
    Q_EMIT exitClicked();
}

void StudentSearchWindow::closeEvent(QCloseEvent* event) {
    // A request that waits for the map must end first; its exchange files are this window's.
    if (m_mapBusy > 0) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT exitClicked();
}

void StudentSearchWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The list opens the student on Enter itself and passes the key on: no search then.
    const bool onList = focusWidget() == lstStudent;
    if (enter && !onList && cmdSearch->isEnabled()) {
        cmdSearch->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudentSearchWindow::Enable_lstButtons(bool enable) {
    m_resultButtonsOn = enable;
    for (QPushButton* b : {cmdEdit, cmdDelete, cmdShowStudents, cmdAssignStops, PrintIt, cmdEligibility,
                           cmdGeocode, cmdExport, cmdDistSchool}) {
        b->setEnabled(enable && m_mapBusy == 0);
    }
}

void StudentSearchWindow::setMapRequestRunning(bool running) {
    m_mapBusy = std::max(0, m_mapBusy + (running ? 1 : -1));
    applyBusy();
}

void StudentSearchWindow::applyBusy() {
    const bool free = m_mapBusy == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{studentTab, cmdNew, cmdSearch, cmdReset, cmdExit}) {
        w->setEnabled(free);
    }
    Enable_lstButtons(m_resultButtonsOn);
}

void StudentSearchWindow::runWithMapBusy(const std::function<void()>& body) {
    // An open student window waits too: its requests would share the exchange files.
    QPointer<QWidget> student = studentWindow();
    if (student) {
        student->setEnabled(false);
    }
    setMapRequestRunning(true);
    const auto done = [&] {
        setMapRequestRunning(false);
        StatusMsg->hide();
        if (student) {
            student->setEnabled(true);
        }
    };
    try {
        body();
    } catch (...) {
        done();
        throw;
    }
    done();
}

void StudentSearchWindow::showStatus(const QString& text, const QColor& colour) {
    QPalette p = StatusMsg->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, ui::readableTextOn(colour));
    StatusMsg->setPalette(p);
    StatusMsg->setText(text);
    StatusMsg->show();
}

}  // namespace zv::students
