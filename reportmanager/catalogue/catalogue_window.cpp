/*
 * Shows the catalogue as a list with search criteria, and starts copying, editing and deleting for
 * the selected report. The selection lives in m_selReport and m_selName: selectRow sets it from a
 * row, the button handlers act on it, and Find_Click drops it when its report is no longer listed.
 * Editing hides this window and comeBack shows it again, and each showing leads through showEvent
 * to Form_Activate, which refreshes the groups and, after a save, the list. Handlers that may fail
 * run through trap under a procedure name.
 */
#include "reportmanager/catalogue/catalogue_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/page_layout.h"
#include "reportmanager/catalogue/catalogue_store.h"
#include "reportmanager/catalogue/copy_window.h"
#include "reportmanager/catalogue/properties_window.h"

namespace zv::reportmanager {

namespace {

using ui::WaitCursor;

}  // namespace

CatalogueWindow::CatalogueWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmSelReports"));
    setWindowTitle(QStringLiteral("Work With Reports"));
    build();
    // Must follow build, since the search reads the criteria from the widgets and fills the list.
    trap(m_ctx, procedure(QStringLiteral("Form_Load")), [&] { Find_Click(); });
}

// Both windows are made without this one as parent, so they are deleted here. They also delete
// themselves on closing, so the two members must be pointers that turn null by then, as QPointer
// does.
CatalogueWindow::~CatalogueWindow() {
    delete m_copy;
    delete m_properties;
}

QString CatalogueWindow::procedure(const QString& name) const {
    return name + QStringLiteral(" of Module: frmSelReports.");
}

