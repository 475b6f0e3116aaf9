/*
 * Sets up a small installation in a temporary folder for the foundation tests: an ini file, a
 * security database with users and rights, and nearly empty databases where the ini's paths lead.
 * addUser writes to the security database that proofFor later signs on against, so a user must be
 * added before a proof can be had.
 */
#include "tests/foundation/foundation_fixture.h"

#include <QDir>
#include <QFile>

#include "foundation/rights.h"
#include "platform/db/database.h"
#include "platform/system/credentials.h"
#include "platform/system/seams.h"

namespace zv::test {

MiniInstallation::MiniInstallation() {
    // The folders come first, because the database files below are created inside them.
    for (const char* folder : {"data", "prog", "product"}) {
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
    }
    // The one arg() call fills in every %1. Only datapath is written without a slash at its end.
    writeIni(QStringLiteral("[AppPaths]\ndatapath=%1/data\nprogpath=%1/prog/\nQORpath=%1/product/\n"
                            "[AppSettings]\nERRORHANDLING=True\nMAPSoftware=Mapdesk\n")
                 .arg(m_dir.path()));
    auto security = db::Connection::create(path("product/VOSTREL.mdb"));
    // User ids compare without regard to case, so "admin" and "ADMIN" are one key and cannot both
    // be added.
    security->executeScript(
        "CREATE TABLE VORDU (USERID TEXT PRIMARY KEY COLLATE NOCASE, PASSWORDHASH TEXT NOT NULL, SIGNSALT "
        "BLOB, "
        "SIGNKEY BLOB);"
        "CREATE TABLE VORDPP (PRODUCT TEXT COLLATE NOCASE, RIGHTCODE TEXT COLLATE NOCASE, DESCRIPTION TEXT, "
        "PRIMARY KEY (PRODUCT, RIGHTCODE));"
        "CREATE TABLE VORDU_PP (USERID TEXT COLLATE NOCASE, PRODUCT TEXT COLLATE NOCASE, RIGHTCODE TEXT "
        "COLLATE "
        "NOCASE, PRIMARY KEY (USERID, PRODUCT, RIGHTCODE));"
        "INSERT INTO VORDPP VALUES ('ZIVAVID', 'RTG220', 'edit a run'), ('ZIVAVID', 'RTG270', 'print'), "
        "('ZIVAVID', 'RTG300', 'menu');");
    for (const char* file : {"data/zivavid.mdb", "prog/RouteWrk.mdb", "product/trip.mdb", "data/QORRpt.mdb",
                             "data/DEADCROSS.mdb"}) {
        db::Connection::create(path(QString::fromLatin1(file)))
            ->executeScript("CREATE TABLE SYSTEM (X INTEGER)");
    }
}

void MiniInstallation::writeIni(const QString& text) const {
    QFile f(path("route.ini"));
    // The old text is dropped whole, so a caller must pass the complete ini and not just a changed
    // section.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

void MiniInstallation::addUser(const QString& id, const QString& password, const QStringList& rights) const {
    auto security = db::Connection::open(path("product/VOSTREL.mdb"));
    const auto identity = sys::newSigningIdentity(password);
    // The values go in by position and must keep the column order of VORDU.
    security->execute(db::Sql("INSERT INTO VORDU VALUES (?, ?, ?, ?)",
                              {id, sys::hashPassword(password), identity.salt, identity.publicKey}));
    for (const QString& code : rights) {
        // A code given twice in the list would break the primary key.
        security->execute(db::Sql("INSERT INTO VORDU_PP VALUES (?, 'ZIVAVID', ?)", {id, code}));
    }
}

QString MiniInstallation::proofFor(const QString& id, const QString& password) const {
    auto security = db::Connection::open(path("product/VOSTREL.mdb"), db::OpenMode::ReadOnly);
    // A refused sign-on gives an empty string.
    return signOn(*security, id, password).value_or(QString());
}

// The old value is saved in the initialiser, before the body overwrites the variable.
ConfigDirScope::ConfigDirScope(const QString& dir) : m_previous(qgetenv("ZIVAVID_CONFIG_DIR")) {
    qputenv("ZIVAVID_CONFIG_DIR", dir.toUtf8());
}

ConfigDirScope::~ConfigDirScope() {
    qputenv("ZIVAVID_CONFIG_DIR", m_previous);
}

}  // namespace zv::test
