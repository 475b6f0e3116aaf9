/*
 * Marks a caption's shortcut letter with an ampersand, and strips such marks again.
 */
#include "platform/ui/mnemonics.h"

namespace zv::ui {

QString withMnemonic(const QString& text, QSet<QChar>& taken) {
    QString escaped = QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Word starts first, then anywhere: with f and n taken, "Find Now" becomes "F&ind Now".
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // `taken` is compared in lower case, so a caller that fills it beforehand must use
            // lower case.
            const QChar c = escaped[i].toLower();
            const bool atWordStart = i == 0 || !escaped[i - 1].isLetterOrNumber();
            if (!c.isLetterOrNumber() || escaped[i] == u'&' || (wordStart && !atWordStart) ||
                taken.contains(c)) {
                continue;
            }
            taken.insert(c);
            return escaped.insert(i, QLatin1Char('&'));
        }
    }
    return escaped;
}

QString withoutMnemonic(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone ampersand at the very end marks nothing and is kept.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        plain.append(caption[i]);
    }
    return plain;
}

}  // namespace zv::ui
