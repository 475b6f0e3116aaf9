/*
 * Path and file helpers for names that may come with backslashes or in the wrong letter case.
 * normalizeSeparators() underlies the path functions, and resolveCaseBlind() maps a name to the
 * entry that is really on disk. fileExists(), removeFile() and doneFlagWritten() resolve the name
 * themselves; readFile(), writeFileAtomically(), copyFileExact() and appendLine() take the path
 * exactly as given, so their callers resolve it first where case matters.
 */
#include "platform/system/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/system/error.h"

namespace zv::sys {

QString normalizeSeparators(const QString& path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass is not enough: "a///b" becomes "a//b" first and "a/b" only on the second. A leading
    // double slash shrinks to one as well.
    while (result.contains(QLatin1String("//"))) {
        result.replace(QLatin1String("//"), QLatin1String("/"));
    }
    return result;
}

// Walks the path part by part and swaps in the directory's own spelling: with /data/Maps on disk,
// "/DATA/maps/new.txt" gives "/data/Maps/new.txt". A path that exists as written is returned
// unchanged, so an exact match wins over one in another case.
QString resolveCaseBlind(const QString& input) {
    const QString path = normalizeSeparators(input);
    if (path.isEmpty() || QFileInfo::exists(path)) {
        return path;
    }
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool trailing = path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString built = absolute ? QStringLiteral("/") : QString();
    bool matching = true;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (matching && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString exact = QDir(current).filePath(part);
            if (!QFileInfo::exists(exact)) {
                const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden |
                                                                    QDir::System | QDir::NoDotAndDotDot);
                auto found = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
                    return e.compare(part, Qt::CaseInsensitive) == 0;
                });
                if (found != entries.end()) {
                    part = *found;
                } else {
                    // Nothing below a missing part can exist, so the remaining parts are added as
                    // they were given. The result can thus name a file still to be created.
                    matching = false;
                }
            }
        }
        // Two paths grow side by side: current is where to look, starting at "." for a relative
        // path, and built is the result, without that ".".
        current = QDir(current).filePath(part);
        built +=
            (built.isEmpty() || built.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + part;
    }
    if (trailing && !built.endsWith(QLatin1Char('/'))) {
        built += QLatin1Char('/');
    }
    return built;
}

// Accepts a bare name only; separators, "." and ".." would lead out of the folder, so they give an
// empty result. A name that passes need not exist.
std::optional<QString> fileInFolder(const QString& folder, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..") ||
        trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) ||
        trimmed.contains(QChar(0))) {
        return std::nullopt;
    }
    return resolveCaseBlind(joinPath(folder, trimmed));
}

// With an empty folder the name is returned alone. Otherwise exactly one slash stands between
// them: "a/" and "/b" give "a/b".
QString joinPath(const QString& folder, const QString& name) {
    QString base = normalizeSeparators(folder.trimmed());
    const QString tail = normalizeSeparators(name);
    if (base.isEmpty()) {
        return tail;
    }
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    return base + (tail.startsWith(QLatin1Char('/')) ? tail.mid(1) : tail);
}

void writeFileAtomically(const QString& path, const QByteArray& content) {
    // QSaveFile writes to a temporary file and renames it over the target in commit(). On any
    // failure before that, the old content stays in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Error(ErrPermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    if (file.write(content) != content.size() || !file.commit()) {
        throw Error(ErrPermissionDenied, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
}

void copyFileExact(const QString& source, const QString& destination) {
    // Read as a plain file only: a pipe in the source's place would wait for a writer.
    const std::optional<QByteArray> content = readFile(source);
    if (!content) {
        throw Error(ErrFileNotFound, QStringLiteral("File not found: %1").arg(source));
    }
    writeFileAtomically(destination, *content);
}

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    // A pipe or a device in a file's place is not opened: opening a pipe to read waits for a writer, and
    // a device may never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // An empty file gives an empty array, which differs from the empty optional for a file that
    // cannot be opened.
    return file.readAll();
}

void appendLine(const QString& path, const QString& text) {
    // Nor is a pipe or a device in the file's place opened: opening a pipe to write waits for a reader.
    // (A folder fails to open at once, as a file that another program holds does.)
    if (const QFileInfo info(path); info.exists() && !info.isFile() && !info.isDir()) {
        throw Error(ErrBadFileName, QStringLiteral("Bad file name or number"));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // A missing parent folder is told apart from other failures to open, because callers test
        // the error number.
        const int number = file.error() == QFileDevice::OpenError && !QFileInfo(path).dir().exists()
                               ? ErrPathNotFound
                               : ErrPermissionDenied;
        throw Error(number, number == ErrPathNotFound ? QStringLiteral("Path not found")
                                                      : QStringLiteral("Permission denied"));
    }
    // Lines end in CR LF on every platform; the file is opened without text mode, so the bytes go
    // out unchanged.
    const QByteArray line = text.toUtf8() + "\r\n";
    if (file.write(line) != line.size()) {
        throw Error(ErrPermissionDenied, QStringLiteral("Permission denied"));
    }
}

bool fileExists(const QString& path) {
    if (path.trimmed().isEmpty()) {
        return false;
    }
    return QFileInfo(resolveCaseBlind(path)).isFile();
}

bool removeFile(const QString& path) {
    const QString resolved = resolveCaseBlind(path);
    return QFile::remove(resolved);
}

bool doneFlagWritten(const QString& folder, const QString& name) {
    // A flag file that exists but is still empty or blank does not count, so a writer that has
    // only created it is not taken as done.
    const std::optional<QByteArray> flag = readFile(resolveCaseBlind(joinPath(folder, name)));
    return flag && !flag->trimmed().isEmpty();
}

}  // namespace zv::sys
