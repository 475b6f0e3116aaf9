#include "setup/codetables/colour_swatch.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPalette>

#include "setup/codetables/color_dialog.h"

namespace zv::setup {

ColourSwatch::ColourSwatch(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFixedSize(33, 25);
    setToolTip(QStringLiteral("Double-click to choose the colour"));
}

void ColourSwatch::setStored(qint64 stored) {
    m_stored = stored;
    const QColor c = stored < 0 ? buttonFace() : qcolorFromStored(stored);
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

void setBoxColour(QWidget* box, const QColor& background) {
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        target = combo->lineEdit();
        QPalette cp = combo->palette();
        cp.setColor(QPalette::Base, background);
        combo->setPalette(cp);
    }
    QPalette p = target->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, background.lightness() < 100 ? QColor(Qt::white) : QColor(Qt::black));
    target->setPalette(p);
}

QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace zv::setup
