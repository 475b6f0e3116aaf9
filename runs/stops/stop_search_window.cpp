#include "runs/stops/stop_search_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "runs/handoff/map_hand_off.h"
#include "runs/store/stop_store.h"

namespace zv::runs {
namespace {

const QString Module = QStringLiteral(" of Module: frmSelStops.");

QStringList selectedCodes(const ui::MultiColumnList& list) {
    QStringList codes;
    for (const int row : list.selectedRows()) {
        codes << list.text(row);
    }
    return codes;
}

QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QString number(const QVariant& v) {
    return QString::number(NoNullNumber(v));
}

}  // namespace

namespace {

// The found list's cells by column position, resolved once a search: a name look-up per cell would
// cost more than the query itself on a large district.
class FoundCells {
public:
    FoundCells(const db::Row& first, bool tripForm) : m_tripForm(tripForm) {
        auto at = [&](const char* name) { return first.indexOf(QString::fromLatin1(name)); };
        m_stopId = at("STOPID");
        m_addr1 = at("ADDR1");
        m_school = at("SCHOOL");
        m_desc = at("DESCRIPTION");
        m_type = at("STOPTYPE");
        m_area = at("AREAMARK");
        m_active = at("ACTIVE");
        m_intStopId = at("INT_STOPID");
        if (tripForm) {
            m_ridekind = at("RIDEKIND");
            m_run = at("RUN");
            m_students = at("NUM_STUDENTS");
            m_time = at("TIME_AT_STOP");
            m_vehicle = at("VEHICLE");
            m_cumTime = at("CUM_TIME");
            m_cumMiles = at("CUM_MILES");
            m_seq = at("RUNSEQ");
        }
    }
    QStringList operator()(const db::Row& r) const {
        const QString active =
            r.at(m_active).toLongLong() != 0 ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
        if (!m_tripForm) {
            return {r.at(m_stopId).toString(),
                    r.at(m_addr1).toString(),
                    NoNullString(r.at(m_school)),
                    NoNullString(r.at(m_desc)),
                    r.at(m_type).toString(),
                    NoNullString(r.at(m_area)),
                    active,
                    r.at(m_intStopId).toString()};
        }
        return {r.at(m_stopId).toString(),      r.at(m_addr1).toString(),     NoNullString(r.at(m_school)),
                NoNullString(r.at(m_ridekind)), NoNullString(r.at(m_desc)),   NoNullString(r.at(m_run)),
                number(r.at(m_students)),       searchStopTime(r.at(m_time)), NoNullString(r.at(m_vehicle)),
                number(r.at(m_cumTime)),        number(r.at(m_cumMiles)),     number(r.at(m_seq)),
                r.at(m_type).toString(),        NoNullString(r.at(m_area)),   active,
                r.at(m_intStopId).toString()};
    }

private:
    bool m_tripForm;
    int m_stopId = 0, m_addr1 = 0, m_school = 0, m_desc = 0, m_type = 0, m_area = 0, m_active = 0,
        m_intStopId = 0;
    int m_ridekind = 0, m_run = 0, m_students = 0, m_time = 0, m_vehicle = 0, m_cumTime = 0, m_cumMiles = 0,
        m_seq = 0;
};

}  // namespace

QString searchStopTime(const QVariant& stored) {
    const QString text = NoNullTime(stored);
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const int head = text.indexOf(QLatin1Char(':')) == 1 ? 4 : 5;
    return text.left(head) + text.right(3);
}

ui::ListColumns stopFormColumns() {
    return {{"Stop ID", 900}, {"Address", 2550}, {"School", 1000}, {"Description", 3000},
            {"Stop Type"},    {"Location"},      {"Active"},       {"INT_STOPID", 0, Qt::AlignLeft, true}};
}

ui::ListColumns tripTypeFormColumns() {
    const auto right = Qt::AlignRight;
    return {{"Stop ID", 900},
            {"Address", 2550},
            {"School", 700},
            {"Trip Type", 1900},
            {"Description", 3000},
            {"Run"},
            {"Students", 1000, right},
            {"Stop Time", 1000},
            {"Vehicle", 1000},
            {"Time", 800, right},
            {"Miles", 800, right},
            {"Seq", 800, right},
            {"Stop Type"},
            {"Location"},
            {"Active"},
            {"INT_STOPID", 0, Qt::AlignLeft, true}};
}

StopSearchWindow::StopSearchWindow(AppContext& ctx, const StopSearchOptions& options, StopSearchHooks hooks,
                                   QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_options(options), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("frmSelStops"));
    setWindowTitle(QStringLiteral("Search Stops"));
    buildControls();
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [&] {
        StopTab->showTab(0);
        lookups::Load_lstSchool(m_ctx, *this);
        lookups::Load_cmbAREAMARK(m_ctx, *this);
        lookups::Load_lstRidekind(m_ctx, *this);
        lookups::Load_cmbSTOPTYPE(m_ctx, *this);
        lookups::Load_cmbRUN(m_ctx, *this);
    });
    chkActive->setTickedByCode(true);
    tripTypeInterlock();
    Enable_lstButtons(false);
    applyMode();
}

