#include "installation/installer.h"
#include "installation/standard_reports.h"
#include "installation/web_pages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <memory>

#include <SQLiteCpp/SQLiteCpp.h>

#include "installation/users.h"
#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/held_lock.h"
#include "platform/system/ini_file.h"

namespace zv::install {
namespace {

// The table in which the database layer records a file's links.
constexpr const char* LinksTable = "ZV_LINKS";

constexpr QFileDevice::Permissions OwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The hand-off templates that requesters copy over their result files: all empty.
constexpr const char* Templates[] = {"RunsOrg.txt", "RunDoneOrg.txt", "ValDoneOrg.txt", "BndryResOrg.Txt",
                                     "BndryDoneOrg.Txt"};

struct Legend {
    const char* file;
    const char* text;
};

// How the map draws each layer: a symbol, its colour and its size (or a line's width).
constexpr Legend Legends[] = {
    {"stops.avl", "symbol=circle\ncolor=#1f77b4\nsize=6\n"},
    {"students.avl", "symbol=square\ncolor=#2ca02c\nsize=4\n"},
    {"school.avl", "symbol=star\ncolor=#d62728\nsize=10\n"},
    {"arun.avl", "symbol=line\ncolor=#ff7f0e\nwidth=3\n"},
    {"runstop.avl", "symbol=circle\ncolor=#9467bd\nsize=7\nlabel=RUNSEQ\n"},
    {"closedstreets.avl", "symbol=line\ncolor=#7f7f7f\nwidth=2\nstyle=dash\n"},
    {"manyerr.avl", "symbol=triangle\ncolor=#e377c2\nsize=9\n"},
    {"longerr.avl", "symbol=triangle\ncolor=#8c564b\nsize=9\n"},
    {"bellerror.avl", "symbol=triangle\ncolor=#bcbd22\nsize=9\n"},
    {"handierr.avl", "symbol=triangle\ncolor=#17becf\nsize=9\n"},
    {"righterr.avl", "symbol=triangle\ncolor=#d62728\nsize=9\n"},
};

void makeFolder(const QString& path) {
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, OwnerFolder)) {
        throw Error(ErrPermissionDenied, QStringLiteral("The folder %1 could not be made.").arg(path));
    }
}

void writeFile(const QString& path, const QByteArray& content) {
    sys::writeFileAtomically(path, content);
    QFile::setPermissions(path, OwnerFile);
}

void createDatabase(const Layout& layout, DatabaseFile file) {
    const QString path = layout.database(file);
    auto db = db::Connection::create(path);
    db::Transaction transaction(*db);
    db->executeScript(schemaScript(file));
    if (file == DatabaseFile::Users) {
        installRightCodes(*db);
    }
    transaction.commit();
}

bool isEmptyFolder(const QString& dir) {
    return QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString withRoot(const QString& path, const QString& oldRoot, const QString& newRoot) {
    const QString old = QDir::cleanPath(oldRoot);
    if (path == old || path.startsWith(old + QLatin1Char('/'))) {
        return newRoot + path.mid(old.size());
    }
    return path;
}

// Rewrites the recorded link paths of `path` that lie below `oldRoot`, without attaching them.
void repointLinks(const QString& path, const QString& oldRoot, const QString& newRoot) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE, db::Connection::BusyTimeoutMs);
    if (!db.tableExists(LinksTable)) {
        return;
    }
    const QString old = QDir::cleanPath(oldRoot);
    SQLite::Statement update(db, std::string("UPDATE ") + LinksTable +
                                     " SET PATH = ? || substr(PATH, ?) WHERE substr(PATH, 1, ?) = ?");
    update.bind(1, newRoot.toStdString());
    const QString prefix = old + QLatin1Char('/');
    const int length = static_cast<int>(prefix.size());  // in characters, as substr counts them
    update.bind(2, length);
    update.bind(3, length);
    update.bind(4, prefix.toStdString());
    update.exec();
}

void writeWebLookupFiles(const Layout& layout) {
    const QString program = layout.folder(Folder::Program);
    writeFile(program + QString::fromLatin1(EntryPageTemplate), entryPageTemplate());
    writeFile(program + QString::fromLatin1(ResultPageTemplate), resultPageTemplate());
    makeFolder(program + QString::fromLatin1(GeocodingFolder));
    writeFile(program + QString::fromLatin1(GeocodingFolder) + QString::fromLatin1(GeocodingRulesFile),
              geocodingRules());
}

}  // namespace

