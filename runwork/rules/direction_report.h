#pragma once
// The map's two direction reports of a traced run (<run>.txt with distances, <run>time.txt with seconds, line
// for line alike) read into the rows of TempRunDir: each line's kind, the stop it leads to, the figures of
// the stretch after it and the short forms the direction lists show. Directional stops in the middle of the
// run are merged into the stretch before them.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zv::runwork {

// The error number of a work file from the map that does not follow its grammar.
constexpr int ErrGarbledWorkFile = 1101;

// Bounds no school run reaches, for one stretch and for the whole run.
constexpr double MaxRunMiles = 1000.0;
constexpr double MaxRunSeconds = 24 * 3600.0;

// One row of TempRunDir. Texts never filled are empty (the store writes them as one blank).
struct DirectionLine {
    QString lineType;   // "Start", "Direction", "Turn Back", "Detail", "Stop", "Total", "Blank" or "Other"
    QString lineText1;  // the distance report's line, rewritten for start and stop lines
    QString lineText2;  // for a line followed by a Detail line: that line's text from its "for"
    QString runId;      // empty for the lines of a directional stop at the end of the run
    QString stopId;     // the stop the line leads to (at most 20 characters); empty outside every stretch
    double lineDist = 0.0;  // miles of the stretch after the line
    double lineTime = 0.0;  // seconds of the stretch after the line
    QString stopTurn;       // for a stop line: "right" or "left "
    QString shortText;
    QString shortDist;
};

struct DirectionReport {
    std::vector<DirectionLine> lines;
    QString tracedRunId;        // TracedRunId: the run id of the first line
    int stopCount = 0;          // TheStopCount: stop lines that are not directional stops
    QString totalDistanceText;  // "Total Distance of Run: 4.35 mi"
    QString totalTimeText;      // "Total Driving Time of Run: 9.7 Min"
    QStringList log;            // the "Deriving Time" lines for log.txt
    QStringList stopNumbers;    // every stop line's number in the order of the run, directional stops too
};

// A number as the map writes its figures: digits with at most one decimal point, "-" first for a
// negative one, and nothing else (no exponent, sign "+", thousands separator or blank). None otherwise.
std::optional<double> mapNumber(const QString& text);

// The run id named by the first line of RUNNAME.TXT ("R101.txt"): the text before the first ".txt". None when
// the line has no ".txt", names no id, or holds a path separator: the trimmed line is also the distance
// report's file name, which must stay in the program folder.
std::optional<QString> runIdFromRunName(const QString& firstLine);
// "<run>time.txt".
QString timeReportName(const QString& runId);

// The lines of a work file, CR LF or LF alike; a final line end opens no further line.
QStringList workFileLines(const QString& content);

// A report line's kind (the last matching prefix decides; an empty or blank line is "Blank").
QString lineKind(const QString& line);

// Parses both reports. Throws zv::Error (ErrGarbledWorkFile), the message naming the line, for reports
// shorter than six lines or not of the same length, a line of the time report that is not the distance
// report's (but for the figure of a Detail or Total line), a start or stop line without " @ ", a Detail line
// without " for " or not after a direction, a direction without its Detail line or outside every stop's
// stretch, a directional stop without the lines that follow it, no total line where it belongs, a figure
// that is not a number as the map writes them or passes the bounds above (alone or summed over the run),
// and stretches that do not add up to the total line's miles and seconds.
DirectionReport parseDirectionReports(const QString& runId, const QStringList& distanceLines,
                                      const QStringList& timeLines);

}  // namespace zv::runwork
