/*
 * Writes one file by way of a stand-by file. The constructor checks the path and picks a hidden
 * name beside it, the caller writes there, and commit() renames the result over the target.
 * Destruction without commit() removes what was written.
 */
#include "reportengine/export_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>

#include "reportengine/report_error.h"

namespace zv::report {

ExportTarget::ExportTarget(QString path) : m_path(std::move(path)) {
    const QFileInfo info(m_path);
    if (m_path.trimmed().isEmpty())
        throw Error(ErrExportFailed, QStringLiteral("The report cannot be exported without a file name."));
    if (info.isDir())
        fail(QStringLiteral("it is a folder"));
    if (!info.absoluteDir().exists())
        fail(QStringLiteral("its folder does not exist"));
    if (info.exists() && !info.isWritable())
        fail(QStringLiteral("the file is read-only"));
    // The same folder keeps the rename within one file system. "a.pdf" gives ".a.pdf.", eight
    // random hex digits and ".tmp".
    m_temporary = info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
}

ExportTarget::~ExportTarget() {
    if (!m_committed)
        QFile::remove(m_temporary);
}

void ExportTarget::fail(const QString& why) const {
    throw Error(ErrExportFailed,
                QStringLiteral("The report cannot be exported to \"%1\": %2.").arg(m_path, why));
}

void ExportTarget::commit() {
    if (!QFileInfo::exists(m_temporary))
        fail(QStringLiteral("nothing was written"));
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        fail(QStringLiteral("the file cannot be replaced"));
    // Set only after the rename, so that a failed one still lets the destructor clean up.
    m_committed = true;
}

}  // namespace zv::report
