#pragma once
// The one error handler of a program, its log `Error.txt`, and the trap that wraps every event
// handler: an error there is logged, shown, and ends the program through ShutDown.

#include <QString>
#include <QStringList>
#include <functional>

namespace zv {

class AppContext;
class Error;

class cErrorHandler {
public:
    cErrorHandler(QString destination, QString messageTitle);

    QString Destination;  // the log file path
    bool DisplayMsgOnError = true;
    bool IncludeExpandedInfo = false;
    int MaxProcStackItems = 20;
    bool TraceExecution = false;
    QString CurrentOperation;  // "<procedure> of Module: <window>."

    void Push(const QString& procedure);
    void Pop();
    void ClearLog();
    // Writes the log for the error (replacing any earlier one), beeps and shows the message.
    void HandleError(int number, const QString& description);

    std::function<void()> BeforeHandlerCalled;
    std::function<void()> AfterHandlerCalled;

    const QStringList& stack() const { return m_stack; }
    // The texts, as written and shown.
    QString logText(int number, const QString& description) const;
    QString messageText(int number, const QString& description) const;
    const QString& messageTitle() const { return m_title; }

private:
    QString m_title;
    QStringList m_stack;
};

// "Q.O.R. Zivavid - <title>": the title of every error message of a program.
QString errorMessageTitle(const QString& programTitle);

// SetErrorHandling: creates the program's error handler, logging to ProgPath "Error.txt".
void SetErrorHandling(AppContext& ctx);

// Closes the open connections, so that work not committed is not kept, and ends the process.
void ShutDown(AppContext& ctx, int exitCode = 1);

// Runs `body` under the program's error convention. `procedure` is the text the trap stores, such as
// "cmdOK_Click of Module: frmRun.". On an error: with the handler on, HandleError and ShutDown; with it
// off or not yet made, a plain message with the number and description and a non-zero exit.
// Returns false when an error was trapped (only seen when the process is not ended, as in tests).
bool trap(AppContext& ctx, const QString& procedure, const std::function<void()>& body);

// Like trap(), for the exceptions to the convention: the error is logged and shown, the program goes on.
bool trapAndContinue(AppContext& ctx, const QString& procedure, const std::function<void()>& body);

}  // namespace zv
