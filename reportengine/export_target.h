#pragma once
// The temporary file an export writes before it replaces its target.

#include <QString>

namespace zv::report {

class ExportTarget {
public:
    // Throws zv::Error when the target's folder does not exist or the target is a folder.
    explicit ExportTarget(QString path);
    ~ExportTarget();  // removes the temporary file unless committed
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;

    const QString& temporaryPath() const { return m_temporary; }
    const QString& path() const { return m_path; }
    // Renames the temporary file over the target. Throws zv::Error.
    void commit();
    [[noreturn]] void fail(const QString& why) const;

private:
    QString m_path;
    QString m_temporary;
    bool m_committed = false;
};

}  // namespace zv::report