void StopSearchWindow::buildControls() {
    auto* top = new QVBoxLayout(this);
    StopTab = new ui::Tabs(QStringLiteral("StopTab"), this);
    top->addWidget(StopTab, 2);
    {
        QWidget* page = StopTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
        auto* grid = new QGridLayout(page);
        txtStopID = ui::textBox(QStringLiteral("txtStopID"), 20);
        txtStopDesc = ui::textBox(QStringLiteral("txtStopDesc"), 100);
        txtADDR1 = ui::textBox(QStringLiteral("txtADDR1"), 100);
        chkEntireAddress = new ui::CheckBox(QStringLiteral("chkEntireAddress"),
                                            QStringLiteral("Search Entire Address"), page);
        txtZIP = ui::textBox(QStringLiteral("txtZIP"), 10);
        cmbAREAMARK = new ui::MultiColumnCombo(QStringLiteral("cmbAREAMARK"), page);
        chkNoGeocode = new ui::CheckBox(QStringLiteral("chkNoGeocode"),
                                        QStringLiteral("Only Show Stops Not on Map"), page);
        chkGeocode =
            new ui::CheckBox(QStringLiteral("chkGeocode"), QStringLiteral("Only Show Stops on Map"), page);
        lstSchool = new ui::MultiColumnList(QStringLiteral("lstSchool"), page);
        lstSchool->setMultiSelect(true);
        int row = 0;
        grid->addWidget(caption(QStringLiteral("Stop &ID:"), txtStopID), row, 0);
        grid->addWidget(txtStopID, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Description:"), txtStopDesc), row, 0);
        grid->addWidget(txtStopDesc, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Address:"), txtADDR1), row, 0);
        grid->addWidget(txtADDR1, row++, 1);
        grid->addWidget(chkEntireAddress, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Zip:"), txtZIP), row, 0);
        grid->addWidget(txtZIP, row++, 1);
        grid->addWidget(caption(QStringLiteral("&Location:"), cmbAREAMARK), row, 0);
        grid->addWidget(cmbAREAMARK, row++, 1);
        grid->addWidget(chkNoGeocode, row++, 1);
        grid->addWidget(chkGeocode, row++, 1);
        grid->addWidget(caption(QStringLiteral("&School:"), lstSchool), 0, 2);
        grid->addWidget(lstSchool, 0, 3, row, 1);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 2);
    }
    {
        QWidget* page = StopTab->addPage(QStringLiteral("TripTypes"), QStringLiteral("Trip Types"));
        auto* grid = new QGridLayout(page);
        auto* frame = new QGroupBox(QStringLiteral("Show Stop Trip Types:  "), page);
        auto* frameLayout = new QHBoxLayout(frame);
        chkRIDEKINDS = new ui::CheckBox(QStringLiteral("chkRIDEKINDS"), QString(), frame);
        chkRIDEKINDS->setTristate(true);
        frameLayout->addWidget(chkRIDEKINDS);
        frameLayout->addStretch();
        lstRidekind = new ui::MultiColumnList(QStringLiteral("lstRidekind"), page);
        lstRidekind->setMultiSelect(true);
        lblRIDEKIND = caption(QStringLiteral("&Ridekind:"), lstRidekind);
        lblRIDEKIND->setObjectName(QStringLiteral("lblRIDEKIND"));
        cmbRUN = new ui::MultiColumnCombo(QStringLiteral("cmbRUN"), page);
        cmdRun = new QPushButton(QStringLiteral("Run:"), page);
        cmdRun->setObjectName(QStringLiteral("cmdRun"));
        chkNORUN = new ui::CheckBox(QStringLiteral("chkNORUN"), QStringLiteral("Stops w/o a Run"), page);
        chkNOSTUDENTS =
            new ui::CheckBox(QStringLiteral("chkNOSTUDENTS"), QStringLiteral("Stops w/o Students"), page);
        grid->addWidget(frame, 0, 0, 1, 2);
        grid->addWidget(lblRIDEKIND, 1, 0);
        grid->addWidget(lstRidekind, 1, 1);
        grid->addWidget(cmdRun, 2, 0);
        grid->addWidget(cmbRUN, 2, 1);
        grid->addWidget(chkNORUN, 3, 1);
        grid->addWidget(chkNOSTUDENTS, 4, 1);
    }
    {
        QWidget* page = StopTab->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
        auto* grid = new QGridLayout(page);
        chkGarage =
            new ui::CheckBox(QStringLiteral("chkGarage"), QStringLiteral("Show all Garage Stops:"), page);
        chkSchool =
            new ui::CheckBox(QStringLiteral("chkSchool"), QStringLiteral("Show all School Stops:"), page);
        cmbSTOPTYPE = new ui::MultiColumnCombo(QStringLiteral("cmbSTOPTYPE"), page);
        auto* status = new QGroupBox(QStringLiteral("Search Status"), page);
        auto* statusLayout = new QVBoxLayout(status);
        chkActive = new ui::CheckBox(QStringLiteral("chkActive"), QStringLiteral("Active Only:"), status);
        chkInactive =
            new ui::CheckBox(QStringLiteral("chkInactive"), QStringLiteral("Inactive Only:"), status);
        statusLayout->addWidget(chkActive);
        statusLayout->addWidget(chkInactive);
        grid->addWidget(chkGarage, 0, 0, 1, 2);
        grid->addWidget(chkSchool, 1, 0, 1, 2);
        grid->addWidget(caption(QStringLiteral("Show Only Specific &Type:"), cmbSTOPTYPE), 2, 0);
        grid->addWidget(cmbSTOPTYPE, 2, 1);
        grid->addWidget(status, 0, 2, 3, 1);
        grid->setRowStretch(3, 1);
    }
    auto* countRow = new QHBoxLayout;
    lblNumSelected = new QLabel(this);
    lblNumSelected->setObjectName(QStringLiteral("lblNumSelected"));
    txtNumSelected = ui::lockedBox(QStringLiteral("txtNumSelected"));
    txtNumSelected->setFrame(false);
    txtNumSelected->setMaximumWidth(90);
    countRow->addStretch();
    countRow->addWidget(lblNumSelected);
    countRow->addWidget(txtNumSelected);
    top->addLayout(countRow);
    lstStop = new ui::MultiColumnList(QStringLiteral("lstStop"), this);
    lstStop->setMultiSelect(true);
    top->addWidget(lstStop, 3);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cmdSearch = button("cmdSearch", "Find Now");
    cmdReset = button("cmdReset", "Reset");
    buttons->addStretch();
    cmdNew = button("cmdNew", "New");
    cmdEdit = button("cmdEdit", "Edit");
    cmdCOPY = button("cmdCOPY", "Copy Stop");
    cmdDelete = button("cmdDelete", "Delete");
    cmdDeleteAll = button("cmdDeleteAll", "Delete ALL");
    cmdGeocode = button("cmdGeocode", "Geocode");
    cmdShowStops = button("cmdShowStops", "Show Stops");
    PrintIt = button("PrintIt", "Print");
    buttons->addStretch();
    cmdExit = button("cmdExit", "Exit");
    top->addLayout(buttons);
    cmdSearch->setDefault(true);

    connect(cmdSearch, &QPushButton::clicked, this, &StopSearchWindow::cmdSearch_Click);
    connect(cmdReset, &QPushButton::clicked, this, &StopSearchWindow::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &StopSearchWindow::cmdExit_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &StopSearchWindow::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &StopSearchWindow::cmdDelete_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &StopSearchWindow::cmdDelete_ClickAll);
    connect(cmdShowStops, &QPushButton::clicked, this, &StopSearchWindow::cmdShowStops_Click);
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        if (m_hooks.openStopEditor) {
            m_hooks.openStopEditor(QString(), true, false);
        }
    });
    connect(cmdCOPY, &QPushButton::clicked, this, [this] {
        if (lstStop->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please select a stop from the list to copy."),
                             QStringLiteral("Select a Stop"));
        } else if (m_hooks.openStopEditor) {
            m_hooks.openStopEditor(lstStop->currentText(), false, true);
        }
    });
    connect(cmdGeocode, &QPushButton::clicked, this, [this] {
        if (m_hooks.geocode && m_searchSql) {
            m_hooks.geocode(*m_searchSql);
        }
    });
    connect(PrintIt, &QPushButton::clicked, this, [this] {
        if (m_hooks.openStopReports) {
            m_hooks.openStopReports();
        }
    });
    connect(chkActive, &ui::CheckBox::clickedOrSet, this,
            [this] { statusInterlock(chkActive, chkInactive); });
    connect(chkInactive, &ui::CheckBox::clickedOrSet, this,
            [this] { statusInterlock(chkInactive, chkActive); });
    connect(chkRIDEKINDS, &ui::CheckBox::clickedOrSet, this, &StopSearchWindow::tripTypeInterlock);
    connect(lstStop, &ui::MultiColumnList::rowDoubleClicked, this, &StopSearchWindow::rowDoubleClicked);
    resize(1000, 680);
}