bool isInstallation(const QString& dir) {
    return QFileInfo(sys::resolveCaseBlind(Layout(dir).settingsFile())).isFile();
}

Layout createInstallation(const QString& dir) {
    if (dir.trimmed().isEmpty()) {
        throw Error(ErrPathNotFound, QStringLiteral("No installation folder was given."));
    }
    const Layout layout(dir);
    const QFileInfo info(layout.root());
    if (info.exists() && !info.isDir()) {
        throw Error(ErrPathNotFound, QStringLiteral("%1 is a file, not a folder.").arg(layout.root()));
    }
    if (info.exists() && !isEmptyFolder(layout.root())) {
        throw Error(
            ErrPermissionDenied,
            QStringLiteral("The folder %1 is not empty. An installation is only made in a new or empty "
                           "folder, so that no data is written over.")
                .arg(layout.root()));
    }
    const bool madeRoot = !info.exists();
    try {
        makeFolder(layout.root());
        for (Folder folder : {Folder::Data, Folder::Program, Folder::Product, Folder::Map}) {
            makeFolder(layout.folder(folder));
        }
        makeFolder(layout.reportsFolder());
        installStandardReports(layout);
        for (const DatabaseFileInfo& file : databaseFiles()) {
            createDatabase(layout, file.file);
        }
        linkDatabases(layout);
        for (const char* name : Templates) {
            writeFile(layout.folder(Folder::Program) + QString::fromLatin1(name), {});
        }
        for (const Legend& legend : Legends) {
            writeFile(layout.folder(Folder::Program) + QString::fromLatin1(legend.file), legend.text);
        }
        writeWebLookupFiles(layout);
        StreetSettings streets;
        streets.folder = layout.folder(Folder::Map);
        streets.name = QStringLiteral("streets");
        writeSettings(layout, streets);
        closeToOthers(layout.root());
    } catch (...) {
        QDir root(layout.root());
        if (madeRoot) {
            root.removeRecursively();
        } else {
            for (const QFileInfo& entry :
                 root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
            }
        }
        throw;
    }
    return layout;
}

namespace {

// The hidden draft of an installation that is being made inside its folder, and that draft's lock.
constexpr const char* DraftPrefix = ".installing-";

bool isDraft(const QString& name) {
    return name.startsWith(QLatin1String(DraftPrefix));
}

bool isEmptyBesideDrafts(const QString& dir) {
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::all_of(entries.begin(), entries.end(), isDraft);
}

void moveEntry(const QString& from, const QString& to) {
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            failed);
    if (failed) {
        throw Error(ErrPermissionDenied, QStringLiteral("The installation could not be moved into %1: %2")
                                             .arg(to, QString::fromStdString(failed.message())));
    }
}

// A draft beside the installation it becomes, locked by its installer while it runs, and named so: a
// draft of that name that no program holds was left by an installer that no longer runs. The system
// lets go of the lock however the installer ends. A draft of another name (one that an installer which
// does not lock its drafts made) is never taken for a dead one.
constexpr const char* LockedDraftPrefix = ".installing-locked-";

class DraftBeside {
public:
    explicit DraftBeside(const QString& parent) {
        for (int attempt = 0; attempt < 100 && m_path.isEmpty(); ++attempt) {
            const QString path = parent + QLatin1Char('/') + QLatin1String(LockedDraftPrefix) +
                                 QString::number(QRandomGenerator::global()->generate64() >> 16, 36);
            if (!QDir().mkdir(path, OwnerFolder)) {
                continue;
            }
            sys::HeldLock lock = sys::HeldLock::tryTake(path);
            // Another installer may have swept the draft before it was locked: then one is made anew.
            if (lock.held() && lock.stillAt(path)) {
                m_lock = std::move(lock);
                m_path = path;
            } else if (!lock.held()) {
                QDir().rmdir(path);  // unless the sweeper that holds it has removed it already
            }
        }
        if (m_path.isEmpty()) {
            throw Error(ErrPermissionDenied, QStringLiteral("No folder could be made in %1.").arg(parent));
        }
    }
    ~DraftBeside() {
        if (!m_moved) {
            QDir(m_path).removeRecursively();
        }
    }
    DraftBeside(const DraftBeside&) = delete;
    DraftBeside& operator=(const DraftBeside&) = delete;
    const QString& path() const { return m_path; }
    void moved() { m_moved = true; }

private:
    QString m_path;
    sys::HeldLock m_lock;  // let go after the folder is moved or removed
    bool m_moved = false;
};

