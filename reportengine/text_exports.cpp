// The exports that carry text without a drawing: plain text and RTF.

#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <limits>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/text_lines.h"

namespace zv::report {

namespace {

// An inch has 1440 twips, and 1440 / 12 = 120.
constexpr double kTwipsPerColumn = 120;  // a text column of 12 characters to the inch

void writeAll(ExportTarget& target, const QByteArray& content) {
    QFile file(target.temporaryPath());
    // A short write counts as a failure too, and the flush brings out write errors before the
    // commit instead of leaving them to the close.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
        target.fail(file.errorString());
    file.close();
    target.commit();
}

QString oneLine(const QString& text) {
    QString out = text;
    // The pair goes first, or a Windows line end would turn into two spaces.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out;
}

// Quotes a field only when it holds the delimiter or a quote, and doubles the quotes inside: 5"
// pipe becomes "5"" pipe". The delimiter must not be empty, as every text contains the empty
// string and would be quoted.
QString delimited(const QString& text, const QString& delimiter) {
    const QString t = oneLine(text);
    if (!t.contains(delimiter) && !t.contains(u'"'))
        return t;
    return u'"' + QString(t).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString rtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\n') {
            out += QStringLiteral("\\line ");
        } else if (u == u'\r') {
            // Dropped, so that a carriage return with a line feed gives a single \line.
            continue;
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

}  // namespace

void exportText(const Document& document, const QString& path, const ExportOptions& options) {
    ExportTarget target(path);
    // Columns count from the leftmost text of the document, not from the paper's edge.
    double origin = std::numeric_limits<double>::max();
    // Blank texts are skipped here as in textLines, so no text laid out below starts left of zero.
    // Without any text the origin keeps its maximum, but then there is no line that would use it.
    for (const Page& page : document.pages)
        for (const Item& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item); text && !text->text.trimmed().isEmpty())
                origin = std::min(origin, text->rect.left());
    QString out;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        if (p > 0 && !options.suppressEmptyLines)
            out += u'\n';
        for (const TextLine& line : textLines(document.pages[p])) {
            QString text;
            for (const TextItem* item : line.items) {
                // Delimited output ignores positions: the fields follow one another from left to
                // right, and a blank text leaves no empty field behind.
                if (!options.textDelimiter.isEmpty()) {
                    if (!text.isEmpty())
                        text += options.textDelimiter;
                    text += delimited(item->text, options.textDelimiter);
                    continue;
                }
                const QString t = oneLine(item->text).trimmed();
                const QRectF r = item->rect.translated(-origin, 0);
                // A left edge of 1200 gives column 10. Right-aligned text of 5 characters ending
                // at 2400 starts at 20 - 5 = 15, and 4 characters centred on 1200 start at 10 - 2
                // = 8.
                qsizetype column = qRound(r.left() / kTwipsPerColumn);
                if (item->align() == Align::Right)
                    column = std::max<qsizetype>(0, qRound(r.right() / kTwipsPerColumn) - t.size());
                else if (item->align() == Align::Center)
                    column = std::max<qsizetype>(0, qRound(r.center().x() / kTwipsPerColumn) - t.size() / 2);
                // A text that would touch or overlap its left neighbour moves right, leaving one
                // space; this also keeps the padding count below from going negative.
                if (!text.isEmpty() && column <= text.size())
                    column = text.size() + 1;
                text += QString(column - text.size(), u' ') + t;
            }
            if (options.suppressEmptyLines && text.trimmed().isEmpty())
                continue;
            out += text + u'\n';
        }
    }
    if (!options.unicode) {
        writeAll(target, out.toUtf8());
        return;
    }
    QStringEncoder utf16(QStringConverter::Utf16LE);
    // The two bytes in front are the byte order mark of UTF-16 little-endian, by which a reader
    // recognises the encoding.
    writeAll(target, QByteArray("\xFF\xFE", 2) + QByteArray(utf16(out)));
}

void exportRtf(const Document& document, const QString& path) {
    ExportTarget target(path);
    // The first entry is font 0, which \deff0 names as the default, so the table is never empty.
    QStringList fonts{QStringLiteral("Arial")};
    for (const Page& page : document.pages)
        for (const Item& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item))
                if (!fonts.contains(text->font().family))
                    fonts << text->font().family;
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    // A semicolon ends an entry of the font table, so it is taken out of the name.
    for (qsizetype f = 0; f < fonts.size(); ++f)
        out += QStringLiteral("{\\f%1 %2;}").arg(f).arg(rtfEscape(QString(fonts[f]).remove(u';')));
    out += u'}';
    // The page's own margins are not known here; the texts keep their places from the paper's edge.
    out += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0")
               .arg(qRound(document.pageSize.width()))
               .arg(qRound(document.pageSize.height()));
    if (document.pageSize.width() > document.pageSize.height())
        out += QStringLiteral("\\landscape");
    out += u'\n';
    for (size_t p = 0; p < document.pages.size(); ++p) {
        if (p > 0)
            out += QStringLiteral("\\page\n");
        double y = 0;
        for (const TextLine& line : textLines(document.pages[p])) {
            // Blank space above the line as the paragraph's spacing.
            const double gap = std::max(0.0, line.top - y);
            out += QStringLiteral("\\pard\\plain\\sb%1").arg(qRound(gap));
            // A tab stop for each text: left, centred or right, as the text is aligned in its box.
            for (const TextItem* item : line.items) {
                // Each stop needs exactly one \tab in the next loop, whose condition must stay the
                // same as here. A left-aligned text within 1 twip of the edge gets neither.
                if (item->align() == Align::Center)
                    out += QStringLiteral("\\tqc\\tx%1").arg(qRound(item->rect.center().x()));
                else if (item->align() == Align::Right)
                    out += QStringLiteral("\\tqr\\tx%1").arg(qRound(item->rect.right()));
                else if (item->rect.left() > 1)
                    out += QStringLiteral("\\tx%1").arg(qRound(item->rect.left()));
            }
            // Ends the last control word; RTF readers swallow this space.
            out += u' ';
            double lineHeight = 0;
            for (const TextItem* item : line.items) {
                if (item->rect.left() > 1 || item->align() != Align::Left)
                    out += QStringLiteral("\\tab ");
                // \fs counts half-points, so 9.5 points gives 19. The text is filled in last, so
                // that a "%1" inside it is not taken for a placeholder.
                out += QStringLiteral("{\\f%1\\fs%2%3%4 %5}")
                           .arg(fonts.indexOf(item->font().family))
                           .arg(qRound(item->font().size * 2))
                           .arg(item->font().bold ? QStringLiteral("\\b") : QString())
                           .arg(item->font().italic ? QStringLiteral("\\i") : QString())
                           .arg(rtfEscape(item->text));
                lineHeight = std::max(lineHeight, item->rect.height());
            }
            out += QStringLiteral("\\par\n");
            y = line.top + lineHeight;
        }
    }
    out += QStringLiteral("}\n");
    // Latin-1 loses nothing here: rtfEscape has already turned the texts and font names into
    // ASCII.
    writeAll(target, out.toLatin1());
}

}  // namespace zv::report
