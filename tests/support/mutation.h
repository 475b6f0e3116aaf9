#pragma once
// Seeded mutations of a good input, for tests that feed a parser garbage near the real thing: bytes
// inserted, dropped or replaced, and now and then a figure swapped for one outside any sense. The same seed
// gives the same cases on every machine, so a failure can be replayed.

#include <QByteArray>
#include <random>

namespace zv::test {

inline QByteArray mutated(QByteArray text, std::mt19937& random, int maxEdits = 6) {
    static const char alphabet[] = "0123456789 .,-+e@\r\n\t\"'<>/&;=xyzREGULAR\x80\xff";
    static const char* const figures[] = {"nan", "inf", "-1", "1e308", "99999999999", "-2147483649", "0", ""};
    const int edits = 1 + static_cast<int>(random() % static_cast<unsigned>(maxEdits));
    for (int e = 0; e < edits; ++e) {
        const auto at = static_cast<qsizetype>(text.isEmpty() ? 0 : random() % (text.size() + 1));
        const char c = alphabet[random() % (sizeof alphabet - 1)];
        switch (random() % 5) {
            case 0:
                text.insert(at, c);
                break;
            case 1:
                text.remove(at, 1 + static_cast<qsizetype>(random() % 4));
                break;
            case 2:
                if (at < text.size()) {
                    text[at] = c;
                }
                break;
            case 3: {
                // A run of digits becomes a figure outside any sense.
                qsizetype from = at;
                while (from < text.size() && !(text[from] >= '0' && text[from] <= '9')) {
                    ++from;
                }
                qsizetype to = from;
                while (to < text.size() && ((text[to] >= '0' && text[to] <= '9') || text[to] == '.')) {
                    ++to;
                }
                text.replace(from, to - from, figures[random() % std::size(figures)]);
                break;
            }
            default: {
                // A line, or a slice, repeated.
                const auto length = static_cast<qsizetype>(random() % 64);
                text.insert(at, text.mid(at, length));
            }
        }
    }
    return text;
}

}  // namespace zv::test
