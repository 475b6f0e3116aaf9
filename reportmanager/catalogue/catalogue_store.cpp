/*
 * Finds, reads, changes, copies and deletes reports by SQL on the catalogue, and keeps the layout
 * files in step with the rows. readProfile is the common base: the copy, the deletion and the
 * search by layout file all get their report through it. Stored layout names become paths only
 * through layoutPath, which keeps the bare file name. Copying writes files before rows and
 * deleting removes rows before files, so an error between the two steps leaves no row without its
 * file.
 */
#include "reportmanager/catalogue/catalogue_store.h"

#include <QFile>
#include "foundation/small_routines.h"

#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::reportmanager {

namespace {

QString trimmedText(const db::Row& row, const QString& column) {
    return NoNullString(row.value(column)).trimmed();
}

// In the order of LayoutRole: readProfile fills layouts[i] from column i, and copyReport turns the
// same i into a role.
const QStringList kLayoutColumns = {QStringLiteral("RptFormat"), QStringLiteral("RptSub"),
                                    QStringLiteral("RptSubSub"), QStringLiteral("RptSubSub2")};

// A LIKE pattern that matches the text itself: its wild cards escaped with "\".
QString likeLiteral(const QString& text) {
    QString escaped = text;
    // The backslash goes first; done later, it would double the ones just put before "%" and "_".
    // "5%_a" becomes "5\%\_a".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped;
}

}  // namespace

// Lists the reports enrolled for the catalogue's product; the inner join leaves out a report with
// no such enrolment. A report in three groups gives one row, or three when the groups are shown.
// The parts must be appended in this order, conditions before GROUP BY before ORDER BY, and each
// value goes in with its own placeholder.
std::vector<CatalogueRow> findReports(db::Connection& report, const CatalogueFilter& filter) {
    const QString groupColumn =
        filter.showAllGroups ? QStringLiteral(", e.\"Group\" AS GroupName") : QString();
    db::Sql sql(
        QStringLiteral("SELECT p.ID, p.RptName, MIN(p.RptDesc) AS RptDesc, p.Standard%1 FROM RptProfile p "
                       "INNER JOIN RptEnroll e ON e.ID = p.ID WHERE e.Product = ?")
            .arg(groupColumn),
        {kCatalogueProduct});
    // The group counts only while groups are shown, so a text left in the filter otherwise has no
    // effect.
    if (filter.showAllGroups && !filter.group.trimmed().isEmpty())
        sql.append(QStringLiteral(" AND e.\"Group\" = ?"), {filter.group.trimmed()});
    if (filter.onlyCustom)
        sql.append(QStringLiteral(" AND p.Standard = 0"));
    const QString name = filter.name.trimmed();
    if (!name.isEmpty()) {
        // "inv" becomes "inv%" and finds names that begin with it; with searchEntire it becomes
        // "%inv%" and finds it anywhere in the name.
        const QString pattern =
            (filter.searchEntire ? QStringLiteral("%") : QString()) + likeLiteral(name) + QStringLiteral("%");
        sql.append(QStringLiteral(" AND p.RptName LIKE ? ESCAPE '\\'"), {pattern});
    }
    sql.append(filter.showAllGroups ? QStringLiteral(" GROUP BY p.ID, e.\"Group\"")
                                    : QStringLiteral(" GROUP BY p.ID"));
    sql.append(QStringLiteral(" ORDER BY p.RptName, p.ID"));
    std::vector<CatalogueRow> rows;
    report.forEach(sql, [&](const db::Row& row) {
        rows.push_back(
            {row.text(QStringLiteral("ID")).trimmed(), NoNullString(row.value(QStringLiteral("RptName"))),
             NoNullString(row.value(QStringLiteral("RptDesc"))),
             filter.showAllGroups ? NoNullString(row.value(QStringLiteral("GroupName"))) : QString(),
             row.flag(QStringLiteral("Standard"))});
    });
    return rows;
}

// Where several rows hold the same group, MIN picks the description that sorts first.
std::vector<ReportGroup> reportGroups(db::Connection& report) {
    std::vector<ReportGroup> groups;
    report.forEach(db::Sql("SELECT \"Group\" AS GroupName, MIN(Description) AS Description FROM RptGroup "
                           "WHERE Product = ? GROUP BY \"Group\" ORDER BY \"Group\"",
                           {kCatalogueProduct}),
                   [&](const db::Row& row) {
                       groups.push_back({trimmedText(row, QStringLiteral("GroupName")),
                                         NoNullString(row.value(QStringLiteral("Description")))});
                   });
    return groups;
}

