/*
 * Checks the folder and file names of a request, formats numbers as text and writes result files.
 * A handler gets its folder from requestFolder, builds each path with exchangeFile and writes its
 * lines; the order is the caller's duty, so writeDoneFlag has to be its last write.
 */
#include "mapdesk/requests/exchange_files.h"

#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>

namespace zv::mapdesk {

QString requestFolder(const MapSettings& installation, const QString& folderArgument) {
    const QString folder = sys::resolveCaseBlind(sys::normalizeSeparators(folderArgument.trimmed()));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        throw Error(ErrPathNotFound, QStringLiteral("Folder not found: %1").arg(folderArgument));
    }
    // Checked once the folder is known to exist, so that links in it can be resolved.
    requireInsideInstallation(installation, folder, QStringLiteral("The folder"));
    return folder;
}

QString exchangeFile(const QString& folder, const QString& name) {
    const std::optional<QString> path = sys::fileInFolder(folder, name);
    if (!path) {
        throw Error(ErrBadFileName, QStringLiteral("Bad file name: %1").arg(name));
    }
    return *path;
}

void writeExchangeLines(const QString& path, const QStringList& lines) {
    QByteArray content;
    for (const QString& line : lines) {
        content += line.toUtf8();
        content += "\r\n";
    }
    sys::writeFileAtomically(path, content);
}

void writeDoneFlag(const QString& path) {
    sys::writeFileAtomically(path, QByteArrayLiteral("Done\r\n"));
}

QString coordinateText(double value) {
    // Infinity and NaN would come out as words, so they become 0.
    if (!std::isfinite(value)) {
        return QStringLiteral("0");
    }
    // The largest double has 309 digits in fixed form, and tiny ones need over 320 decimals.
    char buffer[400];
    // Shortest text that reads back as the same number, never in exponent form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (text == u"-0") {
        text = QStringLiteral("0");
    }
    return text;
}

QString shortNumberText(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // Without a point nothing is trimmed, or 1000 with no decimals would shrink to 1.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    // With two decimals, -0.001 gives -0.00, is trimmed to -0 and ends as 0.
    if (text == u"-0") {
        text = QStringLiteral("0");
    }
    return text;
}

}  // namespace zv::mapdesk