void StopSearchWindow::applyMode() {
    if (m_options.mode == StopSearchMode::Maintenance) {
        return;
    }
    cmdExit->setText(QStringLiteral("OK"));
    for (QPushButton* b :
         {cmdNew, cmdEdit, cmdCOPY, cmdDelete, cmdDeleteAll, cmdGeocode, cmdShowStops, PrintIt}) {
        b->hide();
    }
    if (runMode()) {
        chkRIDEKINDS->setValueByCode(ui::CheckBox::Ticked);
        chkRIDEKINDS->setValueByCode(ui::CheckBox::Grayed);
        chkRIDEKINDS->setEnabled(false);
        chkNORUN->setTickedByCode(true);
        chkNORUN->setEnabled(false);
        cmbRUN->setEnabled(false);
        cmdRun->setEnabled(false);
        chkActive->setEnabled(false);
        tripTypeInterlock();
        return;
    }
    // Student mode: the student's school and trip type, regular stops; listed at once.
    chkRIDEKINDS->setTickedByCode(true);
    const int kind = lstRidekind->findRow(m_options.ridekind);
    if (kind >= 0) {
        lstRidekind->setSelected(kind, true);
    }
    const int school = lstSchool->findRow(m_options.school);
    if (school >= 0) {
        lstSchool->setSelected(school, true);
    }
    cmbSTOPTYPE->setValue(QStringLiteral("REGULAR"));
    if (lstSchool->selectedCount() > 0) {
        cmdSearch_Click();
    }
}

