/*
 * Keeps a modal dialog open while chains of map requests run on the window's own link. runChains()
 * starts the first chain and enters exec(); from then on each finished() either starts the chain
 * that follows or closes the dialog. Cancel only cancels the current chain, so the window closes
 * through that same handler and the caller gets the Cancelled reply.
 */
#include "students/map/map_wait_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/colours.h"

namespace zv::students {

MapWaitWindow::MapWaitWindow(AppContext& ctx, const QString& objectName, const QString& caption,
                             const QString& label, const QString& cancelledText, QWidget* parent)
    : QDialog(parent),
      m_ctx(ctx),
      m_link(std::make_unique<maplink::MapLink>(maplink::mapLinkName(ctx.paths.configDir))),
      m_cancelledText(cancelledText) {
    m_link->setTimeout(ctx.mapTimeoutMs);
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    // The window grows with the status line it shows later.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    layout->addWidget(text);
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
    connect(m_cancel, &QPushButton::clicked, this, &MapWaitWindow::cmdCancel_Click);
    // Wide enough for the label on one line: a window does not grow for a label that wraps.
    const QMargins margins = layout->contentsMargins();
    // With margins of 11 on both sides, a label 300 pixels wide asks for 330 and gets the minimum
    // of 360; one of 700 is held to 640 and wraps.
    setMinimumWidth(std::clamp(
        text->fontMetrics().horizontalAdvance(label) + margins.left() + margins.right() + 8, 360, 640));
}

MapWaitWindow::~MapWaitWindow() = default;

void MapWaitWindow::showStatus(const QString& text, const QColor& colour) {
    QPalette p = m_status->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, ui::readableTextOn(colour));
    m_status->setPalette(p);
    m_status->setText(text);
    m_status->show();
    // The window grows to show the whole text (it is never cut), and never shrinks under the reader.
    const QSize wanted = sizeHint();
    // expandedTo() takes the larger value of each dimension: a window of 400 x 120 that wants 380
    // x 150 becomes 400 x 150.
    if (wanted.width() > width() || wanted.height() > height()) {
        resize(wanted.expandedTo(size()));
    }
}

maplink::MapChain& MapWaitWindow::newChain() {
    return *new maplink::MapChain(*m_link);
}

maplink::MapReply MapWaitWindow::runChain(maplink::MapChain& chain) {
    bool given = false;
    return runChains([&](const maplink::MapReply*) -> maplink::MapChain* {
        // std::exchange returns the old value, so the first call gives the chain and the second,
        // made after its reply, gives nullptr and ends the run.
        return std::exchange(given, true) ? nullptr : &chain;
    });
}

maplink::MapReply MapWaitWindow::runChains(const NextChain& next) {
    // This reply stands when the first call of `next` gives no chain: no work counts as success,
    // and the window is not shown.
    maplink::MapReply result = maplink::MapReply::okay();
    // Also called from the finished() handler, where an exception must not escape into Qt's event
    // loop. An error therefore becomes the result, in place of the reply of the chain before.
    const auto nextOrFailure = [&](const maplink::MapReply* previous) -> maplink::MapChain* {
        try {
            return next(previous);
        } catch (const Error& e) {
            result = maplink::MapReply::failure(e.number(), e.description());
            return nullptr;
        }
    };
    // A std::function, because the lambda has to call itself for the next chain. The handlers use
    // this function's locals by reference, so it must not return while a chain is still running.
    std::function<void(maplink::MapChain&)> follow = [&](maplink::MapChain& chain) {
        m_chain = &chain;
        connect(&chain, &maplink::MapChain::finished, this, [&](const maplink::MapReply& reply) {
            result = reply;
            m_chain = nullptr;
            maplink::MapChain* after = reply.isCancelled() ? nullptr : nextOrFailure(&reply);
            if (after == nullptr) {
                done(QDialog::Accepted);
                return;
            }
            // Connected before it is started, so that its reply cannot be missed.
            follow(*after);
            after->start();
        });
    };
    maplink::MapChain* first = nextOrFailure(nullptr);
    if (first == nullptr) {
        return result;
    }
    follow(*first);
    setRunning(true);
    first->start();
    exec();  // the last chain's finished() ends it; start() never finishes from inside
    setRunning(false);
    return result;
}

void MapWaitWindow::cmdCancel_Click() {
    if (!m_running) {
        return;
    }
    // Null between two chains, and the QPointer also clears itself when the chain is destroyed.
    if (m_chain) {
        m_chain->cancel();
    }
    if (!m_cancelledText.isEmpty()) {
        sys::showMessage(m_cancelledText, QStringLiteral("Cancelled"), sys::Buttons::Ok, sys::Icon::Critical);
    }
}

void MapWaitWindow::reject() {
    // QDialog::reject() would end exec() with the chain still running, so during a run the closing
    // is left to finished().
    if (m_running) {
        cmdCancel_Click();
        return;
    }
    QDialog::reject();
}

}  // namespace zv::students
