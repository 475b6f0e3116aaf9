/*
 * Walks a run's distance report and time report in step and turns them into one table of rows plus
 * totals. Each pair of lines becomes a slot whose two texts must agree; a Detail line's figures go
 * onto the direction row before it, and a stop line stamps its id back over the rows that lead to
 * it. When the input is used up, the table is checked against the total line and only then handed
 * over, so malformed input ends in a thrown error and not in a partial report. The free functions
 * at the end hold the grammar of names, numbers and lines.
 */
#include "runwork/rules/direction_report.h"

#include "platform/system/error.h"
#include "platform/system/texts.h"

#include <cmath>

namespace zv::runwork {

using zv::text::singleText;

namespace {

// The kind names must spell exactly what lineKind returns, because rows are compared against them.
// kTotal also serves as the opening word of the line itself in directionalStop.
const QString kStart = QStringLiteral("Start");
const QString kDirection = QStringLiteral("Direction");
const QString kTurnBack = QStringLiteral("Turn Back");
const QString kDetail = QStringLiteral("Detail");
const QString kStop = QStringLiteral("Stop");
const QString kTotal = QStringLiteral("Total");
// The blanks are part of these separators: the cuts below add the separator's size or a fixed
// offset to the position found, so a changed blank would shift the texts taken from a line.
const QString kFor = QStringLiteral(" for ");
const QString kAt = QStringLiteral(" @ ");
const QString kInto = QStringLiteral(" into ");

[[noreturn]] void garbled(const QString& what) {
    throw zv::Error(ErrGarbledWorkFile,
                    QStringLiteral("The direction report of the run is not complete: ") + what);
}

// A line of the table while it is built: the row, and the time report's line beside it.
struct Slot {
    DirectionLine row;
    QString timeLine;
};

// The figure after " for ", up to the blank before its unit: "  Travel for  0.30 mi" -> "0.30".
QString figureTextAfterFor(const QString& line) {
    // A line without " for " gives an empty text, which mapNumber refuses, so the missing figure
    // surfaces as an error in checkedFigure.
    const qsizetype f = line.indexOf(kFor);
    return f < 0 ? QString() : line.mid(f + kFor.size()).trimmed().section(QLatin1Char(' '), 0, 0);
}

bool isDirection(const QString& kind) {
    return kind == kDirection || kind == kTurnBack;
}

// The time report's line where the distance report's stands: the same text, but for the figure of a Detail
// line (and the figure and its spacing on the total line).
bool sameLineApartFromFigure(const QString& distance, const QString& time, const QString& kind) {
    if (kind == kDetail) {
        // The comparison runs up to and including " for ", so the wording before the figure must
        // agree while the figure and its unit may differ. A Detail line without " for " counts as
        // a mismatch.
        const qsizetype f = distance.indexOf(kFor);
        return f >= 0 && time.left(f + kFor.size()) == distance.left(f + kFor.size());
    }
    if (kind == kTotal) {
        return lineKind(time) == kTotal;
    }
    return time == distance;
}

// "for  0.30 mi" -> " 0.30 mi".
QString shortDistOf(const QString& lineText2) {
    // The 4 characters dropped are "for" and one blank; a second, padding blank stays. "for  0.30
    // mi" has 12 characters, so the last 8 are kept. The length is that of the trimmed text but
    // the cut counts from the raw end, so the text must not end in blanks.
    return lineText2.right(lineText2.trimmed().size() - 4);
}

// Takes what stands between " into " and the first " @ ", padding included. In "Turn left into 12
// @ Elm" the separators start at 9 and 17, so 17 - 9 - 6 = 2 characters are taken from position
// 15: "12".
QString stopNumberOf(const QString& line) {
    const qsizetype into = line.indexOf(kInto);
    const qsizetype at = line.indexOf(kAt);
    if (into < 0 || at < into + kInto.size()) {
        garbled(QStringLiteral("a stop line lacks \" @ \": ") + line);
    }
    return line.mid(into + kInto.size(), at - into - kInto.size());
}

// Puts `figure` in place of the figure after " for " of a Detail line, whatever its width.
QString withFigure(const QString& detail, const QString& figure) {
    // The line must contain " for ", which holds for Detail lines that passed readSlot. Blanks
    // before the old figure stay: "  Travel for  0.30 mi" with "0.85" becomes "  Travel for  0.85
    // mi".
    const qsizetype f = detail.indexOf(kFor);
    qsizetype start = f + kFor.size();
    while (start < detail.size() && detail[start] == QLatin1Char(' ')) {
        ++start;
    }
    qsizetype end = detail.indexOf(QLatin1Char(' '), start);
    if (end < 0) {
        end = detail.size();
    }
    return detail.left(start) + figure + detail.mid(end);
}

// Good for one parse only: the read position and run sums are never reset, and parse moves the
// report out. The two line lists are held by reference and must outlive the parser.
class ReportParser {
public:
    ReportParser(const QString& runId, const QStringList& distance, const QStringList& time)
        : m_runId(runId), m_distance(distance), m_time(time) {}

