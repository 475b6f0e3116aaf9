/*
 * Writes map requests as text, reads them back and finds where one ends in a byte buffer.
 * buildMapRequest() quotes the script and the text arguments, and parseMapRequest() walks the same
 * grammar from left to right with a RequestScanner, stopping at the first token that does not fit.
 * findRequestEnd() works on raw bytes before any parsing and follows the same quoting rule, so the
 * three must change together. MapRequest's accessors let a handler read an argument as text or as
 * a flag, whichever kind was sent.
 */
#include "platform/maplink/map_request.h"

#include <cmath>

namespace zv::maplink {

QString MapRequest::text(std::size_t index) const {
    if (index >= arguments.size()) {
        return {};
    }
    const MapArgument& argument = arguments[index];
    if (argument.kind == MapArgument::Kind::Flag) {
        return argument.flag ? QStringLiteral("True") : QStringLiteral("false");
    }
    return argument.text;
}

// An index past the end reads as false, so a left-out trailing argument equals a false one. Texts
// other than True and Yes, such as "1", are false too.
bool MapRequest::flag(std::size_t index) const {
    if (index >= arguments.size()) {
        return false;
    }
    const MapArgument& argument = arguments[index];
    if (argument.kind == MapArgument::Kind::Flag) {
        return argument.flag;
    }
    const QString word = argument.text.trimmed();
    return word.compare(u"True", Qt::CaseInsensitive) == 0 || word.compare(u"Yes", Qt::CaseInsensitive) == 0;
}

// Doubling the inner quotes is what lets takeQuoted() and findRequestEnd() tell a quote in the
// text from the closing one.
QString quoteMapText(const QString& value) {
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Script Zoom with the text 80 and a true flag gives av.Run("Zoom", {"80", True}). Without
// arguments the braces stay, as the parser requires them.
QString buildMapRequest(const QString& script, const std::vector<MapArgument>& arguments, bool totalShown) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(arguments.size()));
    for (const MapArgument& argument : arguments) {
        if (argument.kind == MapArgument::Kind::Flag) {
            parts.push_back(argument.flag ? QStringLiteral("True") : QStringLiteral("false"));
        } else {
            parts.push_back(quoteMapText(argument.text));
        }
    }
    QString text = totalShown ? QStringLiteral("TotalShown = ") : QString();
    text += QStringLiteral("av.Run(") + quoteMapText(script) + QStringLiteral(", {") + parts.join(u", ") +
            QStringLiteral("})");
    return text;
}

QString buildMapRequest(const MapRequest& request) {
    return buildMapRequest(request.script, request.arguments, request.totalShown);
}

// Formats with six decimals, then trims: 1320.5 goes from "1320.500000" to " 1320.5", and 0.5 from
// "0.500000" over "0.5" to " .5". Infinities and NaN become " 0".
QString mapNumberText(double value) {
    if (!std::isfinite(value)) {
        return QStringLiteral(" 0");
    }
    QString digits = QString::number(std::fabs(value), 'f', 6);
    // The test for a point ends the loop once the point itself is gone: "80.000000" shrinks to
    // "80." and then "80", whose own zero must stay.
    while (digits.contains(u'.') && (digits.endsWith(u'0') || digits.endsWith(u'.'))) {
        digits.chop(1);
    }
    if (digits.startsWith(QStringLiteral("0."))) {
        digits.remove(0, 1);
    }
    // Tested before the sign is added, so a tiny negative value such as -0.0000001, which rounds
    // to zero, gives " 0" and not "-0".
    if (digits.isEmpty() || digits == u"0") {
        return QStringLiteral(" 0");
    }
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

namespace {

// A cursor over the request text. The take functions skip blanks first and advance past what they
// match; take() and takeWord() leave the cursor at the offending token on a mismatch, which is the
// position that error messages report. The text is only viewed, so it must outlive the scanner.
class RequestScanner {
public:
    explicit RequestScanner(QStringView text) : m_text(text) {}

    void skipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\t')) {
            ++m_at;
        }
    }
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_at]; }
    bool take(QChar c) {
        skipBlanks();
        if (peek() == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Matches a prefix in any case and does not check for a word end; the token demanded next
    // catches a longer word.
    bool takeWord(QStringView word) {
        skipBlanks();
        if (m_text.sliced(m_at).startsWith(word, Qt::CaseInsensitive)) {
            m_at += word.size();
            return true;
        }
        return false;
    }
    // A quoted text; false when there is no opening or closing quote.
    bool takeQuoted(QString& out) {
        skipBlanks();
        if (peek() != u'"') {
            return false;
        }
        ++m_at;
        out.clear();
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c != u'"') {
                out += c;
            } else if (peek() == u'"') {
                out += c;
                ++m_at;
            } else {
                return true;
            }
        }
        return false;
    }
    // A bare word of letters.
    QString takeBareWord() {
        skipBlanks();
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at].isLetter()) {
            ++m_at;
        }
        return m_text.sliced(start, m_at - start).toString();
    }
    qsizetype position() const { return m_at; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// The scanner counts from 0, the message from 1: for av.Run("x" {}) the missing comma is noticed
// at index 11 and reported at character 12.
MapParseResult failure(const QString& why, qsizetype at) {
    return {std::nullopt, QStringLiteral("%1 at character %2").arg(why).arg(at + 1)};
}

}  // namespace

