/*
 * Shows seven pairs of check box and value and writes the ticked values to the runs selected at
 * that moment. Pressing Change reads the values first and stops on a refused overfill; otherwise
 * it changes run by run, reports the count, emits runsChanged and starts the timer that hides the
 * progress. The pairs are addressed by position, so the table in buildLayout, the arrays m_fields
 * and m_combos, and readValues must keep the same order.
 */
#include "runs/groups/group_change_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/system/seams.h"
#include "platform/ui/check_box.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/window_frame.h"

namespace zv::runs {

namespace {

const QString Module = QStringLiteral(" of Module: frmGroupRunChange.");

// The white background marks a value that will be written; an empty style sheet gives the control
// its normal look back.
void enableValue(QWidget* value, bool on) {
    value->setEnabled(on);
    value->setStyleSheet(on ? QStringLiteral("background: white; color: black;") : QString());
}

void paint(QLabel* label, const char* background) {
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; padding: 2px; }")
                             .arg(QString::fromLatin1(background)));
}

}  // namespace

GroupChangeWindow::GroupChangeWindow(AppContext& ctx, std::function<QStringList()> selectedRuns,
                                     QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_selectedRuns(std::move(selectedRuns)) {
    setObjectName(QStringLiteral("frmGroupRunChange"));
    setWindowTitle(QStringLiteral("Group Run Change"));
    setModal(true);
    buildLayout();
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(5000);
    // Clears the bar and the message after the pause, so that the count of changed runs can be
    // read first.
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        m_progress->hide();
        m_statMsg->hide();
    });
    // Runs last, because the combos that the lists are loaded for are created in buildLayout.
    trap(m_ctx, QStringLiteral("Form_Load") + Module, [this] { Form_Load(); });
}

GroupChangeWindow::~GroupChangeWindow() = default;