    DirectionReport parse() {
        if (m_distance.size() < 6) {
            garbled(QStringLiteral("it has fewer than six lines"));
        }
        // Equal lengths let readSlot index both lists with the single position m_next.
        if (m_time.size() != m_distance.size()) {
            garbled(QStringLiteral("the time report has %1 lines where the distance report has %2")
                        .arg(m_time.size())
                        .arg(m_distance.size()));
        }
        // One pass may use up more than one line: a directional stop reads four further lines, and
        // a fifth when it lies in the middle of the run.
        while (m_next < m_distance.size()) {
            handleLine();
        }
        // The checks need the time lines and the complete table, so they run before the rows are
        // moved out and the time lines dropped.
        finish();
        for (Slot& slot : m_table) {
            m_report.lines.push_back(std::move(slot.row));
        }
        return std::move(m_report);
    }

private:
    // A stretch's miles or seconds: finite, not negative, and within what a whole run can reach.
    double miles(const QString& text) {
        // Each call also adds to the run's sum, so a figure must be read through here exactly
        // once.
        return checkedFigure(figureTextAfterFor(text), MaxRunMiles, m_runMiles, "miles", text);
    }
    double seconds(const QString& text) {
        return checkedFigure(figureTextAfterFor(text), MaxRunSeconds, m_runSeconds, "seconds", text);
    }
    double checkedFigure(const QString& figure, double most, double& runTotal, const char* unit,
                         const QString& text) {
        const std::optional<double> read = mapNumber(figure);
        if (!read) {
            garbled(
                QStringLiteral("line %1 holds no figure as the map writes them: %2").arg(m_next).arg(text));
        }
        // The sum grows before the test, so one comparison covers both bounds: stretches of 600
        // and 500 miles pass singly, but the second brings the run to 1100 and is refused. A digit
        // string too long for a double reads as infinity and fails here too.
        const double value = *read;
        runTotal += value;
        if (value < 0.0 || value > most || runTotal > most) {
            garbled(QStringLiteral("line %1 holds a figure outside 0 to %2 %3 (for the run as for one "
                                   "stretch): %4")
                        .arg(m_next)
                        .arg(most)
                        .arg(QLatin1String(unit), text));
        }
        return value;
    }

    Slot readSlot() {
        // Only directionalStop can run past the end, since the loop in parse tests the position
        // before each handleLine.
        if (m_next >= m_distance.size()) {
            garbled(QStringLiteral("a directional stop is not followed by its lines"));
        }
        Slot slot;
        slot.row.lineText1 = m_distance[m_next];
        slot.timeLine = m_time[m_next];
        slot.row.lineType = lineKind(slot.row.lineText1);
        // Advancing before the check makes m_next the one-based number of the line just read,
        // which is how the messages here and in the callers use it.
        ++m_next;
        if (!sameLineApartFromFigure(slot.row.lineText1, slot.timeLine, slot.row.lineType)) {
            garbled(QStringLiteral("line %1 of the time report is not the distance report's: %2")
                        .arg(m_next)
                        .arg(slot.timeLine));
        }
        return slot;
    }

