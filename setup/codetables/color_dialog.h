#pragma once
// The colour choice of the school-type and time-zone editors: opens the colour dialog on a colour and
// reports the chosen one. Colours hold red in the low byte, green in the second, blue in the third.

#include <QtGlobal>

namespace zv::setup {

class CColorDialog {
public:
    qint32 Color = 0;
    qint32 Flags = 3;       // open on Color, custom colours unfolded
    qint64 hWndParent = 0;  // no owner window

    // Runs the dialog; true with Color set when a colour was confirmed, false (Color unchanged) on a
    // cancel. Custom colours are not kept from one call to the next.
    bool Show();
};

}  // namespace zv::setup
