/*
 * Holds the current message sink, file chooser, clock and program starter, each behind a pointer
 * that first refers to a built-in default. Callers reach them through the accessors, and the
 * setters swap the pointer, so a replacement takes effect at the next call. The defaults need no
 * windows: messages go to standard error, file questions count as cancelled, and programs are
 * looked up on disk and in /proc. The pointers are shared by the whole process and have no lock.
 */
#include "platform/system/seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace zv::sys {
namespace {

// Without a toolkit the messages go to standard error and the default answer is taken.
class ConsoleMessages final : public MessageSink {
public:
    Answer show(const Message& m) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
        // Nobody is there to answer, so show returns at once. OkCancel falls under the default and
        // gives Ok.
        switch (m.buttons) {
            case Buttons::YesNo:
            case Buttons::YesNoCancel:
                return Answer::Yes;
            case Buttons::RetryCancel:
                return Answer::Cancel;
            case Buttons::AbortRetryIgnore:
                return Answer::Abort;
            default:
                return Answer::Ok;
        }
    }
};

class NoFileChooser final : public FileChooser {
public:
    std::optional<QString> choose(const FileQuestion&) override { return std::nullopt; }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void sleepMs(int milliseconds) override {
        // Keeps the event loop of a window program alive while it waits.
        const qint64 until = QDateTime::currentMSecsSinceEpoch() + milliseconds;
        // Waits in slices of at most 20 ms and handles events between them, so handlers may run
        // during the wait. The end is fixed beforehand, so time spent in events counts: after 15
        // ms of events in a 30 ms wait, 15 ms are left to sleep.
        while (QDateTime::currentMSecsSinceEpoch() < until) {
            if (QCoreApplication::instance() != nullptr) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            // Events may have run past the end. The lower bound of 0 keeps a negative rest from
            // turning into a huge unsigned sleep.
            QThread::msleep(static_cast<unsigned long>(
                std::min<qint64>(20, std::max<qint64>(0, until - QDateTime::currentMSecsSinceEpoch()))));
        }
    }
};

class SystemPrograms final : public ProgramStarter {
public:
    bool start(const StartRequest& request) override {
        const QString path = findProgram(request.program, request.folder);
        if (path.isEmpty()) {
            return false;
        }
        QProcess process;
        process.setProgram(path);
        process.setArguments(request.arguments);
        // Without extra entries no environment is set, and the program inherits this one's.
        if (!request.environment.isEmpty()) {
            QStringList env = QProcess::systemEnvironment();
            for (const QString& entry : request.environment) {
                // The "=" belongs to the prefix: an entry for PATH removes "PATH=..." but leaves
                // "PATHEXT=..." alone. Removing before appending leaves one value for each name.
                const QString name = entry.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
                env.erase(std::remove_if(env.begin(), env.end(),
                                         [&](const QString& e) { return e.startsWith(name); }),
                          env.end());
                env.append(entry);
            }
            process.setEnvironment(env);
        }
        return process.startDetached();
    }

    bool isRunning(const QString& name) override {
        const QString wanted = name.toLower();
        const QDir proc(QStringLiteral("/proc"));
        const QString self = QString::number(QCoreApplication::applicationPid());
        for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Folders of /proc that are not numbers are no processes. The own process is skipped,
            // so a program asking for its own name finds only other instances.
            if (pid == self || !pid.front().isDigit()) {
                continue;
            }
            const QFileInfo exe(QStringLiteral("/proc/%1/exe").arg(pid));
            const QString target = exe.symLinkTarget();
            // The link cannot be read for kernel threads or, commonly, for processes of other
            // users; these count as not matching.
            if (target.isEmpty()) {
                continue;
            }
            if (QFileInfo(target).fileName().toLower().contains(wanted)) {
                return true;
            }
        }
        return false;
    }
};

ConsoleMessages g_consoleMessages;
NoFileChooser g_noFileChooser;
SystemClock g_systemClock;
SystemPrograms g_systemPrograms;

// Never null, since the setters put the default in place of a null pointer; the accessors rely on
// this.
MessageSink* g_messages = &g_consoleMessages;
FileChooser* g_files = &g_noFileChooser;
Clock* g_clock = &g_systemClock;
ProgramStarter* g_programs = &g_systemPrograms;

}  // namespace

MessageSink& messages() {
    return *g_messages;
}
FileChooser& files() {
    return *g_files;
}
Clock& clock() {
    return *g_clock;
}
ProgramStarter& programs() {
    return *g_programs;
}

// The returned pointer lets the caller put the previous sink back. Passing null brings back the
// console default.
MessageSink* setMessageSink(MessageSink* sink) {
    return std::exchange(g_messages, sink != nullptr ? sink : &g_consoleMessages);
}
FileChooser* setFileChooser(FileChooser* chooser) {
    return std::exchange(g_files, chooser != nullptr ? chooser : &g_noFileChooser);
}
Clock* setClock(Clock* c) {
    return std::exchange(g_clock, c != nullptr ? c : &g_systemClock);
}
ProgramStarter* setProgramStarter(ProgramStarter* starter) {
    return std::exchange(g_programs, starter != nullptr ? starter : &g_systemPrograms);
}

Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) {
    return messages().show(Message{text, title, buttons, icon});
}

QString executableFolder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    // Without an application object the folder comes from the link to the running executable:
    // "/opt/suite/hubmenu" loses its last part and gives "/opt/suite".
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2);
}

QString programName(const QString& fileName) {
    // Backslashes are turned first, because QFileInfo splits only at "/" here: "bin\Legmill.Exe"
    // becomes "bin/Legmill.Exe", then "Legmill.Exe", then "Legmill".
    QString name = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    return name;
}

QString findProgram(const QString& program, const QString& folder) {
    const QString name = programName(program);
    for (const QString& dir : {folder, executableFolder()}) {
        // An empty path would make QDir search the current directory.
        if (dir.trimmed().isEmpty()) {
            continue;
        }
        const QDir d(QString(dir).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/')));
        // Only executable files are compared, by their whole name without regard to case, and the
        // name found on disk is returned.
        for (const QString& entry : d.entryList(QDir::Files | QDir::Executable)) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                return d.filePath(entry);
            }
        }
    }
    return {};
}

}  // namespace zv::sys