    void handleLine() {
        Slot slot = readSlot();
        DirectionLine& row = slot.row;
        // Taken before the row is stored, so the previous row is at n - 1. Lines merged away at
        // directional stops leave no row, so n can lag behind the line number.
        const qsizetype n = static_cast<qsizetype>(m_table.size());  // the slot's position
        const QString& text = row.lineText1;

        if (row.lineType == kStop) {
            const QString number = stopNumberOf(slot.timeLine);
            // Recorded before the directional stops branch off, so the list holds their numbers
            // too.
            m_report.stopNumbers << number.trimmed();
            if (number.startsWith(QLatin1String("DirStop"))) {
                directionalStop(std::move(slot));
                // The slot has been moved from, and directionalStop has already stored or dropped
                // the line, so nothing below may run for it.
                return;
            }
            const QString stopId = number.left(20);
            // Rows are read before the stop they lead to is known, so the id is filled in
            // backwards. The stop's own row is not in the table yet and gets the id separately.
            for (qsizetype i = m_stretchStart; i < n; ++i) {
                m_table[static_cast<std::size_t>(i)].row.stopId = stopId;
            }
            row.stopId = stopId;
            ++m_report.stopCount;
            // The added 1 turns the position of the blank into that of "@" and turns "not found"
            // into 0. "Turn left into 12 @ Elm" has 23 characters with "@" at 18, so the last 5
            // are kept: "*STOP* @ Elm".
            const qsizetype a = text.indexOf(kAt) + 1;
            if (a == 0) {
                garbled(QStringLiteral("a stop line lacks \" @ \": ") + text);
            }
            row.lineText1 = QStringLiteral("*STOP* ") + text.right(text.trimmed().size() - a);
            // lineText1, and with it the reference text, has just been rewritten; the time line
            // still has the original words, with the turn at positions 5 to 9.
            row.stopTurn = slot.timeLine.mid(5, 5);
            row.shortText = row.lineText1;
            // The two rows after a stop belong to no stretch: with a stop at row 7, rows 8 and 9
            // keep an empty id and the next stretch begins at row 10.
            m_stretchStart = n + 3;
        }
        // Rows that directionalStop stores itself do not pass here and so carry no run id.
        row.runId = m_runId;

        if (row.lineType == kDetail) {
            detailLine(slot, n);
        } else if (row.lineType == kStart) {
            const qsizetype at = text.indexOf(kAt);
            if (at < 0) {
                garbled(QStringLiteral("a start line lacks \" @ \": ") + text);
            }
            // Keeps the text from "@" on: "Starting 12 @ Elm" becomes "Starting @ Elm". Only the
            // first row of the run also gets it as short text.
            row.lineText1 = QStringLiteral("Starting ") + text.right(text.trimmed().size() - (at + 1));
            if (n == 0) {
                row.shortText = row.lineText1;
            }
        } else if (row.lineType == kDirection) {
            const qsizetype length = text.trimmed().size();
            // Right after a start line the short form is the bare street, otherwise the side comes
            // first: "Turn left onto Oak" gives "Oak" or "Left Oak". The one character of
            // difference in the cuts is the blank before the street. Other directions after a
            // start line get no short text.
            const bool afterStart = n > 0 && m_table[static_cast<std::size_t>(n - 1)].row.lineType == kStart;
            if (text.startsWith(QLatin1String("Turn left onto"))) {
                row.shortText =
                    afterStart ? text.right(length - 15) : QStringLiteral("Left") + text.right(length - 14);
            } else if (text.startsWith(QLatin1String("Turn right onto"))) {
                row.shortText =
                    afterStart ? text.right(length - 16) : QStringLiteral("Right") + text.right(length - 15);
            } else if (!afterStart) {
                row.shortText = text;
            }
        } else if (row.lineType == kTotal) {
            row.shortText = row.lineText1;
        }
        m_table.push_back(std::move(slot));
    }

    // The figures of a Detail line belong to the line before it.
    void detailLine(const Slot& slot, qsizetype n) {
        const QString& text = slot.row.lineText1;
        const qsizetype f = text.indexOf(kFor);
        if (f < 0) {
            garbled(QStringLiteral("a detail line lacks \" for \": ") + text);
        }
        // The test on n must come first, as it guards the access to row n - 1.
        if (n == 0 || !isDirection(m_table[static_cast<std::size_t>(n - 1)].row.lineType)) {
            garbled(QStringLiteral("line %1 is a detail line that follows no direction: %2")
                        .arg(m_next)
                        .arg(text));
        }
        DirectionLine& before = m_table[static_cast<std::size_t>(n - 1)].row;
        before.lineDist = miles(text);
        before.lineTime = seconds(slot.timeLine);
        before.lineText2 = text.mid(f + 1);
        // " for " is five characters long, so f + 6 steps over one padding blank and finds the
        // blank after the figure. In "  Travel for  0.30 mi" f is 8 and the blank is at 18; the
        // log gives them one-based, as 9 and 19.
        const qsizetype blank = text.indexOf(QLatin1Char(' '), f + 6);
        m_report.log.push_back(QStringLiteral("In Tracecheck - Deriving Time, Linetime:") +
                               singleText(before.lineTime) + QStringLiteral(" theForPos: ") +
                               QString::number(f + 1) + QStringLiteral(" theBlankPos: ") +
                               QString::number(blank + 1));
        if (before.lineType == kTurnBack) {
            // Row n - 3 is the direction before the turn back, with its Detail line between them.
            // If it shows 0.00 it takes over the turn back's distance as short text; its lineDist
            // is unchanged, so the sums are not affected.
            if (n >= 3) {
                DirectionLine& earlier = m_table[static_cast<std::size_t>(n - 3)].row;
                if (earlier.shortDist.trimmed().startsWith(QLatin1String("0.00"))) {
                    earlier.shortDist = shortDistOf(before.lineText2);
                }
            }
        } else {
            before.shortDist = shortDistOf(before.lineText2);
        }
    }