void StopSearchWindow::statusInterlock(ui::CheckBox* changed, ui::CheckBox* other) {
    if (changed->isTicked()) {
        other->setTickedByCode(false);
        other->setEnabled(false);
    } else {
        other->setEnabled(true);
    }
}

void StopSearchWindow::tripTypeInterlock() {
    const bool on = runMode() || chkRIDEKINDS->isTicked();
    if (on) {
        for (QWidget* w : std::initializer_list<QWidget*>{lstRidekind, lblRIDEKIND, chkNOSTUDENTS}) {
            w->setEnabled(true);
        }
        if (!runMode()) {
            for (QWidget* w : std::initializer_list<QWidget*>{cmbRUN, cmdRun, chkNORUN}) {
                w->setEnabled(true);
            }
        }
        return;
    }
    if (lstRidekind->selectedCount() > 0) {
        lookups::Load_lstRidekind(m_ctx, *this);
    }
    chkNORUN->setTickedByCode(false);
    chkNOSTUDENTS->setTickedByCode(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lstRidekind, lblRIDEKIND, cmbRUN, cmdRun, chkNORUN, chkNOSTUDENTS}) {
        w->setEnabled(false);
    }
}

StopCriteria StopSearchWindow::readCriteria() const {
    StopCriteria c;
    c.stopId = txtStopID->text();
    c.description = txtStopDesc->text();
    c.address = txtADDR1->text();
    c.entireAddress = chkEntireAddress->isTicked();
    c.zip = txtZIP->text();
    c.areamark = cmbAREAMARK->text();
    c.schools = selectedCodes(*lstSchool);
    c.stopType = cmbSTOPTYPE->value().isEmpty() ? cmbSTOPTYPE->text() : cmbSTOPTYPE->value();
    c.activeOnly = chkActive->isTicked();
    c.inactiveOnly = chkInactive->isTicked();
    c.onMap = chkGeocode->isTicked();
    c.notOnMap = chkNoGeocode->isTicked();
    c.ridekinds = selectedCodes(*lstRidekind);
    c.ridekindsBox = chkRIDEKINDS->value();
    c.run = cmbRUN->value().isEmpty() ? cmbRUN->text() : cmbRUN->value();
    c.noRun = chkNORUN->isTicked();
    c.noStudents = chkNOSTUDENTS->isTicked();
    c.allSchoolStops = chkSchool->isTicked();
    c.allGarageStops = chkGarage->isTicked();
    return c;
}

