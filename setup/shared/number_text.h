#pragma once
// How the setup windows read a number typed into a text box: empty, a number, a number followed
// by more ("5 min", "12a"), or no number at all (also one too large for any column, "1e400").
// Each window decides what it does with each.

#include <QString>

namespace zv::setup {

struct NumberText {
    enum Kind {
        Empty,     // blank
        Number,    // the whole text is a number
        Trailing,  // a number followed by other characters
        NoNumber,  // does not begin with a number
    } kind = Empty;
    double value = 0;  // the whole or leading number; 0 for Empty and NoNumber
    bool whole() const;
};

NumberText readNumberText(const QString& text);

// The number a text stands for where anything goes: its leading number, 0 when it has none.
inline double leadingNumber(const QString& text) {
    return readNumberText(text).value;
}

}  // namespace zv::setup
