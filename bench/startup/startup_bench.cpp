// How long a program of the suite takes from its start to its first window on screen, and the
// memory it needs by then, each beside an empty toolkit window started in turn with it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "bench/support/beside_bare.h"
#include "foundation/rights.h"
#include "installation/demo/demo_district.h"
#include "installation/installer.h"
#include "installation/layout.h"
#include "platform/db/database.h"
#include "platform/ui/first_paint.h"

namespace {

struct Demo {
    QTemporaryDir dir;
    QString root;
    QString proof;
};

Demo& demo() {
    static Demo d = [] {
        Demo made;
        made.root = made.dir.filePath("district");
        const auto layout = zv::install::createInstallation(made.root);
        const auto result = zv::install::makeDemoDistrict(layout, 2000);
        auto users = zv::db::Connection::open(
            zv::install::Layout(made.root).database(zv::install::DatabaseFile::Users),
            zv::db::OpenMode::ReadOnly);
        made.proof = zv::signOn(*users, result.userId, result.password).value_or(QString());
        return made;
    }();
    return d;
}

// Peak memory in kB from "first-window 81234 kB".
double peakKb(const QByteArray& output) {
    const int at = output.indexOf("first-window");
    return at < 0 ? 0 : output.mid(at + 12).trimmed().split(' ').value(0).toDouble();
}

struct Started {
    bool reported = false;
    double seconds = 0;
    double peakKb = 0;
};

// One start of a program up to the report of its first window's paint, with the environment of a
// signed-on user; the program's ending after the report is not counted. A program that ends without
// the report counts no time.
Started startProgram(const QString& program, const QStringList& arguments) {
    const Demo& d = demo();
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ZIVAVID_CONFIG_DIR", d.root);
    env.insert("ZIVAVID_SIGNON", d.proof);
    env.insert("ZIVAVID_REPORT_FIRST_WINDOW", "1");
    env.insert("ZIVAVID_MESSAGES", "console");
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), arguments);
    QByteArray output;
    while (!output.contains("first-window") && process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    process.waitForFinished(30000);
    output += process.readAllStandardOutput();
    if (!output.contains("first-window")) {
        return {};
    }
    return {true, seconds, peakKb(output)};
}

const QStringList emptyWindow{"--empty-window"};
const QStringList textWindow{"--empty-window", "--text"};

const char* const notReported = "a program ended without reporting its first window";

void timeProgram(benchmark::State& state, const QString& program, const QStringList& arguments) {
    double peak = 0;
    for (auto _ : state) {
        const Started started = startProgram(program, arguments);
        if (!started.reported) {
            state.SkipWithError(notReported);
            return;
        }
        state.SetIterationTime(started.seconds);
        peak = std::max(peak, started.peakKb);
    }
    state.counters["peak_MB"] = peak / 1024.0;
}

// A program's first window beside an empty toolkit window, started in turn so that both meet the
// same load: the time is the program's; the counters give the empty window's time and memory and the
// ratio. The same window with one line of text is started in turn as well: text_ms and text_ratio
// give the part of a start that any window showing text needs.
void timeBesideEmptyWindow(benchmark::State& state, const QString& program, const QStringList& arguments) {
    demo();  // made before the clock starts
    double peak = 0;
    double emptyPeak = 0;
    double textPeak = 0;
    double programSeconds = 0;
    double textSeconds = 0;
    bool reported = true;
    const auto timed = [&](const QString& started, const QStringList& startedWith, double& peakOf) {
        const Started run = startProgram(started, startedWith);
        reported = reported && run.reported;
        peakOf = std::max(peakOf, run.peakKb);
        return run.seconds;
    };
    zv::bench::timeBesideBare(
        state,
        [&] {
            textSeconds += timed("bench_startup", textWindow, textPeak);
            const double seconds = timed(program, arguments, peak);
            programSeconds += seconds;
            return seconds;
        },
        [&] { return timed("bench_startup", emptyWindow, emptyPeak); });
    if (!reported) {
        state.SkipWithError(notReported);
        return;
    }
    state.counters["peak_MB"] = peak / 1024.0;
    state.counters["bare_peak_MB"] = emptyPeak / 1024.0;
    if (state.iterations() > 0 && textSeconds > 0) {
        state.counters["text_ms"] = 1000 * textSeconds / static_cast<double>(state.iterations());
        state.counters["text_ratio"] = programSeconds / textSeconds;
        state.counters["text_peak_MB"] = textPeak / 1024.0;
    }
}

void BM_MainMenuFirstWindow(benchmark::State& state) {
    timeBesideEmptyWindow(state, "Hubmenu", {"ADMIN"});
}
void BM_RouteFirstWindow(benchmark::State& state) {
    timeBesideEmptyWindow(state, "Route", {"ADMIN"});
}
void BM_PupilsyncFirstWindow(benchmark::State& state) {
    timeBesideEmptyWindow(state, "Pupilsync", {"ADMIN"});
}
void BM_PrintcraftFirstWindow(benchmark::State& state) {
    timeBesideEmptyWindow(state, "Printcraft", {"ADMIN"});
}
void BM_SignOnFirstWindow(benchmark::State& state) {
    timeBesideEmptyWindow(state, "Signgate", {"HUBMENU"});
}
void BM_EmptyToolkitWindow(benchmark::State& state) {
    timeProgram(state, "bench_startup", emptyWindow);
}
// The same window with one line of text: what the font system's start-up adds to any window that
// shows text.
void BM_ToolkitWindowWithText(benchmark::State& state) {
    timeProgram(state, "bench_startup", textWindow);
}

// Each first window: 20 starts beside as many empty windows, repeated five times for the minimum and
// the median.
void firstWindowRuns(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(zv::bench::repeated<5>);
}

BENCHMARK(BM_MainMenuFirstWindow)->Apply(firstWindowRuns);
BENCHMARK(BM_RouteFirstWindow)->Apply(firstWindowRuns);
BENCHMARK(BM_PupilsyncFirstWindow)->Apply(firstWindowRuns);
BENCHMARK(BM_PrintcraftFirstWindow)->Apply(firstWindowRuns);
BENCHMARK(BM_SignOnFirstWindow)->Apply(firstWindowRuns);
BENCHMARK(BM_EmptyToolkitWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ToolkitWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--empty-window") {
        // The baseline: an empty window, shown, and the same report of its first paint as the suite's.
        QApplication app(argc, argv);
        QWidget window;
        window.resize(640, 400);
        if (argc > 2 && QByteArray(argv[2]) == "--text") {
            (new QLabel(QStringLiteral("Main Menu"), &window))->move(20, 20);
        }
        zv::ui::FirstPaintReport report;
        window.show();
        report.arm();
        return QApplication::exec();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