    void directionalStop(Slot stopLine) {
        std::vector<Slot> ahead;
        for (int i = 0; i < 4; ++i) {
            ahead.push_back(readSlot());
        }
        // With the total line second after the stop, nothing follows to merge with. The five lines
        // are stored as they are, without run id or stop id, which keeps the total line at its
        // place from the end.
        if (ahead[1].row.lineText1.startsWith(kTotal)) {
            // The run's last stop: the leg to it counts only in the report's total.
            m_endsInDirectionalStop = true;
            m_table.push_back(std::move(stopLine));
            for (Slot& slot : ahead) {
                m_table.push_back(std::move(slot));
            }
            return;
        }
        // In the middle of the run the stop line and the four lines after it are dropped; only the
        // figures of this fifth line survive.
        const Slot merged = readSlot();
        const qsizetype n = static_cast<qsizetype>(m_table.size());
        if (n < 2 || m_table[static_cast<std::size_t>(n - 1)].row.lineType != kDetail ||
            merged.row.lineType != kDetail) {
            garbled(QStringLiteral("a directional stop is not between two detail lines"));
        }
        DirectionLine& direction = m_table[static_cast<std::size_t>(n - 2)].row;
        DirectionLine& detail = m_table[static_cast<std::size_t>(n - 1)].row;
        // Stretches of 0.30 and 0.55 mi become one of 0.85. The sum must be formed first, because
        // the Detail text, lineText2 and the short distance are then rewritten from it in turn.
        // m_stretchStart stays put, so the next regular stop still claims these rows.
        direction.lineDist += miles(merged.row.lineText1);
        direction.lineTime += seconds(merged.timeLine);
        detail.lineText1 = withFigure(detail.lineText1, singleText(direction.lineDist));
        direction.lineText2 = detail.lineText1.mid(detail.lineText1.indexOf(kFor) + 1);
        if (direction.lineType != kTurnBack) {
            direction.shortDist = shortDistOf(direction.lineText2);
        }
    }

    void finish() {
        // Also keeps the unsigned subtraction below from wrapping around.
        if (m_table.size() < 5) {
            garbled(QStringLiteral("it has no total line"));
        }
        const Slot& total = m_table[m_table.size() - 5];
        if (total.row.lineType != kTotal) {
            garbled(QStringLiteral("the total line is not the fifth from the end"));
        }
        requireDirectionsInStretches();
        m_report.tracedRunId = m_table.front().row.runId;
        // On a line shorter than 26 characters k is negative and right returns the whole line, but
        // then no miles figure is found below and the report is refused.
        const qsizetype k = total.row.lineText1.size() - 26;
        m_report.totalDistanceText = QStringLiteral("Total Distance of Run: ") + total.row.lineText1.right(k);

        // The miles follow the line's first 26 characters; the seconds are the number before the time
        // line's last 4 characters. Both are what the stretches add up to.
        const QString totalLine = QStringLiteral("the total line ");
        const std::optional<double> totalMiles =
            mapNumber(total.row.lineText1.mid(26).trimmed().section(QLatin1Char(' '), 0, 0));
        const std::optional<double> totalSeconds =
            mapNumber(total.timeLine.left(total.timeLine.size() - 4).trimmed().section(QLatin1Char(' '), -1));
        if (!totalMiles || !totalSeconds) {
            garbled(totalLine + QStringLiteral("holds no figure as the map writes them: %1 / %2")
                                    .arg(total.row.lineText1, total.timeLine));
        }
        double miles = 0.0, seconds = 0.0;
        // Figures sit only on the rows before Detail lines, and merged legs were added to theirs,
        // so each leg counts once.
        for (const Slot& slot : m_table) {
            miles += slot.row.lineDist;
            seconds += slot.row.lineTime;
        }
        // The reports give hundredths of a mile and whole seconds.
        if (std::fabs(miles - *totalMiles) >= 0.005 || std::fabs(seconds - *totalSeconds) >= 0.5) {
            garbled(QStringLiteral("its stretches add up to %1 mi and %2 sec, where %3gives %4 mi and %5 sec")
                        .arg(singleText(miles), singleText(seconds), totalLine, singleText(*totalMiles),
                             singleText(*totalSeconds)));
        }
        // Seconds become minutes with at most two decimals: 582 seconds are 9.7 minutes.
        m_report.totalTimeText = QStringLiteral("Total Driving Time of Run: ") +
                                 singleText(zv::text::roundHalfEven(*totalSeconds / 60.0, 2)) +
                                 QStringLiteral(" Min");
    }

