/*
 * Turns database values that may be Null into plain texts and numbers, and wraps file, pause and
 * process calls for the programs. The file routines that change something turn a failure into a
 * message and a false result, so callers need not catch the platform's Error for it.
 */
#include "foundation/small_routines.h"

#include <QTime>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"

namespace zv {
namespace {

void reportFailure(const QString& routine, int number, const QString& description) {
    // The number is filled in first, so a "%1" inside the description is not taken for a place to
    // fill.
    sys::showMessage(QStringLiteral("Error: %1. %2").arg(number).arg(description), routine, sys::Buttons::Ok,
                     sys::Icon::Critical);
}

}  // namespace

QString NoNullString(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral(" ");
    }
    const QString text = value.toString();
    // Only a wholly blank text is replaced; " ab " keeps its outer blanks.
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

QString NoNullTime(const QVariant& value) {
    const QString text = NoNullString(value);
    // One blank is how NoNullString marks Null or blank, so it is passed on unparsed.
    if (text == QLatin1String(" ")) {
        return text;
    }
    if (const auto t = text::parseTime(text)) {
        return text::timeText(*t);
    }
    // A text that is no time is given back as it stands.
    return text;
}

double NoNullNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return 0.0;
    }
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toDouble();
        case QMetaType::Bool:
            // True counts as -1, so NoNullInteger gives -1 for it too.
            return value.toBool() ? -1.0 : 0.0;
        default:
            // Types not listed above go through their text: "12 Main" gives 12.
            return text::leadingNumber(value.toString());
    }
}

qint64 NoNullInteger(const QVariant& value) {
    // 2.5 gives 2 and 3.5 gives 4.
    return text::roundHalfEvenToInt(NoNullNumber(value));
}

bool SetBoolean(int checkBoxValue) {
    return checkBoxValue == 1;
}

int SetCheckBox(bool flag) {
    return flag ? 1 : 0;
}

bool AppendToTextFile(const QString& path, const QString& text, const AppendOptions& options) {
    for (int attempt = 0;; ++attempt) {
        try {
            sys::appendLine(sys::resolveCaseBlind(path), text);
            return true;
        } catch (const Error& e) {
            // Only a denied permission is tried again; other errors are reported at once. With the
            // default 5 retries there are six tries and 25 seconds of pauses before the message.
            if (e.number() == ErrPermissionDenied && attempt < options.retries) {
                sys::clock().sleepMs(options.retryPauseSeconds * 1000);
                continue;
            }
            reportFailure(QStringLiteral("AppendToTextFile"), e.number(), e.description());
            return false;
        }
    }
}

bool CopyFile(const QString& source, const QString& destination) {
    try {
        sys::copyFileExact(sys::resolveCaseBlind(source), sys::resolveCaseBlind(destination));
        return true;
    } catch (const Error& e) {
        reportFailure(QStringLiteral("CopyFile"), e.number(), e.description());
        return false;
    }
}

bool FileExists(const QString& path) {
    return sys::fileExists(path);
}

bool KillFile(const QString& path) {
    // Tested first so that a missing file is reported as not found, and a removal that fails as
    // permission denied.
    if (!sys::fileExists(path)) {
        reportFailure(QStringLiteral("KillFile"), ErrFileNotFound, QStringLiteral("File not found"));
        return false;
    }
    if (!sys::removeFile(path)) {
        reportFailure(QStringLiteral("KillFile"), ErrPermissionDenied, QStringLiteral("Permission denied"));
        return false;
    }
    return true;
}

void Sleep_Seconds(int seconds) {
    sys::clock().sleepMs(seconds * 1000);
}

bool IsProcessRunning(const QString& name) {
    return sys::programs().isRunning(sys::programName(name));
}

}  // namespace zv
