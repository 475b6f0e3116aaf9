/*
 * Shows the menu of the dead-head preparation, one button per step, and opens each step as a modal
 * dialog. The buttons are numbered in working order, but that order is not enforced: all four can
 * be clicked at any time, and a step has to check its own input.
 */
#include "batch/deadhead/idlemiles_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch/deadhead/dead_head_map_window.h"
#include "batch/deadhead/dead_head_steps.h"
#include "platform/ui/window_frame.h"
#include "runs/groups/calc_dead_head_window.h"

namespace zv::batch {

IdlemilesWindow::IdlemilesWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmIdlemiles"));
    setWindowTitle(QStringLiteral("Dead Head Preparation"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = ui::heading(QStringLiteral("Label1"), QStringLiteral("Dead Head Preparation"), this);
    outer->addWidget(heading);
    // Returns the button so that the caller can go on with it, as the first step does to take the
    // focus.
    const auto step = [&](const char* name, const char* caption, auto open) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px"));
        connect(button, &QPushButton::clicked, this, open);
        outer->addWidget(button);
        return button;
    };
    step("Identify", "&1. Identify Run Start / End Stops", [this] {
        openStep<IdentifyEndPointsWindow>();
    })->setFocus();
    step("MapDead", "&2. Retrieve Dead Head Map Results", [this] { openStep<DeadHeadMapWindow>(); });
    step("Build_CrossRef", "&3. Build Dead Head Cross Reference Database",
         [this] { openStep<BuildTravelMatrixWindow>(); });
    step("Calc_DeadHead", "&4. Calculate dead head Time / distance for each run on a route",
         [this] { openStep<runs::CalcDeadHeadWindow>(); });
    outer->addStretch();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Closeit"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    outer->addWidget(close, 0, Qt::AlignRight);
    resize(520, 240);
}

// Works for any dialog that is built from a context and a parent; the definition can stay here
// because the calls are in this file.
template <class Step>
void IdlemilesWindow::openStep() {
    // Lives on the stack, so each opening starts with a new window and nothing of the last try.
    // exec() returns only when it is closed.
    Step window(m_ctx, this);
    window.exec();
}

}  // namespace zv::batch