std::optional<ReportProfile> readProfile(db::Connection& report, const QString& id) {
    const QString key = id.trimmed();
    // An empty id is answered without asking the database, so callers may pass a selection that is
    // not there.
    if (key.isEmpty())
        return std::nullopt;
    const auto row = report.firstRow(db::Sql(
        "SELECT ID, RptName, RptDesc, RptFormat, RptSub, RptSubSub, RptSubSub2, RptAlias, Standard, GetSQL, "
        "BuildWork FROM RptProfile WHERE ID = ?",
        {key}));
    if (!row)
        return std::nullopt;
    ReportProfile profile;
    profile.id = row->text(QStringLiteral("ID")).trimmed();
    profile.name = trimmedText(*row, QStringLiteral("RptName"));
    profile.description = trimmedText(*row, QStringLiteral("RptDesc"));
    for (int i = 0; i < 4; ++i)
        profile.layouts[i] = trimmedText(*row, kLayoutColumns[i]);
    profile.alias = trimmedText(*row, QStringLiteral("RptAlias"));
    profile.standard = row->flag(QStringLiteral("Standard"));
    // These two stay as raw values, so that a copy can write back what was stored, and a null can
    // still be told from a 0.
    profile.getSql = row->value(QStringLiteral("GetSQL"));
    profile.buildWork = row->value(QStringLiteral("BuildWork"));
    return profile;
}

std::vector<Enrolment> enrolmentsOf(db::Connection& report, const QString& id) {
    std::vector<Enrolment> enrolments;
    report.forEach(
        db::Sql("SELECT \"Group\" AS GroupName, Product FROM RptEnroll WHERE ID = ? ORDER BY \"Group\"",
                {id.trimmed()}),
        [&](const db::Row& row) {
            enrolments.push_back(
                {trimmedText(row, QStringLiteral("GroupName")), trimmedText(row, QStringLiteral("Product"))});
        });
    return enrolments;
}

bool saveProperties(db::Connection& report, const QString& id, const QString& name,
                    const QString& description) {
    auto transaction = report.transaction();
    const int changed = report.execute(db::Sql("UPDATE RptProfile SET RptName = ?, RptDesc = ? WHERE ID = ?",
                                               {name.trimmed(), description.trimmed(), id.trimmed()}));
    transaction.commit();
    return changed > 0;
}

QString layoutPath(const QString& reportFolder, const QString& stored) {
    // An empty result means "no file"; deleteReport skips such a layout, and copyReport refuses to
    // copy it.
    return sys::fileInFolder(reportFolder, layoutFileName(stored)).value_or(QString());
}

bool layoutInCatalogue(db::Connection& report, const QString& reportFolder, const QString& path) {
    return reportOfLayout(report, reportFolder, path).has_value();
}

// The comparison is made here and not in SQL because a stored name may carry a folder or blanks,
// which layoutPath takes off first. The path given must therefore be written the way layoutPath
// writes it, apart from case.
std::optional<ReportProfile> reportOfLayout(db::Connection& report, const QString& reportFolder,
                                            const QString& path) {
    QString id;
    report.forEach(db::Sql("SELECT ID, RptFormat, RptSub, RptSubSub, RptSubSub2 FROM RptProfile ORDER BY ID"),
                   [&](const db::Row& row) {
                       for (const QString& column : kLayoutColumns) {
                           const QString stored = trimmedText(row, column);
                           // Layout files are matched without regard to case, as they are opened.
                           if (id.isEmpty() && !stored.isEmpty() &&
                               layoutPath(reportFolder, stored).compare(path, Qt::CaseInsensitive) == 0)
                               id = row.text(QStringLiteral("ID"));
                       }
                   });
    if (id.isEmpty())
        return std::nullopt;
    return readProfile(report, id);
}

