/*
 * Turns an exception in an event handler into a log, a message and, for trap(), the end of the
 * program. Both traps go through run(), which catches, and report(), which hands the error to the
 * context's cErrorHandler or shows a plain message when there is none or it is switched off. The
 * handler writes the log before it shows the message. ShutDown closes the connections first and
 * ends the process last.
 */
#include "foundation/error_handler.h"

#include <QCoreApplication>
#include <QDir>

#include "foundation/context.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv {

QString errorMessageTitle(const QString& programTitle) {
    return QStringLiteral("Q.O.R. Zivavid - ") + programTitle;
}

cErrorHandler::cErrorHandler(QString destination, QString messageTitle)
    : Destination(std::move(destination)), m_title(std::move(messageTitle)) {}

void cErrorHandler::Push(const QString& procedure) {
    m_stack.append(procedure);
    // The oldest names go first, so the log keeps the innermost calls: with the limit at 20, the
    // 21st push drops the first entry.
    while (m_stack.size() > MaxProcStackItems) {
        m_stack.removeFirst();
    }
}

void cErrorHandler::Pop() {
    // After Push has dropped names there are fewer entries than pops to come, as with 21 pushes
    // and 21 pops, so a pop on an empty stack does nothing.
    if (!m_stack.isEmpty()) {
        m_stack.removeLast();
    }
}

void cErrorHandler::ClearLog() {
    if (!Destination.isEmpty()) {
        sys::removeFile(Destination);
    }
}

QString cErrorHandler::logText(int number, const QString& description) const {
    QStringList lines;
    lines << m_title + QStringLiteral(" Application Error Information");
    lines << QString(36, QLatin1Char('='));
    lines << QStringLiteral("Current Time   : ") + text::dateTimeText(sys::now());
    // The cut to 255 characters applies to the log only; messageText shows the whole description.
    lines << QStringLiteral("Error String   : ") + description.left(255);
    lines << QStringLiteral("Error Number   : ") + QString::number(number);
    lines << QStringLiteral("Error Line     : 0");
    // The innermost pushed name is taken, and CurrentOperation stands in when nothing was pushed.
    lines << QStringLiteral("Error Procedure: ") + (m_stack.isEmpty() ? CurrentOperation : m_stack.last());
    lines << QString();
    lines << QStringLiteral("Procedure Stack");
    lines << QString(15, QLatin1Char('-'));
    // Each level is indented two more spaces and numbered with two digits from 00, so the second
    // entry B is written as "  01 B".
    for (int i = 0; i < m_stack.size(); ++i) {
        lines << QString(2 * i, QLatin1Char(' ')) + QStringLiteral("%1 ").arg(i, 2, 10, QLatin1Char('0')) +
                     m_stack[i];
    }
    if (!CurrentOperation.isEmpty()) {
        lines << QStringLiteral("Current Operation: ") + CurrentOperation;
    }
    if (IncludeExpandedInfo) {
        const auto* app = QCoreApplication::instance();
        // Missing parts of the version read "0": "2.5" gives major 2, minor 5 and revision 0.
        const QStringList version = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        lines << QString();
        lines << QStringLiteral("Additional Information");
        lines << QString(22, QLatin1Char('-'));
        lines << QStringLiteral("Current Directory: ") + QDir::currentPath();
        lines << QStringLiteral("App Title        : ") + m_title;
        lines << QStringLiteral("App Company      : ") + QCoreApplication::organizationName();
        lines << QStringLiteral("App Major        : ") + version.value(0, QStringLiteral("0"));
        lines << QStringLiteral("App Minor        : ") + version.value(1, QStringLiteral("0"));
        lines << QStringLiteral("App Revision     : ") + version.value(2, QStringLiteral("0"));
        lines << QStringLiteral("App Path         : ") +
                     (app ? QCoreApplication::applicationDirPath() : QString());
        lines << QStringLiteral("App Product Name : ") + QStringLiteral("Zivavid");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString cErrorHandler::messageText(int number, const QString& description) const {
    return QStringLiteral("The following error has occurred in procedure: \n%1\n\nError (%2) %3")
        .arg(CurrentOperation)
        .arg(number)
        .arg(description);
}

void cErrorHandler::HandleError(int number, const QString& description) {
    // Runs before Destination and DisplayMsgOnError are read, so the callback can still change
    // where the error goes.
    if (BeforeHandlerCalled) {
        BeforeHandlerCalled();
    }
    // An empty Destination switches the log off; the message is shown all the same.
    if (!Destination.isEmpty()) {
        try {
            // The log holds the last error only.
            sys::writeFileAtomically(Destination, logText(number, description).toUtf8());
        } catch (const Error&) {
            // A log that cannot be written must not hide the error itself.
        }
    }
    if (DisplayMsgOnError) {
        sys::showMessage(messageText(number, description), m_title, sys::Buttons::Ok, sys::Icon::Critical);
    }
    if (AfterHandlerCalled) {
        AfterHandlerCalled();
    }
}

void SetErrorHandling(AppContext& ctx) {
    ctx.errorHandler = std::make_unique<cErrorHandler>(
        sys::joinPath(ctx.paths.progPath, QStringLiteral("Error.txt")), errorMessageTitle(ctx.title));
}

// The connections are closed by hand because std::exit does not destroy local objects, so a
// context that lives in main() would not be cleaned up by it. Slots that are already empty are no
// problem for reset().
void ShutDown(AppContext& ctx, int exitCode) {
    // Uncommitted work is rolled back as each connection closes.
    ctx.zivavid.reset();
    ctx.work.reset();
    ctx.trip.reset();
    ctx.report.reset();
    ctx.deadHead.reset();
    ctx.security.reset();
    ctx.endProcess(exitCode);
}

namespace {

void report(AppContext& ctx, const QString& procedure, int number, const QString& description,
            bool endAfter) {
    if (ctx.errorHandlingOn && ctx.errorHandler) {
        // Must be set before HandleError, since the log and the message both take the procedure
        // from CurrentOperation.
        ctx.errorHandler->CurrentOperation = procedure;
        ctx.errorHandler->HandleError(number, description);
    } else {
        const QString title = ctx.title.isEmpty() ? QStringLiteral("Zivavid") : ctx.title;
        sys::showMessage(QStringLiteral("Error (%1) %2").arg(number).arg(description), title,
                         sys::Buttons::Ok, sys::Icon::Critical);
    }
    if (endAfter) {
        // The default endProcess does not return. With a replaced one control comes back here, and
        // run() then returns false.
        ShutDown(ctx, 1);
    }
}

// Error keeps its own number and description; another std::exception is reported under ErrDatabase
// with its what() text. An exception of neither kind passes through to the caller.
bool run(AppContext& ctx, const QString& procedure, const std::function<void()>& body, bool endAfter) {
    try {
        body();
        return true;
    } catch (const Error& e) {
        report(ctx, procedure, e.number(), e.description(), endAfter);
    } catch (const std::exception& e) {
        report(ctx, procedure, ErrDatabase, QString::fromUtf8(e.what()), endAfter);
    }
    return false;
}

}  // namespace

bool trap(AppContext& ctx, const QString& procedure, const std::function<void()>& body) {
    return run(ctx, procedure, body, true);
}

bool trapAndContinue(AppContext& ctx, const QString& procedure, const std::function<void()>& body) {
    return run(ctx, procedure, body, false);
}

}  // namespace zv