// Removes the drafts in `parent` that installers killed meanwhile left; a draft whose installer still
// runs stays.
void removeDeadDrafts(const QString& parent) {
    for (const QFileInfo& entry :
         QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!entry.fileName().startsWith(QLatin1String(LockedDraftPrefix)) || entry.isSymLink()) {
            continue;
        }
        if (const sys::HeldLock lock = sys::HeldLock::tryTake(entry.filePath()); lock.held()) {
            QDir(entry.filePath()).removeRecursively();
        }
    }
}

// Makes the draft of `layout` in the folder `building`, completes it with `fill` and makes it name the
// folders it will have once moved into place.
Layout completeDraft(const QString& building, const Layout& layout,
                     const std::function<void(const Layout&)>& fill) {
    const Layout draft = createInstallation(building);
    fill(draft);
    relocateInstallation(draft, draft.root(), layout);
    closeToOthers(draft.root());
    return draft;
}

// A folder that exists already may be a mount point, a link or lie in a folder the user may not write, so
// it can be neither replaced nor written beside: the installation is built inside it, under a lock, and its
// entries are moved up, route.ini last, so that the folder holds an installation only once it is whole.
void fillExistingFolder(const Layout& layout, const std::function<void(const Layout&)>& fill) {
    const QString root = layout.root();
    QLockFile lock(root + QLatin1Char('/') + QLatin1String(DraftPrefix) + QStringLiteral("lock"));
    lock.setStaleLockTime(0);  // stale only when its installer has ended
    if (!lock.tryLock(0)) {
        throw Error(ErrPermissionDenied,
                    lock.error() == QLockFile::LockFailedError
                        ? QStringLiteral("An installation is being made in %1 already.").arg(root)
                        : QStringLiteral("The folder %1 cannot be written.").arg(root));
    }
    if (!isEmptyBesideDrafts(root)) {
        createInstallation(root);  // says why not
    }
    // Drafts left by a killed installer.
    for (const QFileInfo& entry :
         QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (isDraft(entry.fileName())) {
            QDir(entry.filePath()).removeRecursively();
        }
    }
    QTemporaryDir building(root + QLatin1Char('/') + QLatin1String(DraftPrefix) + QStringLiteral("XXXXXX"));
    if (!building.isValid()) {
        throw Error(ErrPermissionDenied,
                    QStringLiteral("No folder could be made in %1: %2").arg(root, building.errorString()));
    }
    const Layout draft = completeDraft(building.path(), layout, fill);

    QStringList names =
        QDir(draft.root())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    const QString settings = QFileInfo(layout.settingsFile()).fileName();
    names.removeAll(settings);
    names.append(settings);
    QStringList moved;
    try {
        for (const QString& name : names) {
            moveEntry(draft.root() + QLatin1Char('/') + name, root + QLatin1Char('/') + name);
            moved << name;
        }
    } catch (...) {
        for (const QString& name : moved) {
            moveEntry(root + QLatin1Char('/') + name, draft.root() + QLatin1Char('/') + name);
        }
        throw;
    }
    QFile::setPermissions(root, OwnerFolder);
}

}  // namespace

Layout makeInstallation(const QString& dir, const std::function<void(const Layout&)>& fill) {
    if (dir.trimmed().isEmpty()) {
        throw Error(ErrPathNotFound, QStringLiteral("No installation folder was given."));
    }
    const Layout layout(dir);
    const QFileInfo info(layout.root());
    if (info.exists()) {
        if (!info.isDir()) {
            createInstallation(layout.root());  // says why not
        }
        fillExistingFolder(layout, fill);
        return layout;
    }
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent)) {
        throw Error(ErrPermissionDenied, QStringLiteral("The folder %1 could not be made.").arg(parent));
    }
    removeDeadDrafts(parent);
    // Named apart from `dir`, so that a folder name as long as the system allows still leaves room for it.
    DraftBeside building(parent);
    const Layout draft = completeDraft(building.path(), layout, fill);
    // Renamed into a folder that is still missing, the installation appears whole, in one step; a folder made
    // meanwhile by another installer is not written over.
    moveEntry(draft.root(), layout.root());
    building.moved();
    return layout;
}

