/*
 * Lets the user give groups of runs a new bell time and, if wanted, move their run times along.
 * Form_Load reads the selection into m_groups and fills one grid row per group in the same order;
 * the row number is the link between the two, so rows must not be sorted or removed on their own.
 * The bulk buttons just write text into the New Bell Time column. ChangeBell_Click then plans from
 * the grid, stores the change, brings groups and grid up to date, starts the dead-head calculation
 * when needed and emits runsChanged.
 */
#include "runs/groups/bell_time_change_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/window_frame.h"
#include "runs/groups/bell_time_store.h"
#include "runs/groups/calc_dead_head_window.h"

namespace zv::runs {

namespace {

// Must keep the order of the header labels and of the items built in Form_Load. NewColumn comes
// last and doubles as the count of read-only columns before it.
constexpr int SchoolColumn = 0, CurrentColumn = 1, NumRunsColumn = 2, NewColumn = 3;
// Appended to a method's name for trap, as in "Form_Load of Module: BellTimeChange."
const QString Module = QStringLiteral(" of Module: BellTimeChange.");
const QString WorkingText = QStringLiteral("*** Changing Bell Times ***");

void paint(QLabel* label, const char* background) {
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; padding: 2px; }")
                             .arg(QString::fromLatin1(background)));
}

}  // namespace

BellTimeChangeWindow::BellTimeChangeWindow(AppContext& ctx, db::Sql schoolSelection, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_selection(std::move(schoolSelection)) {
    setObjectName(QStringLiteral("BellTimeChange"));
    setWindowTitle(QStringLiteral("Bell Time Change"));
    // Closing hides the window but does not delete it, so its lifetime stays with the parent or
    // owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildLayout();
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // Ten seconds, once: how long the finished message stays before Timer1_Timer hides it.
    m_timer1.setInterval(10000);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &BellTimeChangeWindow::Timer1_Timer);
    // Has to come after buildLayout, since it fills the grid and the combo box created there.
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [this] { Form_Load(); });
}

BellTimeChangeWindow::~BellTimeChangeWindow() = default;

