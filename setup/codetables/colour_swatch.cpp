/*
 * Paints a read-only line edit in one colour and turns a double click or Space into
 * chooseRequested. The box does not pick a colour itself, so the receiver of the signal has to
 * call setStored with the choice.
 */
#include "setup/codetables/colour_swatch.h"

#include <QKeyEvent>
#include <QPalette>

#include "platform/ui/colours.h"

namespace zv::setup {

ColourSwatch::ColourSwatch(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    setReadOnly(true);
    setFixedSize(33, 25);
    setToolTip(QStringLiteral("Double-click or press Space to choose the colour"));
}

void ColourSwatch::setStored(qint64 stored) {
    // The full 64-bit value is kept; only the colour painted below goes through the 32-bit cast.
    m_stored = stored;
    const QColor c = ui::colourFromValue(static_cast<std::int32_t>(stored));
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void ColourSwatch::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT chooseRequested();
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        Q_EMIT chooseRequested();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace zv::setup
