/*
 * Prepares databases in a known state and measures them afterwards, so that a test can compare
 * before and after. rootPage and leafPage give the page number that damagePage then overwrites;
 * they read the schema through SQLite, so they have to run while the file is still readable. Each
 * helper opens its own connection and closes it on return, so none leaves a lock behind. The
 * process helpers wait with time limits, so a stuck program cannot hang a test for good.
 */
#include "tests/dbtools/dbtools_fixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>

#include "platform/db/database.h"
#include "platform/system/error.h"
#include "platform/system/file_holders.h"

namespace zv::dbtools::test {

void makeDatabase(const QString& path, const QString& script) {
    auto db = db::Connection::create(path);
    db->executeScript(script);
}

QString contentDigest(const QString& path, const QStringList& leaving) {
    try {
        auto db = db::Connection::open(path, db::OpenMode::ReadOnly, db::Links::Leave);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Sorting by name keeps the digest the same when a rebuild stores the tables in another
        // order.
        for (const db::Row& t :
             db->rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
            const QString table = t.text(QStringLiteral("name"));
            if (leaving.contains(table, Qt::CaseInsensitive)) {
                continue;
            }
            hash.addData(table.toUtf8());
            db->forEach(db::Sql(QStringLiteral("SELECT * FROM \"%1\"").arg(table)), [&](const db::Row& row) {
                for (int i = 0; i < row.size(); ++i) {
                    hash.addData(row.at(i).toString().toUtf8());
                    hash.addData("|");
                }
            });
        }
        return QString::fromLatin1(hash.result().toHex());
    } catch (const Error&) {
        // A read error halfway discards the partial hash, so it cannot pass for the digest of a
        // smaller database.
        return {};
    }
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

int rootPage(const QString& path, const QString& name) {
    auto db = db::Connection::open(path, db::OpenMode::ReadOnly, db::Links::Leave);
    return db->scalar(db::Sql("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})).toInt();
}

int leafPage(const QString& path, const QString& table) {
    auto db = db::Connection::open(path, db::OpenMode::ReadOnly, db::Links::Leave);
    // OFFSET 1 skips the first leaf in page order, so the table needs at least two.
    return db
        ->scalar(db::Sql("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno "
                         "LIMIT 1 OFFSET 1",
                         {table}))
        .toInt();
}

void damagePage(const QString& path, int page) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages count from 1 and are taken to be 4096 bytes: page 3 starts at byte 8192.
    file.seek(static_cast<qint64>(page - 1) * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

ToolRun runTool(const QString& tool, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(tool, arguments);
    ToolRun run;
    if (process.waitForStarted(10000) && process.waitForFinished(60000)) {
        // A program that does not start or end in time keeps the exit code -1.
        run.exitCode = process.exitCode();
    }
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

FileHolder::FileHolder(const QString& path) {
    // The stock shell keeps the file open while its input is.
    m_process.start(QStringLiteral("sqlite3"), {path});
    EXPECT_TRUE(m_process.waitForStarted(10000));
    m_process.write("SELECT count(*) FROM sqlite_master;\n");
    m_process.waitForBytesWritten(10000);
    const QDeadlineTimer deadline(10000);
    // Waits until the system itself lists a holder of the file, for at most 10 seconds.
    while (sys::programsHoldingFile(path).isEmpty() && !deadline.hasExpired()) {
        m_process.waitForReadyRead(20);
    }
}

FileHolder::~FileHolder() {
    // End of input makes the shell quit by itself; killing is the fallback.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

}  // namespace zv::dbtools::test