void StopSearchWindow::Enable_lstButtons(bool blnEnable) {
    for (QPushButton* b : {cmdEdit, cmdDelete, cmdCOPY, cmdShowStops, cmdGeocode, PrintIt, cmdDeleteAll}) {
        b->setEnabled(blnEnable);
    }
    // Without reports to open, Print stays off.
    if (!m_hooks.openStopReports) {
        PrintIt->setEnabled(false);
        PrintIt->setToolTip(QStringLiteral("The stop reports are not available yet."));
    }
}

void StopSearchWindow::cmdSearch_Click() {
    trap(m_ctx, QStringLiteral("cmdSearch_Click") + Module, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const StopCriteria criteria = readCriteria();
        const bool tripForm = isTripTypeForm(criteria, {});
        const db::Sql sql = buildStopSearch(criteria, {});
        ui::ListRows cells;
        std::optional<FoundCells> makeCells;
        m_ctx.zivavid->forEach(sql, [&](const db::Row& r) {
            if (!makeCells) {
                makeCells.emplace(r, tripForm);
            }
            cells.push_back((*makeCells)(r));
        });
        lstStop->clear();
        Enable_lstButtons(false);
        if (!cells.empty()) {
            lstStop->setColumns(tripForm ? tripTypeFormColumns() : stopFormColumns());
            lstStop->setRows(std::move(cells));
            Enable_lstButtons(true);
            m_searchSql = sql;
            // Only Stops reports on its stop search; Legdesk and Students keep their own selection.
            if (m_options.setsReportSelection) {
                m_ctx.runSelectionSql = sql;
            }
        }
        lblNumSelected->setText(QStringLiteral("Number of Stops Found:"));
        txtNumSelected->setText(QString::number(lstStop->rowCount()));
        QApplication::restoreOverrideCursor();
    });
}

void StopSearchWindow::cmdReset_Click() {
    trap(m_ctx, QStringLiteral("cmdReset_Click") + Module, [&] {
        for (QLineEdit* box : {txtStopID, txtStopDesc, txtADDR1, txtZIP}) {
            box->clear();
        }
        chkEntireAddress->setTickedByCode(false);
        cmbAREAMARK->clearText();
        chkActive->setTickedByCode(true);
        chkGarage->setTickedByCode(false);
        chkSchool->setTickedByCode(false);
        chkNoGeocode->setTickedByCode(false);
        cmbSTOPTYPE->clearText();
        lookups::Load_lstRidekind(m_ctx, *this);
        cmbRUN->clearText();
        chkNOSTUDENTS->setTickedByCode(false);
        if (!runMode()) {
            chkNORUN->setTickedByCode(false);
            chkRIDEKINDS->setTickedByCode(false);
        }
        tripTypeInterlock();
        lookups::Load_lstSchool(m_ctx, *this);
        lstStop->clear();
        lblNumSelected->clear();
        txtNumSelected->clear();
        Enable_lstButtons(false);
    });
}

