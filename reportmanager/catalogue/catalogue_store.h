#pragma once
// The report catalogue in QORRpt.mdb and the layout files of the report folder: finding, reading,
// copying and deleting reports. Each change of the catalogue is one transaction; the files follow
// (delete) or precede (copy) it so that no row ever names a file that is missing by our doing.

#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "reportmanager/catalogue/catalogue_rules.h"

namespace zv::reportmanager {

struct ReportGroup {
    QString group;
    QString description;
};

struct Enrolment {
    QString group;
    QString product;
};

std::vector<CatalogueRow> findReports(db::Connection& report, const CatalogueFilter& filter);
// The catalogue's groups of its product, by group, each once.
std::vector<ReportGroup> reportGroups(db::Connection& report);
std::optional<ReportProfile> readProfile(db::Connection& report, const QString& id);
std::vector<Enrolment> enrolmentsOf(db::Connection& report, const QString& id);
// Writes the trimmed name and description of a report; false when no report has the id (another
// program deleted it), and nothing is written.
bool saveProperties(db::Connection& report, const QString& id, const QString& name,
                    const QString& description);

// The file of the report folder that a stored layout name stands for (its file-name part only);
// empty when it names none.
QString layoutPath(const QString& reportFolder, const QString& stored);
// Whether a report of the catalogue names the layout file at `path` of the report folder (the file
// itself may be missing).
bool layoutInCatalogue(db::Connection& report, const QString& reportFolder, const QString& path);
// The report of the catalogue that names the layout file at `path` among its layouts; the first by
// ID when several do.
std::optional<ReportProfile> reportOfLayout(db::Connection& report, const QString& reportFolder,
                                            const QString& path);

struct DeleteResult {
    bool deleted = false;   // the rows are gone
    QStringList filesLeft;  // files that could not be removed (a missing file counts as removed)
};
// Removes the report's enrolments and profile in one transaction, then its layout files. A standard
// report, or one that is not there, is left alone (deleted false). Throws zv::Error on a database failure.
DeleteResult deleteReport(db::Connection& report, const QString& reportFolder, const QString& id);

enum class CopyOutcome { Created, NameInUse, SourceMissing };
struct CopyRequest {
    QString sourceId;
    QString shortName;  // trimmed here
    QString name;
};
// Copies the source report's layouts under the short name's file names and adds its profile and its
// enrolments in one transaction once every copy is written. Refused (NameInUse) when the ID or any
// target file is already there, without regard to case. On any failure the copies are removed
// again and the error is thrown on; the catalogue is left as it was.
CopyOutcome copyReport(db::Connection& report, const QString& reportFolder, const CopyRequest& request);

}  // namespace zv::reportmanager