DeleteResult deleteReport(db::Connection& report, const QString& reportFolder, const QString& id) {
    DeleteResult result;
    QStringList files;
    {
        // The profile is read inside the transaction, so that the test for a standard report and
        // the deletion belong together. The block ends before any file is touched: if a statement
        // throws, the files are all still there.
        auto transaction = report.transaction();
        const auto profile = readProfile(report, id);
        if (!profile || profile->standard)
            return result;
        // The paths are gathered now, while the profile still tells them; names that stand for no
        // file are dropped.
        for (const QString& stored : profile->layouts)
            if (const QString path = layoutPath(reportFolder, stored); !path.isEmpty())
                files << path;
        report.execute(db::Sql("DELETE FROM RptEnroll WHERE ID = ?", {profile->id}));
        report.execute(db::Sql("DELETE FROM RptProfile WHERE ID = ?", {profile->id}));
        transaction.commit();
    }
    result.deleted = true;
    // The rows are already gone, so a file that cannot be removed is reported to the caller and
    // not thrown as an error.
    for (const QString& path : files)
        if (sys::fileExists(path) && !QFile::remove(path))
            result.filesLeft << path;
    return result;
}

// Works in two stages. The loop over the four roles only checks and plans, so a refusal or an
// error there leaves nothing to undo. After it, the files are copied and the rows added, with a
// clean-up if either fails.
CopyOutcome copyReport(db::Connection& report, const QString& reportFolder, const CopyRequest& request) {
    const QString shortName = request.shortName.trimmed();
    const auto source = readProfile(report, request.sourceId);
    if (!source)
        return CopyOutcome::SourceMissing;
    if (readProfile(report, shortName))
        return CopyOutcome::NameInUse;

    // Which layouts are copied, from where to where. Every target name is tested, so that a short
    // name "ab" cannot take another report's "abSub.rpx".
    struct Copy {
        QString from, to, storedName;
    };
    std::vector<Copy> copies;
    // Only the layouts of this duplicate are used later; each is cleared in the loop and set again
    // when its file is to be copied.
    ReportProfile copy = *source;
    for (int i = 0; i < 4; ++i) {
        const auto role = LayoutRole(i);
        const QString targetName = copyFileName(shortName, role);
        const auto target = sys::fileInFolder(reportFolder, targetName);
        if (!target || sys::fileExists(*target))
            return CopyOutcome::NameInUse;
        copy.layouts[i].clear();
        // A missing sub layout is simply left out, but a missing main layout goes on to the error
        // below, since a report cannot do without it.
        if (role != LayoutRole::Main && source->layouts[i].isEmpty())
            continue;
        const QString from = layoutPath(reportFolder, source->layouts[i]);
        if (from.isEmpty())
            throw Error(ErrFileNotFound,
                        QStringLiteral("The report \"%1\" names no %2 layout file that could be copied.")
                            .arg(source->name, layoutCaption(role)));
        copies.push_back({from, *target, targetName});
        // The copy stores the new plain name, whatever the source held: "old\Inv7.rpx" copied as
        // "ab" is stored as "ab.rpx".
        copy.layouts[i] = targetName;
    }

    // Holds only the copies that are finished, so that the clean-up removes files this call made
    // and no others.
    std::vector<QString> written;
    try {
        for (const Copy& c : copies) {
            sys::copyFileExact(c.from, c.to);
            written.push_back(c.to);
        }
        // Enrolments are taken for all products, not only the catalogue's own.
        const auto enrolments = enrolmentsOf(report, source->id);
        // Declared inside the try block, so it is gone, uncommitted, before the handler starts to
        // remove files.
        auto transaction = report.transaction();
        // Standard is written as 0 whatever the source is: a copy of a standard report is a custom
        // one, which deleteReport accepts. Null GetSQL and BuildWork values are stored as 0.
        report.execute(
            db::Sql("INSERT INTO RptProfile (ID, RptName, RptDesc, RptFormat, RptSub, RptSubSub, RptSubSub2, "
                    "RptAlias, "
                    "Standard, GetSQL, BuildWork) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                    {shortName, request.name.trimmed(), NoNullString(source->description), copy.layouts[0],
                     copy.layouts[1], copy.layouts[2], copy.layouts[3], NoNullString(source->alias),
                     source->getSql.isNull() ? QVariant(0) : source->getSql,
                     source->buildWork.isNull() ? QVariant(0) : source->buildWork}));
        for (const Enrolment& enrolment : enrolments)
            report.execute(
                db::Sql("INSERT OR IGNORE INTO RptEnroll (ID, \"Group\", Product) VALUES (?, ?, ?)",
                        {shortName, enrolment.group, enrolment.product}));
        transaction.commit();
    } catch (...) {
        // The results of these removals are not looked at, so that the caller gets the error that
        // stopped the copy.
        for (const QString& path : written)
            QFile::remove(path);
        throw;
    }
    return CopyOutcome::Created;
}

}  // namespace zv::reportmanager