    // Each direction has its Detail line, and lies on a stop's stretch unless it leads to a directional stop
    // that ends the run.
    void requireDirectionsInStretches() const {
        for (std::size_t i = 0; i < m_table.size(); ++i) {
            const DirectionLine& row = m_table[i].row;
            if (!isDirection(row.lineType)) {
                continue;
            }
            if (i + 1 == m_table.size() || m_table[i + 1].row.lineType != kDetail) {
                garbled(QStringLiteral("a direction has no detail line after it: ") + row.lineText1);
            }
            // Directions leading to a directional stop at the end get no id, since only regular
            // stops fill ids backwards. The flag lifts this test for the whole run.
            if (row.stopId.trimmed().isEmpty() && !m_endsInDirectionalStop) {
                garbled(QStringLiteral("a direction leads to no stop: ") + row.lineText1);
            }
        }
    }

    QString m_runId;
    bool m_endsInDirectionalStop = false;
    const QStringList& m_distance;
    const QStringList& m_time;
    // Index of the next unread line in both lists.
    qsizetype m_next = 0;
    // First row that the next regular stop will claim.
    qsizetype m_stretchStart = 0;
    // Running sums of the figures read so far, kept only for the bounds in checkedFigure.
    double m_runMiles = 0.0;
    double m_runSeconds = 0.0;
    std::vector<Slot> m_table;
    DirectionReport m_report;
};

}  // namespace

std::optional<QString> runIdFromRunName(const QString& firstLine) {
    const QString name = firstLine.trimmed();
    const qsizetype dot = name.indexOf(QLatin1String(".txt"));
    // Position 0 means that nothing stands before ".txt". The search is case-sensitive and takes
    // the first match, so "R101.txt.txt" gives "R101".
    if (dot <= 0) {
        return std::nullopt;
    }
    const QString runId = name.left(dot);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || runId.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return runId;
}

std::optional<double> mapNumber(const QString& text) {
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digitsFrom = i;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0 to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
    }
    // Refuses "", "-" and ".5"; the test after the point refuses "5.", and the one for leftover
    // text "1e5" or "3 ".
    if (i == digitsFrom) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        const qsizetype point = ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
        }
        if (i == point) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return text.toDouble();
}

QString timeReportName(const QString& runId) {
    return runId.trimmed() + QStringLiteral("time.txt");
}

QStringList workFileLines(const QString& content) {
    QStringList lines = content.split(QLatin1Char('\n'));
    // Only one empty last line goes: "a" followed by two line ends still gives "a" and an empty
    // line. Empty content gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return lines;
}

QString lineKind(const QString& line) {
    if (line.trimmed().isEmpty()) {
        return QStringLiteral("Blank");
    }
    static const std::pair<const char*, const char*> prefixes[] = {
        {"Starting", "Start"},       {"Turn right onto", "Direction"}, {"Turn left onto", "Direction"},
        {"Continue", "Direction"},   {"Turn back onto", "Turn Back"},  {"  Travel", "Detail"},
        {"Turn right into", "Stop"}, {"Turn left into", "Stop"},       {"Total", "Total"},
    };
    QString kind = QStringLiteral("Other");
    // The loop has no early exit, so a later entry overrides an earlier one. Matching is
    // case-sensitive on the untrimmed line; a Detail line needs its two leading blanks.
    for (const auto& [prefix, name] : prefixes) {
        if (line.startsWith(QLatin1String(prefix))) {
            kind = QLatin1String(name);
        }
    }
    return kind;
}

DirectionReport parseDirectionReports(const QString& runId, const QStringList& distanceLines,
                                      const QStringList& timeLines) {
    return ReportParser(runId, distanceLines, timeLines).parse();
}

}  // namespace zv::runwork