void GroupChangeWindow::buildLayout() {
    struct Spec {
        const char *box, *caption, *control;
    };
    // The position is the index used everywhere: 0 to 4 are the trimmed codes, 5 is the capacity
    // and 6 the overfill. Moving a row here without changing readValues would write a value to the
    // wrong column.
    const Spec specs[7] = {{"ChangeLegclan", "Change  Run Family", "cmbLegclan"},
                           {"ChangeLocation", "Change  Location", "cmbAREAMARK"},
                           {"ChangeSchool", "Change  School", "cmbSchool"},
                           {"ChangeRidekind", "Change Trip Type", "cmbRidekind"},
                           {"ChangeFleetkind", "Change Vehicle Type", "cmbFLEETKIND"},
                           {"ChangeCapacity", "Change Capacity", "cmbCapacity"},
                           {"ChangeOverfill", "Change Overfill", "OverFill"}};
    auto* title = new QLabel(QStringLiteral("Group Run Change"));
    ui::styleHeading(title);
    auto* grid = new QGridLayout(this);
    grid->addWidget(title, 0, 0, 1, 2);
    for (int i = 0; i < 7; ++i) {
        auto* box =
            new ui::CheckBox(QString::fromLatin1(specs[i].box), QString::fromLatin1(specs[i].caption));
        QWidget* value = nullptr;
        // Only the first six have a combo, so m_combos must not be indexed with 6; the overfill is
        // a plain text field.
        if (i < 6) {
            auto* combo = new ui::MultiColumnCombo(QString::fromLatin1(specs[i].control));
            m_combos[i] = combo;
            value = combo;
        } else {
            m_overFill = new QLineEdit(QStringLiteral("0"));
            m_overFill->setObjectName(QStringLiteral("OverFill"));
            value = m_overFill;
        }
        // The value starts disabled and from then on follows its box through toggled.
        enableValue(value, false);
        // The pointer is captured by copy, because the local variable is gone by the time the box
        // is toggled.
        connect(box, &QCheckBox::toggled, this, [value](bool on) { enableValue(value, on); });
        m_fields[i] = {box, value};
        grid->addWidget(box, i + 1, 0);
        grid->addWidget(value, i + 1, 1);
    }
    // The capacity has three fixed choices, set here, and so has no loader in Form_Load.
    m_combos[5]->setColumns({{QStringLiteral("Vehicle Capacity"), 2000}});
    m_combos[5]->setRows({{QStringLiteral("High")}, {QStringLiteral("Medium")}, {QStringLiteral("Low")}});

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_statMsg = new QLabel(QStringLiteral("Changing Run Information"));
    m_statMsg->setObjectName(QStringLiteral("StatMsg"));
    paint(m_statMsg, "#ffff80");
    m_statMsg->hide();
    m_changeIt = new QPushButton(QStringLiteral("Change"));
    m_changeIt->setObjectName(QStringLiteral("ChangeIt"));
    m_changeIt->setDefault(true);
    m_closeIt = new QPushButton(QStringLiteral("Close"));
    m_closeIt->setObjectName(QStringLiteral("CloseIt"));
    grid->addWidget(m_progress, 8, 0, 1, 2);
    grid->addWidget(m_statMsg, 9, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_changeIt);
    buttons->addWidget(m_closeIt);
    // The fields take rows 1 to 7, the bar 8 and the message 9. The empty row 10 takes the spare
    // height and keeps the buttons at the bottom.
    grid->setRowStretch(10, 1);
    grid->addLayout(buttons, 11, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The trap sits in this connection and not in ChangeIt_Click, so code that calls the method
    // directly gets its exceptions.
    connect(m_changeIt, &QPushButton::clicked, this,
            [this] { trap(m_ctx, QStringLiteral("ChangeIt_Click") + Module, [this] { ChangeIt_Click(); }); });
    connect(m_closeIt, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 340);
}

void GroupChangeWindow::Form_Load() {
    lookups::Load_cmbLegclan(m_ctx, *this);
    lookups::Load_cmbAREAMARK(m_ctx, *this);
    lookups::Load_cmbSchool(m_ctx, *this);
    lookups::Load_cmbRIDEKIND(m_ctx, *this);
    lookups::Load_cmbFleetkind(m_ctx, *this);
}

// An unticked box leaves its optional empty, and changeRunFields then leaves that column alone.
GroupChangeValues GroupChangeWindow::readValues(bool* refused) const {
    GroupChangeValues v;
    *refused = false;
    // Pointers to the optionals, in the order of the field table, let one loop fill all five
    // codes.
    std::optional<QString>* codes[5] = {&v.legclan, &v.areamark, &v.school, &v.ridekind, &v.fleetkind};
    for (int i = 0; i < 5; ++i) {
        if (m_fields[i].box->isTicked()) {
            *codes[i] = m_combos[i]->text().trimmed();
        }
    }
    if (m_fields[5].box->isTicked()) {
        v.capacity = m_combos[5]->text();
    }
    // The text is read only when the box is ticked, so "5x" beside an unticked box refuses
    // nothing.
    if (m_fields[6].box->isTicked()) {
        v.overfill = readOverfill(m_overFill->text());
        *refused = !v.overfill.has_value();
    }
    return v;
}

// The values are read once, before the loop, so each run gets the same ones. Each run is written
// by its own call, with no transaction opened here around the whole group.
void GroupChangeWindow::ChangeIt_Click() {
    bool refused = false;
    const GroupChangeValues values = readValues(&refused);
    if (refused) {
        sys::showMessage(overfillRefusedText(m_overFill->text()), QStringLiteral("Group Run Change"),
                         sys::Buttons::Ok, sys::Icon::Warning);
        return;
    }
    // Read at each press: the search that follows a change leaves nothing selected.
    const QStringList runs = m_selectedRuns();
    const int selected = static_cast<int>(runs.size());
    m_progress->setValue(0);
    m_progress->show();
    paint(m_statMsg, "#ffff80");
    m_statMsg->setText(QStringLiteral("Changing Run Information"));
    m_statMsg->show();
    int changed = 0;
    int handled = 0;
    for (const QString& run : runs) {
        // Counts each run that was tried, while changed counts those that were found. With three
        // runs, one of them gone, the bar shows 33, 66 and 100 and the final message says 2.
        ++handled;
        if (changeRunFields(*m_ctx.zivavid, run, values)) {
            ++changed;
            m_statMsg->setText(groupChangeRunText(run.trimmed()));
        }
        // The division is by at least 1, since the loop body runs only when there are runs.
        m_progress->setValue(100 * handled / selected);
        // The loop does not return to the event loop, so the label is painted at once; a mere
        // update request would wait until the end.
        m_statMsg->repaint();
    }
    if (selected < 1) {
        return;
    }
    paint(m_statMsg, "#60e060");
    m_statMsg->setText(groupChangedText(changed));
    // Comes after the loop, so a search started by this signal reads the runs with their new
    // values.
    Q_EMIT runsChanged();
    // Starting a timer that is still running begins its interval again, so a second change gets
    // the full five seconds.
    m_timer1.start();
}

}  // namespace zv::runs
