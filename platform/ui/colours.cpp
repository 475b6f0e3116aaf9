/*
 * Translates between stored colour numbers and QColor, paints status widgets and asks the person
 * for a colour. A negative number is looked up in the application's palette at the moment of the
 * call, while the others carry their own red, green and blue. Both forms of the colour question go
 * through one replaceable chooser pointer, which starts at the built-in dialog.
 */
#include "platform/ui/colours.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <utility>

namespace zv::ui {
namespace {

// Several indexes share a role because the palette has fewer roles than there are system colours.
// The group is an output as well: it is Active except for grey text, which is the Text role of the
// Disabled group.
QPalette::ColorRole roleOfSystemColour(int index, QPalette::ColorGroup& group) {
    group = QPalette::Active;
    switch (index) {
        case 2:   // active caption
        case 13:  // highlight
            return QPalette::Highlight;
        case 9:   // caption text
        case 14:  // highlight text
            return QPalette::HighlightedText;
        case 5:  // window background
            return QPalette::Base;
        case 8:  // window text
            return QPalette::Text;
        case 7:   // menu text
        case 18:  // button text
            return QPalette::ButtonText;
        case 15:  // button face
            return QPalette::Button;
        case 16:  // button shadow
            return QPalette::Dark;
        case 20:  // button highlight
            return QPalette::Light;
        case 21:  // dark shadow
            return QPalette::Shadow;
        case 17:  // grey text
            group = QPalette::Disabled;
            return QPalette::Text;
        case 23:  // tool-tip text
            return QPalette::ToolTipText;
        case 24:  // tool-tip background
            return QPalette::ToolTipBase;
        case 0:   // scroll bars
        case 12:  // application work space
            return QPalette::Mid;
        default:  // desktop, menus, borders, inactive captions
            return QPalette::Window;
    }
}

class DialogColourChooser final : public ColourChooser {
public:
    std::optional<QColor> choose(const QColor& initial) override {
        // QColorDialog keeps its custom colours in static storage shared by its dialogs, so they
        // are blackened before the new one is built.
        for (int i = 0; i < QColorDialog::customCount(); ++i) {
            QColorDialog::setCustomColor(i, Qt::black);
        }
        QColorDialog dialog(initial, QApplication::activeWindow());
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.selectedColor();
    }
};

DialogColourChooser g_dialogChooser;
// Not an owning pointer: an installed chooser has to outlive its use here. It is never null, since
// setColourChooser() puts the dialog in place of nullptr, and so the callers do not test it.
ColourChooser* g_chooser = &g_dialogChooser;

}  // namespace

QColor colourFromValue(std::int32_t value) {
    if (value < 0) {
        QPalette::ColorGroup group = QPalette::Active;
        // The low byte is the index: 0x8000000F gives 15, the button face.
        const QPalette::ColorRole role = roleOfSystemColour(value & 0xFF, group);
        return QApplication::palette().color(group, role);
    }
    // Red sits in the lowest byte: 65280 is 0xFF00, so only the second byte is set and the colour
    // is green.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The result lies between 0 and 16777215, never negative, so a system colour that passes through
// here becomes a fixed colour and no longer follows the palette.
std::int32_t colourValue(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QColor readableTextOn(const QColor& background) {
    // Relative luminance with the usual weights; the midpoint favours black on mid tones.
    const double luminance =
        0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    // Yellow comes to 0.886 and gets black text; pure red comes to 0.299 and gets white.
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void paintStatus(QWidget& status, const QColor& background) {
    status.setAutoFillBackground(true);
    QPalette p = status.palette();
    // Labels draw with Window and WindowText, text boxes with Base and Text, so both pairs are set
    // to serve either kind.
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, readableTextOn(background));
    p.setColor(QPalette::Text, readableTextOn(background));
    status.setPalette(p);
}

void showStatus(QLabel& status, const QString& text, const QColor& background) {
    status.setText(text);
    paintStatus(status, background);
    status.show();
    // repaint() draws at once, whereas update() would wait for the event loop, which a long step
    // holds up.
    status.repaint();
}

std::optional<QColor> chooseColour(const QColor& initial) {
    return g_chooser->choose(initial);
}

std::optional<std::int32_t> chooseColour(std::int32_t initialValue) {
    // A system colour enters the question as its present palette colour, and an accepted answer
    // comes back as plain red, green and blue. Cancelling gives no value, so the caller can keep
    // the stored number.
    if (const auto chosen = g_chooser->choose(colourFromValue(initialValue))) {
        return colourValue(*chosen);
    }
    return std::nullopt;
}

ColourChooser* setColourChooser(ColourChooser* chooser) {
    return std::exchange(g_chooser, chooser != nullptr ? chooser : &g_dialogChooser);
}

}  // namespace zv::ui
