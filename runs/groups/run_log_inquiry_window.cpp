/*
 * Builds the run log dialog in code, fills its activity code list and runs a first search before
 * the constructor returns. Each search reads the fields afresh into a RunLogCriteria, has
 * findRunLog query the zivavid connection and refills the list; the codes come from the work
 * connection. The load and the button click run inside trap, under the name of their procedure.
 */
#include "runs/groups/run_log_inquiry_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/window_frame.h"
#include "runs/groups/run_log_inquiry.h"

namespace zv::runs {

namespace {
// Follows the procedure name in what trap is given: "Search_Click of Module: RunLogInquiry."
const QString Module = QStringLiteral(" of Module: RunLogInquiry.");
}

// The widgets are made without a parent and become children of the dialog through its layout, so
// Qt deletes them with it. The signals are connected before the load step, so changes made while
// loading already reach the handlers.
RunLogInquiryWindow::RunLogInquiryWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("RunLogInquiry"));
    setWindowTitle(QStringLiteral("Run Log "));
    setModal(true);
    auto* title = new QLabel(QStringLiteral("Run Activity Log"));
    ui::styleHeading(title);

    m_runId = new QLineEdit;
    m_runId->setObjectName(QStringLiteral("RunID"));
    m_begDate = new ui::DateEdit(QStringLiteral("BegDate"));
    m_endDate = new ui::DateEdit(QStringLiteral("EndDate"));
    m_cmbActivityCode = new ui::MultiColumnCombo(QStringLiteral("cmbActivityCode"));
    m_cmbActivityCode->setColumns(
        {{QStringLiteral("Activity Code"), 2000}, {QStringLiteral("Description"), 3000}});
    m_actDesc = new QLineEdit;
    m_actDesc->setObjectName(QStringLiteral("ActDesc"));
    m_actDesc->setReadOnly(true);
    m_actDesc->setStyleSheet(QStringLiteral("background: #d0d0d0; color: black;"));
    m_logList = new ui::MultiColumnList(QStringLiteral("LogList"));
    m_search = new QPushButton(QStringLiteral("Find All"));
    m_search->setObjectName(QStringLiteral("Search"));
    // As the default button it also answers the Enter key.
    m_search->setDefault(true);
    m_exit = new QPushButton(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("Exit"));

    auto* criteria = new QGridLayout;
    auto* runLabel = new QLabel(QStringLiteral("Run ID:"));
    runLabel->setBuddy(m_runId);
    auto* fromLabel = new QLabel(QStringLiteral("From:"));
    fromLabel->setBuddy(m_begDate);
    auto* toLabel = new QLabel(QStringLiteral("To:"));
    toLabel->setBuddy(m_endDate);
    auto* codeLabel = new QLabel(QStringLiteral("Selected Activity Type:"));
    codeLabel->setBuddy(m_cmbActivityCode);
    criteria->addWidget(runLabel, 0, 0);
    criteria->addWidget(m_runId, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("Log Date Range:")), 1, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromLabel);
    dates->addWidget(m_begDate);
    dates->addWidget(toLabel);
    dates->addWidget(m_endDate);
    dates->addStretch();
    criteria->addLayout(dates, 1, 1);
    criteria->addWidget(codeLabel, 2, 0);
    auto* code = new QHBoxLayout;
    m_cmbActivityCode->setMinimumWidth(160);
    code->addWidget(m_cmbActivityCode);
    code->addWidget(m_actDesc, 1);
    criteria->addLayout(code, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_search);
    buttons->addWidget(m_exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(criteria);
    layout->addWidget(m_logList, 1);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(m_search, &QPushButton::clicked, this,
            [this] { trap(m_ctx, QStringLiteral("Search_Click") + Module, [this] { Search_Click(); }); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    // Cells count from zero, so cell 1 is the description. The field follows the chosen row, not
    // the text typed in the box.
    connect(m_cmbActivityCode, &QComboBox::currentIndexChanged, this,
            [this] { m_actDesc->setText(m_cmbActivityCode->rowCell(1)); });
    // Reading the codes and the first search share one trap: when the codes cannot be read, the
    // search is not run either.
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [this] {
        ui::ListRows rows;
        for (const auto& [codeText, description] : readActivityCodes(*m_ctx.work)) {
            rows.push_back({codeText, description});
        }
        m_cmbActivityCode->setRows(std::move(rows));
        // The box is emptied before the search so that no code narrows the first list.
        m_cmbActivityCode->clearText();
        Search_Click();
    });
}

RunLogInquiryWindow::~RunLogInquiryWindow() = default;

QString RunLogInquiryWindow::activityDescription() const {
    return m_actDesc->text();
}

// Has no trap of its own: called directly, it lets a database error through to the caller.
void RunLogInquiryWindow::Search_Click() {
    bool ok = true;
    RunLogCriteria criteria;
    // The code is checked before the query and before the list is cleared below; that order is
    // what keeps the old rows after a refusal.
    criteria.activityCode = readActivityCode(m_cmbActivityCode->text(), &ok);
    if (!ok) {
        sys::showMessage(activityCodeRefusedText(m_cmbActivityCode->text()),
                         QStringLiteral("Run Activity Log"), sys::Buttons::Ok, sys::Icon::Warning);
        return;
    }
    criteria.runIdPrefix = m_runId->text().trimmed();
    // An empty date box leaves its side of the range open: with From alone, everything since that
    // day is found.
    criteria.from = m_begDate->isEmpty() ? std::nullopt : m_begDate->date();
    criteria.to = m_endDate->isEmpty() ? std::nullopt : m_endDate->date();
    // Qt stacks override cursors, so each set needs its restore. The destructor does it even when
    // the query throws.
    struct Hourglass {
        Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Hourglass() { QApplication::restoreOverrideCursor(); }
    };
    // Declared outside the block so that the lines outlive the hourglass, which ends with the
    // query.
    std::vector<RunLogLine> lines;
    {
        const Hourglass hourglass;
        lines = findRunLog(*m_ctx.zivavid, criteria);
    }
    m_logList->clear();
    // With nothing found the list stays cleared, and its columns are not set again.
    if (lines.empty()) {
        return;
    }
    m_logList->setColumns({{QStringLiteral("Run ID")},
                           {QStringLiteral("Stop ID"), 2000},
                           {QStringLiteral("Log Date"), 2000},
                           {QStringLiteral("Description"), 3500},
                           {QStringLiteral("Trip Type"), 2000},
                           {QStringLiteral("LogID")}});
    ui::ListRows rows;
    rows.reserve(lines.size());
    for (const RunLogLine& l : lines) {
        // The cells must stand in the order of the columns set above.
        rows.push_back({l.runId, l.stopId, l.logDate, l.description, l.ridekind, l.logId});
    }
    m_logList->setRows(std::move(rows));
}

}  // namespace zv::runs
