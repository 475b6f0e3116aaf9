#include "setup/codetables/color_dialog.h"

#include <QApplication>
#include <QColorDialog>

namespace zv::setup {

namespace {

std::optional<QColor> askPerson(const QColor& initial, bool /*showCustom*/) {
    // Every call starts with sixteen black custom colours.
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, QColor(Qt::black));
    }
    QColorDialog dialog(initial, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

ColourChooser& chooser() {
    static ColourChooser current = askPerson;
    return current;
}

}  // namespace

QColor qcolorFromStored(qint64 stored) {
    const auto v = static_cast<quint32>(stored);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

qint64 storedFromQColor(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

ColourChooser setColourChooser(ColourChooser replacement) {
    ColourChooser previous = chooser();
    chooser() = replacement ? std::move(replacement) : ColourChooser(askPerson);
    return previous;
}

bool CColorDialog::Show() {
    const auto chosen = chooser()(qcolorFromStored(Color), (Flags & 2) != 0);
    if (!chosen || !chosen->isValid()) {
        return false;
    }
    Color = static_cast<qint32>(storedFromQColor(*chosen));
    return true;
}

}  // namespace zv::setup
