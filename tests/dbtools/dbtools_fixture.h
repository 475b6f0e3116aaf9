#pragma once
// What the maintenance tests share: small database files made for the case, a digest of what a file
// holds, damage done to a file's pages, the stock zip tools, and a process that holds a file open.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zv::dbtools::test {

// A new database file at `path` made by `script`.
void makeDatabase(const QString& path, const QString& script);
// Every table's rows, in order, as one text: equal digests mean equal contents. "" for a file that
// cannot be read whole. The tables named in `leaving` are left out (SYSTEM, which the stamps change).
QString contentDigest(const QString& path, const QStringList& leaving = {});
// The file's bytes, hashed.
QByteArray fileHash(const QString& path);
// Overwrites page `page` (1 is the first) of the database file with a pattern.
void damagePage(const QString& path, int page);
// The root page of a table or index, and a leaf page that holds some of a table's rows.
int rootPage(const QString& path, const QString& name);
int leafPage(const QString& path, const QString& table);

struct ToolRun {
    int exitCode = -1;
    QString output;
};
// Runs a stock tool (zip, unzip, sqlite3) to its end in `folder`.
ToolRun runTool(const QString& tool, const QStringList& arguments, const QString& folder = {});

// A process of another program that holds `path` open until it is destroyed.
class FileHolder {
public:
    explicit FileHolder(const QString& path);
    ~FileHolder();

private:
    QProcess m_process;
};

}  // namespace zv::dbtools::test
