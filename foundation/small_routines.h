#pragma once
// The small routines every program uses. Those that touch files report a failure themselves, with
// a message titled by the routine's name, and give false.

#include <QString>
#include <QVariant>

namespace zv {

// Null, or a text that is blank after trimming, gives one blank; anything else its text.
QString NoNullString(const QVariant& value);
// The same for a stored time of day: " " or its text in the system's form, "7:05:00 AM".
QString NoNullTime(const QVariant& value);
// The value's leading number, or 0 for Null or a text that does not begin with a number.
double NoNullNumber(const QVariant& value);
// A whole number (rounded halves to even), 0 for none.
qint64 NoNullInteger(const QVariant& value);

// Check box values: 1 (checked) is true; anything else, the grayed state included, is false.
bool SetBoolean(int checkBoxValue);
int SetCheckBox(bool flag);

// How long AppendToTextFile waits before it tries a locked file again: 5 s in the desktop
// programs, 3 s in the batch run program.
struct AppendOptions {
    int retryPauseSeconds = 5;
    int retries = 5;
};
bool AppendToTextFile(const QString& path, const QString& text, const AppendOptions& options = {});
// Makes the destination an exact copy of the source.
bool CopyFile(const QString& source, const QString& destination);
bool FileExists(const QString& path);
bool KillFile(const QString& path);
// Pauses whole seconds without freezing the windows.
void Sleep_Seconds(int seconds);
// True when a running program of this installation has a name containing `name` (any case).
bool IsProcessRunning(const QString& name);

}  // namespace zv