void CatalogueWindow::build() {
    ui::FormBuilder form(this);
    form.title(QStringLiteral("lblTitle"), QStringLiteral("Reports"));
    m_onlyCustom = form.check(QStringLiteral("OnlyCustom"), QStringLiteral("Show Only Custom Reports:"));
    m_showAllGroups = form.check(QStringLiteral("ShowAllGroups"), QStringLiteral("Show Report's Groups:"));
    m_group = form.combo(QStringLiteral("cmbRptGroup"), QStringLiteral("Selected Report Group:"),
                         {{QStringLiteral("Group"), 1500}, {QStringLiteral("Description"), 3000}});
    m_group->setMinimumWidth(300);
    m_searchName = ui::textBox(QStringLiteral("SearchName"), 50);
    m_searchEntire = new QCheckBox(QStringLiteral("Search Entire"), this);
    m_searchEntire->setObjectName(QStringLiteral("SearchEntire"));
    form.row(QStringLiteral("Selected Report Name:"), {m_searchName, m_searchEntire});

    // Kept as a member because the selection, the search and the refresh after a save all work on
    // this list.
    m_list = form.wide(new ui::MultiColumnList(QStringLiteral("ItemList"), this));
    m_total = ui::lockedBox(QStringLiteral("TotSel"));
    m_total->setMaximumWidth(90);
    m_total->setFocusPolicy(Qt::NoFocus);
    form.field(QStringLiteral("Total Reports:"), m_total);

    auto* buttons = form.buttons();
    auto* find = buttons->add(QStringLiteral("Find"), QStringLiteral("&Find"));
    auto* reset = buttons->add(QStringLiteral("Reset"), QStringLiteral("&Reset"));
    buttons->addStretch();
    auto* add = buttons->add(QStringLiteral("Add"), QStringLiteral("&Copy / New"));
    auto* edit = buttons->add(QStringLiteral("Edit"), QStringLiteral("&Edit"));
    auto* remove = buttons->add(QStringLiteral("Delete"), QStringLiteral("&Delete"));
    buttons->addStretch();
    auto* exit = buttons->add(QStringLiteral("Exit"), QStringLiteral("E&xit"));
    ui::setDefaultButton(find);
    ui::setCancelButton(exit);

    connect(find, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Find_Click")), [&] { Find_Click(); }); });
    connect(reset, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Reset_Click")), [&] { Reset_Click(); }); });
    connect(add, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Add_Click")), [&] { Add_Click(); }); });
    connect(edit, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Edit_Click")), [&] { Edit_Click(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Delete_Click")), [&] { Delete_Click(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Exit_Click")), [&] { Exit_Click(); }); });
    // Changing a criterion only switches the group box; the list stays as it is until the next
    // search.
    connect(m_showAllGroups, &QCheckBox::toggled, this, [this] { enableGroupBox(); });
    connect(m_list, &ui::MultiColumnList::rowClicked, this, &CatalogueWindow::selectRow);
    // The row is selected first, because Edit_Click works on the stored selection and knows
    // nothing of the clicked row.
    connect(m_list, &ui::MultiColumnList::rowDoubleClicked, this, [this](int row) {
        selectRow(row);
        trap(m_ctx, procedure(QStringLiteral("ItemList_DblClick")), [&] { Edit_Click(); });
    });
    // No toggled signal has come yet, so the first state of the group box is set by hand.
    enableGroupBox();
    resize(760, 560);
}

void CatalogueWindow::enableGroupBox() {
    m_group->setEnabled(m_showAllGroups->isTicked());
}

// Comes with each showing, also when comeBack brings the window back, so the groups are read anew
// each time.
void CatalogueWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    trap(m_ctx, procedure(QStringLiteral("Form_Activate")), [&] { Form_Activate(); });
}

void CatalogueWindow::Form_Activate() {
    ui::ListRows rows;
    for (const ReportGroup& group : reportGroups(m_ctx.connection(Database::Report)))
        rows.push_back({group.group, group.description});
    m_group->setRows(std::move(rows));
    if (m_reportSaved) {
        // Both positions are taken before Find_Click, which replaces the rows of the list they
        // refer to.
        const int row = m_list->currentRow();
        const int top = m_list->topRow();
        Find_Click();
        m_list->setTopRow(top);
        // The saved report stays selected where it now sorts; otherwise the position is kept.
        if (m_selReport.isEmpty() && row >= 0 && row < m_list->rowCount())
            selectRow(row);
    }
}

// Reads the criteria, replaces columns and rows together, then matches the selection against the
// new list. Opening, resetting, deleting and coming back after a save all use it, so this is the
// one place where the list is filled.
void CatalogueWindow::Find_Click() {
    // Lives until the end of the method, so the wait cursor also goes when the search throws.
    const WaitCursor wait;
    CatalogueFilter filter;
    filter.onlyCustom = m_onlyCustom->isTicked();
    filter.showAllGroups = m_showAllGroups->isTicked();
    filter.group = m_group->text();
    filter.name = m_searchName->text();
    filter.searchEntire = m_searchEntire->isChecked();
    const auto found = findReports(m_ctx.connection(Database::Report), filter);

    // The ID column has width 0 but must stay the first: selectRow reads the ID from column 0, and
    // the selection is looked up there.
    ui::ListColumns columns{{QStringLiteral("ID"), 0, Qt::AlignLeft, true},
                            {QStringLiteral("Report"), 3000},
                            {QStringLiteral("Description"), 4500}};
    if (filter.showAllGroups)
        columns.push_back({QStringLiteral("Group"), 3000});
    columns.push_back({QStringLiteral("Custom")});
    m_list->setColumns(std::move(columns));
    ui::ListRows rows;
    rows.reserve(found.size());
    for (const CatalogueRow& row : found) {
        // Cells follow the order of the columns above. Group is added on the same condition in
        // both places; otherwise "Yes" would stand under the wrong heading.
        QStringList cells{row.id, row.name, row.description};
        if (filter.showAllGroups)
            cells << row.group;
        cells << (row.standard ? QString() : QStringLiteral("Yes"));
        rows.push_back(std::move(cells));
    }
    m_list->setRows(std::move(rows));
    enableGroupBox();
    // Counts rows, not reports: with groups shown, a report in two groups counts twice.
    m_total->setText(QString::number(found.size()));
    // A selection whose report is no longer listed is no selection.
    const int still = m_selReport.isEmpty() ? -1 : m_list->findRow(m_selReport, 0);
    // Without this, Edit and Delete could act on a report the list no longer shows.
    if (still < 0) {
        m_selReport.clear();
        m_selName.clear();
    } else {
        m_list->setCurrentRow(still);
    }
}

void CatalogueWindow::selectRow(int row) {
    // Accepts any number, so callers may pass a row without testing it; one outside the list
    // leaves the selection as it was.
    if (row < 0 || row >= m_list->rowCount())
        return;
    m_list->setCurrentRow(row);
    m_selReport = m_list->cell(row, 0).trimmed();
    m_selName = m_list->cell(row, 1);
}

void CatalogueWindow::Reset_Click() {
    // Unticking sends toggled when the state changes, and the group box follows without a call
    // here.
    m_onlyCustom->setChecked(false);
    m_showAllGroups->setChecked(false);
    m_group->clearText();
    Find_Click();
}

void CatalogueWindow::Add_Click() {
    if (m_selReport.trimmed().isEmpty()) {
        sys::showMessage(QStringLiteral("Oops, you did not select a Report to Copy."),
                         QStringLiteral("No Report Selected - Can't Copy to Customize"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        return;
    }
    // At most one copy window exists; one that is left over goes before the new one is made.
    delete m_copy;
    m_copy = new CopyWindow(m_ctx, m_selReport, m_selName);
    m_copy->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_copy, &CopyWindow::created, this, [this](const QString& id) {
        m_selReport = id;
        m_selName.clear();
        Find_Click();
        openProperties();
    });
    connect(m_copy, &CopyWindow::closed, this, &CatalogueWindow::comeBack);
    // A dialog over the catalogue, which stays in sight under it.
    m_copy->setWindowModality(Qt::ApplicationModal);
    m_copy->show();
}

void CatalogueWindow::Edit_Click() {
    // The profile is read again because the report may have been deleted since the list was
    // filled. With nothing selected, the database is not asked.
    if (m_selReport.trimmed().isEmpty() || !readProfile(m_ctx.connection(Database::Report), m_selReport)) {
        m_selReport.clear();
        m_selName.clear();
        sys::showMessage(QStringLiteral("Oops, you did not select a Report to Edit."),
                         QStringLiteral("No Report Selected - Can't Edit"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        return;
    }
    openProperties();
}

void CatalogueWindow::openProperties() {
    delete m_properties;
    // Cleared for each editing; the saved signal sets it, and Form_Activate reads it when the
    // catalogue is shown again.
    m_reportSaved = false;
    m_properties = new PropertiesWindow(m_ctx, m_selReport, m_openDesigner);
    m_properties->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_properties, &PropertiesWindow::saved, this, [this] { m_reportSaved = true; });
    connect(m_properties, &PropertiesWindow::closed, this, &CatalogueWindow::comeBack);
    m_properties->show();
    hide();
}

void CatalogueWindow::comeBack() {
    // Both windows report their closing here, and the catalogue returns only when neither is in
    // sight. A copy window that closes while the properties are open must not bring it back.
    if (!isVisible() && !(m_copy && m_copy->isVisible()) && !(m_properties && m_properties->isVisible()))
        show();
}

void CatalogueWindow::Delete_Click() {
    deleteSelectedReport();
    // Whatever happened, the list is found again with the criteria as they now stand.
    Find_Click();
}

void CatalogueWindow::deleteSelectedReport() {
    if (m_selReport.trimmed().isEmpty()) {
        sys::showMessage(QStringLiteral("Oops, you did not select a Report to Delete."),
                         QStringLiteral("No Report Selected - Can't Delete"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        return;
    }
    // Any answer but Yes leaves both the report and the selection as they are.
    if (sys::showMessage(QStringLiteral("Are you sure you want to remove this Report?"),
                         QStringLiteral("Please Confirm Removal of this Report"), sys::Buttons::YesNo,
                         sys::Icon::Question) != sys::Answer::Yes)
        return;
    db::Connection& report = m_ctx.connection(Database::Report);
    // Read after the question, since the report may have gone while it stood open. In that case
    // nothing is deleted and only the selection is cleared.
    const auto profile = readProfile(report, m_selReport);
    // deleteReport refuses a standard report too, but only with deleted false; this test is what
    // lets the user be told why.
    if (profile && profile->standard) {
        sys::showMessage(
            QStringLiteral(
                "Oops, you selected a standard report which you cannot delete.  Please try again."),
            QStringLiteral("Standard Report Selected - Can't Delete"), sys::Buttons::Ok, sys::Icon::Warning);
        return;
    }
    if (profile) {
        const DeleteResult result = deleteReport(report, m_ctx.paths.reportPath, profile->id);
        // Sent before the message about files left over, so listeners do not wait for the user to
        // close it.
        if (result.deleted)
            Q_EMIT reportDeleted();
        // Filled only after the rows were deleted, so the message can say that the report was
        // removed.
        if (!result.filesLeft.isEmpty())
            sys::showMessage(
                QStringLiteral("The report was removed, but Q.O.R. could NOT delete its format file "
                               "%1.  Please delete it yourself.")
                    .arg(result.filesLeft.join(QStringLiteral(", "))),
                QStringLiteral("Error - Q.O.R. Could Not Delete Report Format"), sys::Buttons::Ok,
                sys::Icon::Warning);
    }
    m_selReport.clear();
    m_selName.clear();
}

void CatalogueWindow::Exit_Click() {
    // Exit ends the whole application's event loop, not just this window.
    close();
    QApplication::quit();
}

}  // namespace zv::reportmanager