// Creates the widgets without a parent; adding them to layouts that end up on this window or a
// group box gives them one, and so an owner. The signals are connected last, so the initial
// setChecked calls do not reach updateVisibility; Form_Load calls it once the rows are in.
void BellTimeChangeWindow::buildLayout() {
    auto* title = new QLabel(QStringLiteral("Change Bell Times"));
    title->setObjectName(QStringLiteral("Title"));
    ui::styleHeading(title);

    m_model = new QStandardItemModel(0, 4, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("School"), QStringLiteral("Current Bell Time"),
                                        QStringLiteral("Number of Runs"), QStringLiteral("New Bell Time")});
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("BellTimeGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A single click opens the editor, but just in the New Bell Time column, as Form_Load makes
    // the other cells read-only.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    auto* gridBox = new QGroupBox(QStringLiteral("Bell Time Summary of Selected Runs"));
    (new QVBoxLayout(gridBox))->addWidget(m_grid);

    m_setTimes = new QPushButton(QStringLiteral("Set all selected New Bell Times to:"));
    m_setTimes->setObjectName(QStringLiteral("SetTimes"));
    m_setTime = new QLineEdit;
    m_setTime->setObjectName(QStringLiteral("SetTime"));
    m_addMin = new QPushButton(
        QStringLiteral("Add / Subtract following number of minutes to all selected New Bell Times:"));
    m_addMin->setObjectName(QStringLiteral("AddMin"));
    m_minChanged = new QLineEdit(QStringLiteral("0"));
    m_minChanged->setObjectName(QStringLiteral("MinChanged"));

    m_changeRunTime = new QCheckBox(QStringLiteral("Change Run Time to Honor New Bell Time"));
    m_changeRunTime->setObjectName(QStringLiteral("Change_Run_Time"));
    m_changeRunTime->setChecked(true);

    m_calcMethod = new QGroupBox(QStringLiteral("Calculate New Run Start/End Times Using:"));
    m_calcMethod->setObjectName(QStringLiteral("CalcMethod"));
    // The two radio buttons exclude each other because the layout gives them the same parent, the
    // group box.
    m_sameGap =
        new QRadioButton(QStringLiteral("The Same Time Span between the Run and Bell Time before Change"));
    m_sameGap->setObjectName(QStringLiteral("SameGap"));
    m_sameGap->setChecked(true);
    m_fixedMinutes = new QRadioButton(QStringLiteral("A Fixed Number of Minutes"));
    m_fixedMinutes->setObjectName(QStringLiteral("FixedMinutes"));
    m_numOfMinutesLabel = new QLabel(QStringLiteral("Number of Fixed Minutes:"));
    m_numOfMinutes = new QLineEdit(QStringLiteral("5"));
    m_numOfMinutes->setObjectName(QStringLiteral("NumOfMinutes"));
    m_numOfMinutesLabel->setBuddy(m_numOfMinutes);
    auto* method = new QGridLayout(m_calcMethod);
    method->addWidget(m_sameGap, 0, 0, 1, 2);
    method->addWidget(m_fixedMinutes, 1, 0, 1, 2);
    method->addWidget(m_numOfMinutesLabel, 2, 0);
    method->addWidget(m_numOfMinutes, 2, 1);

    auto* timeToUseLabel = new QLabel(QStringLiteral("Time To Calculate From:"));
    m_timeToUse = new QComboBox;
    m_timeToUse->setObjectName(QStringLiteral("TimeToUse"));
    // Free text can be typed here, so ChangeBell_Click has to cope with entries that are not in
    // the list.
    m_timeToUse->setEditable(true);
    timeToUseLabel->setBuddy(m_timeToUse);

    m_changeBell = new QPushButton(QStringLiteral("Change Bell Times"));
    m_changeBell->setObjectName(QStringLiteral("ChangeBell"));
    m_exit = new QPushButton(QStringLiteral("Exit"));
    m_exit->setObjectName(QStringLiteral("Exit_Change"));

    m_statMsg = new QLabel(WorkingText);
    m_statMsg->setObjectName(QStringLiteral("StatMsg"));
    paint(m_statMsg, "#ff6060");
    m_statMsg->hide();
    m_progress1 = new QProgressBar;
    m_progress1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress2 = new QProgressBar;
    m_progress2->setObjectName(QStringLiteral("ProgressBar2"));
    for (QProgressBar* bar : {m_progress1, m_progress2}) {
        bar->setRange(0, 100);
        bar->hide();
    }

    auto* controls = new QGridLayout;
    controls->addWidget(m_setTimes, 0, 0);
    controls->addWidget(m_setTime, 0, 1);
    controls->addWidget(m_addMin, 1, 0);
    controls->addWidget(m_minChanged, 1, 1);
    controls->addWidget(m_changeRunTime, 2, 0, 1, 2);
    controls->addWidget(m_calcMethod, 3, 0, 1, 2);
    controls->addWidget(timeToUseLabel, 4, 0);
    controls->addWidget(m_timeToUse, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_changeBell);
    buttons->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(gridBox, 1);
    layout->addLayout(controls);
    layout->addWidget(m_statMsg);
    layout->addWidget(m_progress1);
    layout->addWidget(m_progress2);
    layout->addLayout(buttons);

    connect(m_setTimes, &QPushButton::clicked, this,
            [this] { trap(m_ctx, QStringLiteral("SetTimes_Click") + Module, [this] { SetTimes_Click(); }); });
    connect(m_addMin, &QPushButton::clicked, this,
            [this] { trap(m_ctx, QStringLiteral("AddMin_Click") + Module, [this] { AddMin_Click(); }); });
    connect(m_changeBell, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("ChangeBell_Click") + Module, [this] { ChangeBell_Click(); });
    });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    ui::setCancelButton(m_exit);
    connect(m_changeRunTime, &QCheckBox::toggled, this, &BellTimeChangeWindow::updateVisibility);
    // Listening to one radio button is enough, because choosing SameGap also toggles FixedMinutes
    // off.
    connect(m_fixedMinutes, &QRadioButton::toggled, this, &BellTimeChangeWindow::updateVisibility);
    resize(720, 640);
}

void BellTimeChangeWindow::Form_Load() {
    m_timeToUse->addItems({QStringLiteral("Start Time"), QStringLiteral("End Time")});
    m_timeToUse->setCurrentText(QStringLiteral("Start Time"));
    // From here on m_groups[i] belongs to grid row i; the bulk buttons and ChangeBell_Click index
    // it by row.
    m_groups = buildBellGroups(readBellSelection(*m_ctx.zivavid, m_selection));
    m_model->setRowCount(0);
    for (const BellGroup& g : m_groups) {
        // New Bell Time starts empty. appendRow hands the items to the model, which then owns
        // them.
        QList<QStandardItem*> items{new QStandardItem(g.school), new QStandardItem(g.bellText),
                                    new QStandardItem(QString::number(g.runs.size())), new QStandardItem()};
        for (int c = 0; c < NewColumn; ++c) {
            items[c]->setEditable(false);
        }
        m_model->appendRow(items);
    }
    m_grid->resizeColumnsToContents();
    updateVisibility();
}

// Hides controls without clearing them. The bulk buttons and the calculation box need
// Change_Run_Time to be ticked; the number of minutes also needs FixedMinutes. The grid stays
// visible, so new bell times can still be typed with the box unticked.
void BellTimeChangeWindow::updateVisibility() {
    const bool on = m_changeRunTime->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_calcMethod, m_setTimes, m_setTime, m_addMin, m_minChanged}) {
        w->setVisible(on);
    }
    const bool fixed = on && m_fixedMinutes->isChecked();
    m_numOfMinutes->setVisible(fixed);
    m_numOfMinutesLabel->setVisible(fixed);
}

// A cell without an item reads as empty text.
QString BellTimeChangeWindow::cell(int row, int column) const {
    const QStandardItem* item = m_model->item(row, column);
    return item ? item->text() : QString();
}

// The row must exist: item() gives null outside the grid.
void BellTimeChangeWindow::setNewBellText(int row, const QString& text) {
    m_model->item(row, NewColumn)->setText(text);
}

