/*
 * Sets up and inspects test reports in the two places they live, rows in the catalogue and layout
 * files in the report folder, with every file path built by file().
 */
#include "tests/reportmanager/report_manager_desk.h"

#include <QFile>

#include "platform/system/files.h"

namespace zv::reportmanager::test {

QString ReportDesk::file(const QString& name) const {
    return sys::joinPath(folder(), name);
}

bool ReportDesk::hasFile(const QString& name) const {
    return QFile::exists(file(name));
}

void ReportDesk::writeFile(const QString& name, const QByteArray& content) const {
    sys::writeFileAtomically(file(name), content);
}

// Sums both counts in one query, so id is bound twice: a profile enrolled in two groups gives 3,
// an unknown id 0.
qint64 ReportDesk::rowsOf(const QString& id) {
    return catalogue()
        .scalar(db::Sql("SELECT (SELECT COUNT(*) FROM RptProfile WHERE ID = ?) + "
                        "(SELECT COUNT(*) FROM RptEnroll WHERE ID = ?)",
                        {id, id}))
        .toLongLong();
}

void ReportDesk::addCustom(const QString& id, const QString& name, const QStringList& layouts,
                           const QStringList& groups) {
    QVariantList files;
    // Pads to the four layout placeholders: one layout gives its name and three nulls, and a fifth
    // would get no column.
    for (int i = 0; i < 4; ++i)
        files << (i < layouts.size() ? QVariant(layouts[i]) : QVariant());
    catalogue().execute(
        db::Sql("INSERT INTO RptProfile (ID, RptName, RptDesc, RptFormat, RptSub, RptSubSub, "
                "RptSubSub2, RptAlias, Standard) VALUES (?, ?, 'mine', ?, ?, ?, ?, 'RunRpt', 0)",
                QVariantList{id, name} + files));
    for (const QString& group : groups)
        catalogue().execute(
            db::Sql("INSERT INTO RptEnroll (ID, \"Group\", Product) VALUES (?, ?, 'ZIVAVID')", {id, group}));
    // Names with a path separator are recorded in the row only. The others get the stub content,
    // so a test needing a real layout must write it after this call.
    for (const QString& layout : layouts)
        if (!layout.contains(QLatin1Char('/')) && !layout.contains(QLatin1Char('\\')))
            writeFile(layout);
}

}  // namespace zv::reportmanager::test