namespace {

void setStreetSettings(sys::IniFile& ini, const StreetSettings& streets) {
    ini.setValue(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath"), streets.folder);
    const QString vals = QStringLiteral("WebMapVals");
    auto setField = [&](const char* key, const QString& field) {
        // An absent field is an empty value: the readers take their default or leave it out.
        ini.setValue(vals, QString::fromLatin1(key), field);
    };
    setField("StreetFilename", streets.name);
    setField("StreetName", streets.streetName);
    setField("PreDir", streets.preDir);
    setField("StreetType", streets.streetType);
    setField("SufDir", streets.sufDir);
    setField("FromLeft", streets.fromLeft);
    setField("ToLeft", streets.toLeft);
    setField("FromRight", streets.fromRight);
    setField("ToRight", streets.toRight);
    setField("LeftZone", streets.leftZone);
    setField("RightZone", streets.rightZone);
    setField("OneWay", streets.oneWay);
    setField("Speed", streets.speed);
    for (const auto& [key, value] : {std::pair{"PreType", "PreType"},
                                     {"UseZip", "N"},
                                     {"ShowStopDescAddrBoth", "0"},
                                     {"MinScore", "60"},
                                     {"Spelling", "80"},
                                     {"Squeeze", "0"},
                                     {"DefaultSpeed", "25"}}) {
        if (!ini.value(vals, QString::fromLatin1(key))) {
            ini.setValue(vals, QString::fromLatin1(key), QString::fromLatin1(value));
        }
    }
}

}  // namespace

void writeStreetSettings(const Layout& layout, const StreetSettings& streets) {
    sys::IniFile ini = sys::IniFile::load(layout.settingsFile());
    setStreetSettings(ini, streets);
    ini.save();
    QFile::setPermissions(layout.settingsFile(), OwnerFile);
}

namespace {

// route.ini and the data-source names in `at`, naming the folders and files of `named`.
void writeSettingsNaming(const Layout& at, const Layout& layout, const StreetSettings& streets) {
    sys::IniFile ini = QFileInfo::exists(at.settingsFile()) ? sys::IniFile::load(at.settingsFile())
                                                            : sys::IniFile::empty(at.settingsFile());
    const QString apps = QStringLiteral("AppPaths");
    ini.setValue(apps, QStringLiteral("datapath"), layout.folder(Folder::Data));
    ini.setValue(apps, QStringLiteral("progpath"), layout.folder(Folder::Program));
    ini.setValue(apps, QStringLiteral("QORpath"), layout.folder(Folder::Product));
    const QString settings = QStringLiteral("AppSettings");
    for (const auto& [key, value] : {std::pair{"ERRORHANDLING", "True"}, {"MAPSoftware", "Mapdesk"}}) {
        if (!ini.value(settings, QString::fromLatin1(key))) {
            ini.setValue(settings, QString::fromLatin1(key), QString::fromLatin1(value));
        }
    }
    const QString web = QStringLiteral("WebAppPaths");
    if (!ini.value(web, QStringLiteral("WebLOG"))) {
        ini.setValue(web, QStringLiteral("WebLOG"), QStringLiteral("False"));
    }
    ini.setValue(web, QStringLiteral("WebLOGPath"), layout.folder(Folder::Program));
    ini.setValue(web, QStringLiteral("ESRIGeocodingpath"),
                 layout.folder(Folder::Program) + QString::fromLatin1(GeocodingFolder));
    setStreetSettings(ini, streets);
    ini.save();
    QFile::setPermissions(at.settingsFile(), OwnerFile);

    for (const auto& [source, file] : {std::pair{RoutingDataSource, DatabaseFile::Routing},
                                       std::pair{WorkDataSource, DatabaseFile::Work}}) {
        const QString text = QStringLiteral("[ODBC]\nDSN=%1\nDBQ=%2\n")
                                 .arg(QString::fromLatin1(source), layout.database(file));
        writeFile(at.dataSourceFile(source), text.toUtf8());
    }
}

}  // namespace

void writeSettings(const Layout& layout, const StreetSettings& streets) {
    writeSettingsNaming(layout, layout, streets);
}

void linkDatabases(const Layout& layout) {
    const QString trip = layout.database(DatabaseFile::Trip);
    {
        auto routing = db::Connection::open(layout.database(DatabaseFile::Routing));
        routing->addLink(QStringLiteral("trip"), trip);
    }
    auto work = db::Connection::open(layout.database(DatabaseFile::Work));
    work->addLink(QStringLiteral("trip"), trip);
    work->addLink(QStringLiteral("zivavid"), layout.database(DatabaseFile::Routing));
}

void relocateInstallation(const Layout& layout, const QString& oldRoot) {
    relocateInstallation(layout, oldRoot, layout);
}

void relocateInstallation(const Layout& layout, const QString& oldRoot, const Layout& named) {
    // The links name the old files, which may be gone, so they are rewritten before the files are opened;
    // files that stay where they are keep links they can open until the end.
    const bool inPlace = named.root() == layout.root();
    auto repoint = [&] {
        for (DatabaseFile file : {DatabaseFile::Routing, DatabaseFile::Work}) {
            repointLinks(layout.database(file), oldRoot, named.root());
        }
    };
    if (inPlace) {
        repoint();
    }

    const sys::IniFile old = sys::IniFile::load(layout.settingsFile());
    StreetSettings streets;
    const QString vals = QStringLiteral("WebMapVals");
    auto field = [&](const char* key) { return old.valueOr(vals, QString::fromLatin1(key), QString()); };
    streets.folder =
        withRoot(old.valueOr(QStringLiteral("WebAppPaths"), QStringLiteral("MapDatapath"), QString()),
                 oldRoot, named.root());
    streets.name = field("StreetFilename");
    streets.streetName = field("StreetName");
    streets.preDir = field("PreDir");
    streets.streetType = field("StreetType");
    streets.sufDir = field("SufDir");
    streets.fromLeft = field("FromLeft");
    streets.toLeft = field("ToLeft");
    streets.fromRight = field("FromRight");
    streets.toRight = field("ToRight");
    streets.leftZone = field("LeftZone");
    streets.rightZone = field("RightZone");
    streets.oneWay = field("OneWay");
    streets.speed = field("Speed");
    writeSettingsNaming(layout, named, streets);

    auto routing = db::Connection::open(layout.database(DatabaseFile::Routing));
    db::Transaction transaction(*routing);
    for (const db::Row& row :
         routing->rows("SELECT AGETIER, GIS_DISTRICTBNDRYFILENAME, GIS_WALKBNDRYFILENAME, "
                       "GIS_CLOSEDSTREETFILENAME FROM AGETIER")) {
        routing->execute(db::Sql(
            "UPDATE AGETIER SET GIS_DISTRICTBNDRYFILENAME = ?, GIS_WALKBNDRYFILENAME = ?, "
            "GIS_CLOSEDSTREETFILENAME = ? WHERE AGETIER = ?",
            {row.isNull(QStringLiteral("GIS_DISTRICTBNDRYFILENAME"))
                 ? QVariant()
                 : withRoot(row.text(QStringLiteral("GIS_DISTRICTBNDRYFILENAME")), oldRoot, named.root()),
             row.isNull(QStringLiteral("GIS_WALKBNDRYFILENAME"))
                 ? QVariant()
                 : withRoot(row.text(QStringLiteral("GIS_WALKBNDRYFILENAME")), oldRoot, named.root()),
             row.isNull(QStringLiteral("GIS_CLOSEDSTREETFILENAME"))
                 ? QVariant()
                 : withRoot(row.text(QStringLiteral("GIS_CLOSEDSTREETFILENAME")), oldRoot, named.root()),
             row.value(QStringLiteral("AGETIER"))}));
    }
    transaction.commit();
    if (!inPlace) {
        routing.reset();
        repoint();
    }
}

void closeToOthers(const QString& root) {
    QFile::setPermissions(root, OwnerFolder);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!entry.isSymLink()) {
            QFile::setPermissions(entry.filePath(), entry.isDir() ? OwnerFolder : OwnerFile);
        }
    }
}

}  // namespace zv::install
