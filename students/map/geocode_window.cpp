#include "students/map/geocode_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/colours.h"
#include "students/map/map_messages.h"

namespace zv::students {

namespace {

std::function<void(GeocodeWindow&)>& observer() {
    static std::function<void(GeocodeWindow&)> instance;
    return instance;
}

QString kindWord(GeocodeTheme theme) {
    switch (theme) {
        case GeocodeTheme::Students:
            return QStringLiteral("students");
        case GeocodeTheme::Stops:
            return QStringLiteral("stops");
        case GeocodeTheme::Schools:
            break;
    }
    return QStringLiteral("Schools");
}

}  // namespace

void setGeocodeWindowObserver(std::function<void(GeocodeWindow&)> callback) {
    observer() = std::move(callback);
}

GeocodeWindow::GeocodeWindow(AppContext& ctx, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_link(std::make_unique<maplink::MapLink>(maplink::mapLinkName(ctx.paths.configDir))) {
    setObjectName(QStringLiteral("frmGeocode"));
    setWindowTitle(QStringLiteral("Geocode"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Please wait while the addresses are located on the map."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    layout->addWidget(label);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusMsg"));
    m_status->setAutoFillBackground(true);
    m_status->setMargin(4);
    m_status->hide();
    layout->addWidget(m_status);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(m_cancel);
    row->addStretch();
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &GeocodeWindow::cmdCancel_Click);
    setMinimumWidth(360);
}

GeocodeWindow::~GeocodeWindow() = default;

void GeocodeWindow::showStatus(const QString& text, const QColor& colour) {
    QPalette p = m_status->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, ui::readableTextOn(colour));
    m_status->setPalette(p);
    m_status->setText(text);
    m_status->show();
}

void GeocodeWindow::cmdCancel_Click() {
    if (!m_running) {
        return;
    }
    m_link->cancel();
    sys::showMessage(QStringLiteral("User stopped Geocoding process."), QStringLiteral("Cancelled"),
                     sys::Buttons::Ok, sys::Icon::Critical);
}

void GeocodeWindow::reject() {
    if (m_running) {
        cmdCancel_Click();
        return;
    }
    QDialog::reject();
}

void GeocodeWindow::tellOutcome(const GeocodeOutcome& outcome, GeocodeTheme theme) {
    switch (outcome.status) {
        case GeocodeStatus::NothingSelected: {
            const QString word = kindWord(theme).toLower();
            sys::showMessage(QStringLiteral("No %1 were selected to be geocoded").arg(word),
                             QStringLiteral("ERROR SELECTING %1").arg(word.toUpper()), sys::Buttons::Ok,
                             sys::Icon::Information);
            break;
        }
        case GeocodeStatus::Mismatch:
            sys::showMessage(QStringLiteral("Results file does not match geocoded %1").arg(kindWord(theme)),
                             QStringLiteral("Results File Mismatch"), sys::Buttons::Ok, sys::Icon::Critical);
            break;
        case GeocodeStatus::Located:
        case GeocodeStatus::PartlyLocated:
            showStatus(QStringLiteral("%1 were Geocoded...").arg(themeText(theme)), QColor(0, 255, 0));
            break;
        case GeocodeStatus::EmptyAnswer:
        case GeocodeStatus::Cancelled:
        case GeocodeStatus::Failed:
            break;
    }
}

GeocodeOutcome GeocodeWindow::run(const db::Sql& selection, GeocodeTheme theme) {
    GeocodeOutcome outcome;
    outcome.status = GeocodeStatus::Failed;
    show();
    raise();
    if (observer()) {
        observer()(*this);
    }
    m_running = true;
    trapAndContinue(m_ctx, QStringLiteral("Map_GeocodeStops of Module: frmGeocode."), [&] {
        try {
            outcome = geocodeSelection(
                m_ctx, *m_link, selection, theme,
                [this](const QString& text, const QColor& colour) { showStatus(text, colour); });
        } catch (const Error& e) {
            if (e.number() != ErrMapNotRunning) {
                throw;
            }
            m_running = false;
            sys::showMessage(mapNotRunningForGeocodingText(), mapNotRunningTitle(), sys::Buttons::Ok,
                             sys::Icon::Information);
        }
    });
    m_running = false;
    m_link->close();
    tellOutcome(outcome, theme);
    hide();
    return outcome;
}

GeocodeOutcome runGeocodeWindow(AppContext& ctx, const db::Sql& selection, GeocodeTheme theme,
                                QWidget* parent) {
    GeocodeWindow window(ctx, parent);
    return window.run(selection, theme);
}

}  // namespace zv::students