void StopSearchWindow::cmdExit_Click() {
    trap(m_ctx, QStringLiteral("cmdExit_Click") + Module, [&] {
        if (runMode() && lstRidekind->selectedCount() == 0) {
            sys::showMessage(
                QStringLiteral("Oops, you have NOT selected a trip type.  Since you") +
                    QStringLiteral(" are working on runs you MUST select at least one Trip Type.  "
                                   "Please try again."),
                QStringLiteral("No Trip Type Selected"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        if (runMode()) {
            cmdSearch_Click();
        }
        if (studentMode()) {
            m_pickedStopId =
                lstStop->selectedCount() == 1 ? lstStop->text(lstStop->selectedRows().front()) : QString();
        }
        accept();
    });
}

void StopSearchWindow::rowDoubleClicked() {
    if (studentMode()) {
        cmdExit_Click();
    } else {
        cmdEdit_Click();
    }
}

void StopSearchWindow::cmdEdit_Click() {
    trap(m_ctx, QStringLiteral("cmdEdit_Click") + Module, [&] {
        if (m_options.mode != StopSearchMode::Maintenance) {
            sys::showMessage(
                QStringLiteral("Unable to Edit the stop from here.  If your intention is to view stop "
                               "detail or edit a particular stop, please complete your current activity "
                               "and go into Stops from the main Q.O.R. GIS Menu."),
                QStringLiteral("Unable to Edit"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        if (lstStop->selectedCount() == 0) {
            sys::showMessage(QStringLiteral("Please select a stop from the list to edit."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        if (!lstStop->currentText().trimmed().isEmpty() && m_hooks.openStopEditor) {
            m_hooks.openStopEditor(lstStop->currentText(), false, false);
        }
    });
}

void StopSearchWindow::cmdDelete_Click() {
    trap(m_ctx, QStringLiteral("cmdDelete_Click") + Module, [&] {
        if (lstStop->selectedCount() == 0 || lstStop->currentRow() < 0) {
            sys::showMessage(QStringLiteral("Please select a stop from the list to edit."),
                             QStringLiteral("Select a Stop"));
            return;
        }
        // The listed row's own stop (kept in a hidden last cell): the stop number need not be unique.
        const QStringList& cells = lstStop->rowCells(lstStop->currentRow());
        const qint64 intStopId = cells.value(cells.size() - 1).toLongLong();
        if (!m_ctx.zivavid->firstRow(
                {QStringLiteral("SELECT 1 FROM STOP WHERE INT_STOPID = ?"), {intStopId}})) {
            cmdSearch_Click();
            return;
        }
        const StopDeleteRefusal refusal = stopDeleteRefusal(*m_ctx.zivavid, intStopId);
        if (refusal.hasPassengers) {
            sys::showMessage(
                QStringLiteral("Stop can not be deleted.  Stop has passengers assigned to one or more of "
                               "its ridekinds.  Please remove the passengers before deleting the stop."),
                QStringLiteral("Delete Failed"));
        }
        if (refusal.onRun) {
            sys::showMessage(
                QStringLiteral("Stop can not be deleted.  One or more of the stop's ridekinds are on a "
                               "run.  Please remove the stop from the run before deleting."),
                QStringLiteral("Delete Failed"));
        }
        if (refusal.hasPassengers || refusal.onRun) {
            return;
        }
        deleteStop(*m_ctx.zivavid, intStopId);
        sys::showMessage(QStringLiteral("Stop has been deleted"), QStringLiteral("Stop Deleted"));
        cmdSearch_Click();
    });
}

void StopSearchWindow::cmdDelete_ClickAll() {
    trap(m_ctx, QStringLiteral("cmdDelete_ClickAll") + Module, [&] {
        if (lstStop->rowCount() == 0 || !m_searchSql) {
            return;
        }
        if (sys::showMessage(
                QStringLiteral("This will delete all 'Regular' Stops that are not on a run and remove any "
                               "students that are assigned to these stops, are you sure you would like "
                               "to continue?"),
                QStringLiteral("WARNING - Delete Stops"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return;
        }
        deleteRegularStopsOffRuns(*m_ctx.zivavid, searchStopIds(*m_ctx.zivavid, *m_searchSql));
        sys::showMessage(
            QStringLiteral("Regular stops that had no trip types assigned to a run were deleted.  Any "
                           "students assigned to these stops were removed.") +
                QStringLiteral("Please run Recalc Passenger Counts, to update the student totals."),
            QStringLiteral("Stops Were Deleted"));
    });
}

void StopSearchWindow::cmdShowStops_Click() {
    trap(m_ctx, QStringLiteral("cmdShowStops_Click") + Module, [&] {
        if (!m_searchSql) {
            return;
        }
        try {
            maplink::MapLink link;
            ShowPoints(link, m_ctx.paths.progPath, m_ctx.paths.dataPath, *m_searchSql,
                       QStringLiteral("Stops"));
        } catch (const Error& e) {
            if (e.number() != ErrMapNotRunning) {
                throw;
            }
            sys::showMessage(mapNotRunningText(), mapNotRunningTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
        }
    });
}

void StopSearchWindow::Refresh_lstStop() {
    const int current = lstStop->currentRow();
    const int topRow = lstStop->topRow();
    cmdSearch_Click();
    if (current < 0 || lstStop->rowCount() == 0) {
        return;
    }
    lstStop->setCurrentRow(std::min(current, lstStop->rowCount() - 1));
    lstStop->setTopRow(std::min(topRow, lstStop->rowCount() - 1));
}

StopSearchOutcome StopSearchWindow::outcome() const {
    return {m_searchSql, m_pickedStopId};
}

StopSearchOutcome runStopSearch(AppContext& ctx, const StopSearchOptions& options, QWidget* parent) {
    StopSearchWindow window(ctx, options, {}, parent);
    window.exec();
    return window.outcome();
}

}  // namespace zv::runs