MapParseResult parseMapRequest(QStringView text) {
    RequestScanner scan(text);
    MapRequest request;
    if (scan.takeWord(u"TotalShown")) {
        if (!scan.take(u'=')) {
            return failure(QStringLiteral("Expected = after TotalShown"), scan.position());
        }
        request.totalShown = true;
    }
    if (!scan.takeWord(u"av.Run")) {
        return failure(QStringLiteral("Expected av.Run"), scan.position());
    }
    if (!scan.take(u'(')) {
        return failure(QStringLiteral("Expected ("), scan.position());
    }
    if (!scan.takeQuoted(request.script)) {
        return failure(QStringLiteral("Expected the quoted script name"), scan.position());
    }
    if (request.script.trimmed().isEmpty()) {
        return failure(QStringLiteral("Empty script name"), scan.position());
    }
    if (!scan.take(u',')) {
        return failure(QStringLiteral("Expected , after the script name"), scan.position());
    }
    if (!scan.take(u'{')) {
        return failure(QStringLiteral("Expected {"), scan.position());
    }
    scan.skipBlanks();
    // An empty list {} is accepted here. Inside the loop an argument is required after each comma,
    // so {"a",} fails on the missing word.
    if (!scan.take(u'}')) {
        while (true) {
            scan.skipBlanks();
            if (scan.peek() == u'"') {
                QString value;
                if (!scan.takeQuoted(value)) {
                    return failure(QStringLiteral("Unterminated text"), scan.position());
                }
                request.arguments.push_back(MapArgument::ofText(std::move(value)));
            } else {
                const QString word = scan.takeBareWord();
                if (word.compare(u"True", Qt::CaseInsensitive) == 0) {
                    request.arguments.push_back(MapArgument::ofFlag(true));
                } else if (word.compare(u"False", Qt::CaseInsensitive) == 0) {
                    request.arguments.push_back(MapArgument::ofFlag(false));
                } else {
                    return failure(QStringLiteral("Expected a quoted text, True or false"), scan.position());
                }
            }
            if (scan.take(u'}')) {
                break;
            }
            if (!scan.take(u',')) {
                return failure(QStringLiteral("Expected , or }"), scan.position());
            }
        }
    }
    if (!scan.take(u')')) {
        return failure(QStringLiteral("Expected )"), scan.position());
    }
    scan.skipBlanks();
    // Line ends are not blanks to the scanner, so a request passed with its line end still
    // attached is refused here.
    if (!scan.atEnd()) {
        return failure(QStringLiteral("Unexpected text after the request"), scan.position());
    }
    return {std::move(request), {}};
}

// Quoting is tracked from the first byte on each call, so the buffer must begin at the start of a
// request. A line break inside quotes is passed over. For CR LF the index is that of the CR, and
// the LF is still in the buffer behind it.
qsizetype findRequestEnd(QByteArrayView buffer) {
    // A quote byte is never part of a longer UTF-8 sequence, so the bytes can be scanned as they are.
    bool quoted = false;
    for (qsizetype i = 0; i < buffer.size(); ++i) {
        const char c = buffer[i];
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice and stays inside
        } else if (!quoted && (c == '\n' || c == '\r')) {
            return i;
        }
    }
    return -1;
}

}  // namespace zv::maplink
