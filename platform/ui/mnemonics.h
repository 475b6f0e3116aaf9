#pragma once
// Mnemonics of captions: "&Find Now" underlines the F, and Alt+F presses it.

#include <QSet>
#include <QString>

namespace zv::ui {

// `text` with a mnemonic on the first letter that starts a word, else on any letter or digit,
// that `taken` does not hold; the letter is added to `taken`. Ampersands of the text are kept as
// text ("&&"). Without a free letter the text has no mnemonic.
QString withMnemonic(const QString& text, QSet<QChar>& taken);
// The caption as a person reads it: its mnemonic mark removed, "&&" as one ampersand.
QString withoutMnemonic(const QString& caption);

}  // namespace zv::ui
