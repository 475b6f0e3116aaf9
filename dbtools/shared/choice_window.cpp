/*
 * Builds the widgets the maintenance windows have in common and runs the frame around their work.
 * The constructor lays out everything from the texts it is given; a click on OK goes to the
 * derived window's OK_Click(), which calls beginWork(), showStatus() for each stage, and endWork()
 * last. In between, m_busy is set, the buttons are off and closing is refused. endWork() starts
 * the timer that hides the done line, and a close that is accepted starts the main menu program.
 */
#include "dbtools/shared/choice_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/startup.h"
#include "platform/ui/check_box.h"
#include "platform/ui/colours.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"
#include "platform/ui/window_frame.h"

namespace zv::dbtools {

QLabel* headingLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = ui::heading(name, text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* colouredLine(const QString& name, const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

ChoiceWindow::ChoiceWindow(AppContext& ctx, ChoiceWindowTexts texts, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_texts(std::move(texts)) {
    // The texts are read from m_texts from here on, because the parameter was moved into it and no
    // longer holds them.
    setObjectName(m_texts.objectName);
    setWindowTitle(m_texts.caption);
    build();
    m_timer.setSingleShot(true);
    m_timer.setInterval(5000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ui::paintStatus(*m_status, WorkingYellow);
        m_status->hide();
    });
}

void ChoiceWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headingLabel(QStringLiteral("Label1"), m_texts.caption, this));

    if (!m_texts.note.isEmpty()) {
        auto* note = new QLabel(m_texts.note, this);
        note->setObjectName(QStringLiteral("Text1"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setMargin(6);
        note->setAutoFillBackground(true);
        ui::paintStatus(*note, QColor(0xc0, 0xc0, 0xff));
        outer->addWidget(note);
    }

    m_ownRows = new QVBoxLayout;
    outer->addLayout(m_ownRows);

    auto* frame = new QGroupBox(m_texts.frameCaption, this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* boxes = new QHBoxLayout(frame);
    m_routing =
        new ui::CheckBox(QStringLiteral("ZivavidDatabase"), QStringLiteral("&Zivavid Database"), frame);
    m_trip = new ui::CheckBox(QStringLiteral("TripDatabase"), QStringLiteral("&Trip Database"), frame);
    // Ticked before the signals are connected, so boxClicked() does not run during construction;
    // the window opens with the rule of one ticked box already met.
    m_routing->setChecked(true);
    m_trip->setChecked(true);
    boxes->addWidget(m_routing);
    boxes->addWidget(m_trip);
    boxes->addStretch();
    outer->addWidget(frame);
    connect(m_routing, &ui::CheckBox::clickedOrSet, this, [this] { boxClicked(m_routing, m_trip); });
    connect(m_trip, &ui::CheckBox::clickedOrSet, this, [this] { boxClicked(m_trip, m_routing); });

    if (!m_texts.pleaseNote.isEmpty()) {
        outer->addWidget(
            colouredLine(QStringLiteral("Label3"), m_texts.pleaseNote, QColor(0, 0, 0xc0), this));
    }
    outer->addWidget(colouredLine(QStringLiteral("Label2"), m_texts.warning, QColor(0xc0, 0, 0), this));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusMsg"));
    m_status->setAutoFillBackground(true);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setMargin(4);
    // Room for two lines of text plus the margin of 4 above and below: a font 16 pixels high gives
    // 16 * 2 + 8 = 40.
    m_status->setMinimumHeight(m_status->fontMetrics().height() * 2 + 8);
    ui::paintStatus(*m_status, WorkingYellow);
    // Hidden, it keeps its place, so that the window does not jump when it shows.
    QSizePolicy keep = m_status->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keep);
    m_status->hide();
    outer->addWidget(m_status);

    auto* buttons = new ui::ButtonRow(this);
    m_ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    buttons->addStretch();
    m_exit = buttons->add(QStringLiteral("Exitcmd"), QStringLiteral("E&xit"));
    outer->addWidget(buttons);
    if (m_texts.enterPressesOk) {
        ui::setDefaultButton(m_ok);
    }
    ui::setCancelButton(m_exit);
    // The virtual OK_Click() is called at the time of the click, when the derived window is fully
    // built; called from build() itself, it would not reach the override.
    connect(m_ok, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(m_exit, &QPushButton::clicked, this, &ChoiceWindow::Exitcmd_Click);
    setMinimumWidth(520);
}

// Unticking the last ticked box ticks the other: with only Trip ticked, a click on Trip leaves
// both empty, so Zivavid is ticked. If that raises the signal in turn, the box now passed as
// `clicked` is ticked and nothing more happens.
void ChoiceWindow::boxClicked(ui::CheckBox* clicked, ui::CheckBox* other) {
    if (!clicked->isTicked() && !other->isTicked()) {
        other->setTickedByCode(true);
    }
}

bool ChoiceWindow::routingTicked() const {
    return m_routing->isTicked();
}

bool ChoiceWindow::tripTicked() const {
    return m_trip->isTicked();
}

QString ChoiceWindow::procedure(const QString& handler) const {
    return QStringLiteral("%1 of Module: %2.").arg(handler, m_texts.objectName);
}

void ChoiceWindow::beginWork() {
    m_busy = true;
    // A timer still running from the previous run would otherwise hide this run's status in the
    // middle of its work.
    m_timer.stop();
    m_ok->setEnabled(false);
    m_exit->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ChoiceWindow::showStatus(const QColor& colour, const QString& text) {
    ui::paintStatus(*m_status, colour);
    m_status->setText(text);
    m_status->show();
    // The work runs on the window's own thread, so an ordinary update would wait until the handler
    // returned; repaint() draws the text now.
    m_status->repaint();
}

void ChoiceWindow::endWork(bool everyStepWorked, const QString& completion) {
    if (everyStepWorked) {
        ui::showDone(*m_status, completion);
        m_timer.start();
    } else {
        m_status->hide();
    }
    m_ok->setEnabled(true);
    m_exit->setEnabled(true);
    // Override cursors form a stack, so one is taken off only when beginWork() put one on.
    if (m_busy) {
        QApplication::restoreOverrideCursor();
        m_busy = false;
    }
}

void ChoiceWindow::Exitcmd_Click() {
    close();
}

void ChoiceWindow::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();  // the files are being rewritten
        return;
    }
    // A closed widget can get a close event again; the flag keeps the menu from being started
    // twice.
    if (!m_exited) {
        m_exited = true;
        // The menu closed itself when it started this program.
        startSuiteProgram(m_ctx, QStringLiteral("Hubmenu"),
                          m_texts.exitWithUserId ? QStringList{m_ctx.userId} : QStringList{});
    }
    event->accept();
}

}  // namespace zv::dbtools
