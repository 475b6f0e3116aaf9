/*
 * Builds a dialog in which each tick box switches its own combo on, and a press of Change turns
 * the ticked combos into one GroupRouteChange for the routes selected at that moment. changeRoutes
 * does the database work in one go; the bar and the message then replay its result. After that
 * routesChanged is emitted and a timer is started that hides both again.
 */
#include "routes/groups/group_route_change_window.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "foundation/lookups/loaders.h"
#include "platform/ui/controls.h"
#include "platform/ui/status_line.h"
#include "routes/groups/group_route_change.h"

namespace zv::routes {

namespace {

QString procedure(const char* name) {
    return QString::fromLatin1(name) + QStringLiteral(" of Module: frmGroupRouteChange.");
}

}  // namespace

// The context is kept by reference, so it must outlive the window. The callback is stored and not
// called here, since the selection matters only when Change is pressed.
GroupRouteChangeWindow::GroupRouteChangeWindow(AppContext& ctx, std::function<QStringList()> selectedRouteIds,
                                               QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_selectedRouteIds(std::move(selectedRouteIds)) {
    setObjectName(QStringLiteral("frmGroupRouteChange"));
    setWindowTitle(QStringLiteral("Group Route Change"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("Heading"), QStringLiteral("Group Route Change")));
    ui::FormBuilder form(this);
    m_changePathclan =
        new ui::CheckBox(QStringLiteral("ChangePathclan"), QStringLiteral("Change  Route Family"));
    m_cmbPathclan = new ui::MultiColumnCombo(QStringLiteral("cmbPathclan"));
    auto* to1 = new QLabel(QStringLiteral("To:"));
    to1->setBuddy(m_cmbPathclan);
    m_changeLocation = new ui::CheckBox(QStringLiteral("ChangeLocation"), QStringLiteral("Change  Location"));
    m_cmbAreamark = new ui::MultiColumnCombo(QStringLiteral("cmbAREAMARK"));
    auto* to2 = new QLabel(QStringLiteral("To:"));
    to2->setBuddy(m_cmbAreamark);
    auto* grid = form.layout();
    grid->addWidget(m_changePathclan, 0, 0);
    grid->addWidget(to1, 0, 1);
    grid->addWidget(m_cmbPathclan, 0, 2);
    grid->addWidget(m_changeLocation, 1, 0);
    grid->addWidget(to2, 1, 1);
    grid->addWidget(m_cmbAreamark, 1, 2);
    grid->setColumnStretch(2, 1);
    for (ui::MultiColumnCombo* combo : {m_cmbPathclan, m_cmbAreamark}) {
        combo->setMinimumWidth(ui::twipsToPixels(2500));
        combo->setEnabled(false);  // until its box is ticked
    }
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    // Bar and message start hidden, and a hidden widget takes no room in the layout, so the dialog
    // grows only once a change is run.
    m_progress->hide();
    outer->addWidget(m_progress);
    m_statMsg = new QPlainTextEdit(QStringLiteral("Changing Route Information\n"));
    m_statMsg->setObjectName(QStringLiteral("StatMsg"));
    m_statMsg->setReadOnly(true);
    m_statMsg->setMaximumHeight(ui::twipsToPixels(900));
    m_statMsg->setStyleSheet(QStringLiteral("background-color: yellow; color: black;"));
    m_statMsg->hide();
    outer->addWidget(m_statMsg);
    auto* buttons = new ui::ButtonRow;
    auto* change = buttons->add(QStringLiteral("ChangeIt"), QStringLiteral("Change"));
    buttons->addStretch();
    auto* closeIt = buttons->add(QStringLiteral("CloseIt"), QStringLiteral("Close"));
    outer->addWidget(buttons);
    ui::setDefaultButton(change);  // as in the run program's Group Change
    connect(change, &QPushButton::clicked, this, &GroupRouteChangeWindow::ChangeIt_Click);
    connect(closeIt, &QPushButton::clicked, this, &QDialog::reject);
    for (auto [box, combo] :
         {std::pair{m_changePathclan, m_cmbPathclan}, std::pair{m_changeLocation, m_cmbAreamark}}) {
        // The lambda copies the two pointers, because the loop's own variables are gone by the
        // time the box is clicked.
        connect(box, &ui::CheckBox::clickedOrSet, this, [box, combo] { combo->setEnabled(box->isTicked()); });
    }
    // Five seconds after a change the bar and message disappear. Starting a running timer again
    // restarts its count, so a second change within that time keeps its message for the full five
    // seconds.
    m_timer.setInterval(5000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_progress->hide();
        m_statMsg->hide();
    });
    // The loaders get the whole window, not a combo, so they run last, when both combos exist and
    // are in the layout.
    trap(m_ctx, procedure("Form_Load"), [&] {
        lookups::Load_cmbPathclan(m_ctx, *this);
        lookups::Load_cmbAREAMARK(m_ctx, *this);
    });
}

void GroupRouteChangeWindow::ChangeIt_Click() {
    // The body is a lambda run by trap, so a return inside it leaves only the lambda.
    trap(m_ctx, procedure("ChangeIt_Click"), [&] {
        // Read at each press: the search that follows a change leaves nothing selected.
        const QStringList routeIds = m_selectedRouteIds();
        const int total = static_cast<int>(routeIds.size());
        m_progress->setValue(0);
        m_progress->show();
        m_statMsg->show();
        // With nothing selected the database is not touched and no signal is sent. Below this
        // point total is at least 1, so the percentage can divide by it.
        if (total == 0) {
            return;
        }
        // A box that is not ticked leaves its optional empty, and changeRoutes then skips that
        // column. A ticked box sets the value whatever the combo's text is, an empty one included.
        GroupRouteChange change;
        if (m_changePathclan->isTicked()) {
            change.pathclan = m_cmbPathclan->text();
        }
        if (m_changeLocation->isTicked()) {
            change.areamark = m_cmbAreamark->text();
        }
        const QStringList changed = changeRoutes(*m_ctx.zivavid, routeIds, change);
        // The transaction is already committed here, so the loop only reports. With 3 routes
        // selected and 2 changed the bar goes to 33 and then 66.
        for (int i = 0; i < changed.size(); ++i) {
            m_statMsg->setPlainText(QStringLiteral("Changed information for route: ") + changed[i] +
                                    QStringLiteral("."));
            m_progress->setValue((i + 1) * 100 / total);
        }
        // Set outright, because the loop ends below 100 when a selected route was no longer there.
        m_progress->setValue(100);
        m_statMsg->setPlainText(QStringLiteral("Changed selected information on ") +
                                QString::number(changed.size()) + QStringLiteral(" routes."));
        ui::paintDone(*m_statMsg);
        // Slots connected directly run before the next line, so the five seconds begin only after
        // they have finished.
        Q_EMIT routesChanged();
        m_timer.start();
    });
}

}  // namespace zv::routes
