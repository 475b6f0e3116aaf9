#pragma once
// Colours as the database and the settings store them: red + 256 * green + 65536 * blue, and
// negative numbers (the top bit set) for a colour of the system's palette, such as a button face.
// The colour question goes through a seam that tests replace.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;
class QWidget;

namespace zv::ui {

// System colours by their stored number (0x80000000 + index); the ones the suite uses.
constexpr std::int32_t SystemButtonFace = static_cast<std::int32_t>(0x8000000F);
constexpr std::int32_t SystemWindow = static_cast<std::int32_t>(0x80000005);
constexpr std::int32_t SystemWindowText = static_cast<std::int32_t>(0x80000008);
constexpr std::int32_t SystemInactiveBorder = static_cast<std::int32_t>(0x8000000B);

// 255 is red, 65280 green, 16711680 blue; a system colour is read from the application's palette.
QColor colourFromValue(std::int32_t value);
// The stored number of a colour (its alpha is dropped).
std::int32_t colourValue(const QColor& colour);

// Black or white, whichever reads better on `background`: a coloured cell or box sets its text
// colour too, so that it reads in a dark theme.
QColor readableTextOn(const QColor& background);
// A box's or label's background, filled, with a text colour that reads on it (status texts).
void paintStatus(QWidget& status, const QColor& background);
// Shows a status text on its colour at once, also in the middle of a long step.
void showStatus(QLabel& status, const QString& text, const QColor& background);

class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // The chosen colour, or nothing when the person cancelled.
    virtual std::optional<QColor> choose(const QColor& initial) = 0;
};

// Asks for a colour, starting at `initial`; nothing when cancelled. Every question starts with a
// fresh set of custom colours: none are kept from one question to the next.
std::optional<QColor> chooseColour(const QColor& initial);
std::optional<std::int32_t> chooseColour(std::int32_t initialValue);

// Installs a replacement (nullptr restores the dialog); returns the previous one.
ColourChooser* setColourChooser(ColourChooser* chooser);

}  // namespace zv::ui