void BellTimeChangeWindow::selectRows(const std::vector<int>& rows) {
    m_grid->clearSelection();
    for (int row : rows) {
        // The Rows flag widens column 0 to the full row, which selectedRows needs, as Qt reports
        // just the rows selected in all columns.
        m_grid->selectionModel()->select(m_model->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

std::vector<int> BellTimeChangeWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // The selection model promises no order, so the rows are sorted to run from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Copies the text as typed into the selected rows; no check happens at this point.
void BellTimeChangeWindow::SetTimes_Click() {
    for (int row : selectedRows()) {
        setNewBellText(row, m_setTime->text());
    }
    // Making the first cell current also selects it, so the rows have to be picked again for a
    // further bulk step.
    m_grid->setCurrentIndex(m_model->index(0, 0));
}

// Shifts from the bell time held in the group, not from the text in the New column: pressing twice
// with 10 gives ten minutes, not twenty. The group moves on when a change is stored. Where
// shiftedBellText gives none, the cell keeps its text.
void BellTimeChangeWindow::AddMin_Click() {
    const int minutes = minutesToAdd(m_minChanged->text());
    for (int row : selectedRows()) {
        if (const auto text = shiftedBellText(m_groups[static_cast<std::size_t>(row)], minutes)) {
            setNewBellText(row, *text);
        }
    }
    m_grid->setCurrentIndex(m_model->index(0, 0));
}

void BellTimeChangeWindow::ChangeBell_Click() {
    std::vector<BellEntry> entries;
    // Takes all rows, selected or not, in grid order, so that the row numbers in the plan fit both
    // the model and m_groups.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        entries.push_back({cell(row, SchoolColumn), cell(row, CurrentColumn), cell(row, NewColumn)});
    }
    BellChangeChoices choices;
    choices.changeRunTimes = m_changeRunTime->isChecked();
    choices.method = m_fixedMinutes->isChecked() ? BellSpanMethod::FixedMinutes : BellSpanMethod::SameSpan;
    // Text other than End Time, apart from outer spaces, counts as the start time.
    choices.fromEnd = m_timeToUse->currentText().trimmed() == QStringLiteral("End Time");
    const BellPlanResult planned = planBellChange(entries, choices, m_numOfMinutes->text());
    // A refused plan ends here with its message, before the status, the database or the groups are
    // touched.
    if (!planned.plan) {
        sys::showMessage(planned.problem, QStringLiteral("Bell Time Change"), sys::Buttons::Ok,
                         sys::Icon::Warning);
        return;
    }
    const BellChangePlan& plan = *planned.plan;
    // Ends the countdown of an earlier change, which could otherwise hide the status shown next.
    m_timer1.stop();
    paint(m_statMsg, "#ff6060");
    m_statMsg->setText(WorkingText);
    m_statMsg->show();
    m_progress1->setValue(0);
    m_progress2->setValue(0);
    m_progress1->show();
    m_progress2->show();
    // The whole change is one transaction: it is written before the window takes input again.
    m_changed = changeBellTimes(*m_ctx.zivavid, plan, m_groups, sys::now());
    // Comes after the store, so an exception from it leaves groups and grid at the old times. The
    // new bell becomes the current one: after a change from 8:00 to 8:15, a later AddMin_Click
    // starts from 8:15.
    for (const BellChangePlan::Group& g : plan.groups) {
        BellGroup& changed = m_groups[static_cast<std::size_t>(g.row)];
        changed.bellTime = g.newBell;
        changed.bellText = timeOfDayText(g.newBell);
        m_model->item(g.row, CurrentColumn)->setText(cell(g.row, NewColumn));
    }
    m_progress1->setValue(100);
    m_progress2->setValue(100);
    paint(m_statMsg, "#60e060");
    m_statMsg->setText(bellChangedText(m_changed));
    m_timer1.start();
    // A change of the bell alone leaves the run times as they were and skips this, as does a
    // change that touched no run or a context without deadHead.
    if (plan.choices.changeRunTimes && m_changed > 0 && m_ctx.deadHead) {
        // The dead head of every route follows, in its own window, which shows the result and closes.
        delete m_deadHead.data();
        m_deadHead = new CalcDeadHeadWindow(m_ctx, this);
        // This window frees itself on closing, unlike the one that opens it.
        m_deadHead->setAttribute(Qt::WA_DeleteOnClose);
        m_deadHead->show();
        // Called directly after show, so the calculation begins without a click by the user.
        m_deadHead->Calculate_Click();
    }
    m_grid->setCurrentIndex(m_model->index(0, 0));
    // Sent for an accepted plan even when no run changed; by now the new times are stored, so
    // listeners can read them.
    Q_EMIT runsChanged();
}

// Puts the label back to the working look before hiding it, ready for the next change. The stop
// matters when this is called before the time runs out; a single-shot timer that has fired is
// already stopped.
void BellTimeChangeWindow::Timer1_Timer() {
    m_progress1->hide();
    m_progress2->hide();
    paint(m_statMsg, "#ff6060");
    m_statMsg->setText(WorkingText);
    m_statMsg->hide();
    m_timer1.stop();
}

}  // namespace zv::runs
