#pragma once
// A desk for the code-table windows: a routing file made from the schema in a temporary folder, a
// context on it, scripted message answers, a fake clock, and helpers that drive the real widgets.

#include <QTemporaryDir>
#include <memory>

#include "foundation/context.h"
#include "setup/codetables/code_list_window.h"
#include "setup/codetables/code_table.h"
#include "tests/support/seams.h"

namespace zv::test {

class CodeTableDesk {
public:
    CodeTableDesk();
    ~CodeTableDesk();

    // The routing connection; the trip file's tables are reached through its link.
    db::Connection& db() { return *ctx.zivavid; }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    // Rows of a code table; `extra` columns beyond the key and description.
    void seed(const setup::CodeTable& table, const QString& key,
              const QString& description = QStringLiteral("Seeded"));
    // A row of another table that names `code` in `column`; other required columns get dummies.
    void addDependent(const QString& table, const QString& column, const QString& code);
    qint64 count(const QString& sql, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

    setup::CodeListWindow& openList(const setup::CodeTable& table);
    setup::CodeListWindow& list() { return *m_list; }
    // The open edit window; fails the test when there is none.
    setup::CodeEditWindow* editor();

    void click(QWidget* root, const QString& name);
    void clickList(const QString& name) { click(m_list.get(), name); }
    void clickEditor(const QString& name);
    // Replaces the text of a box of the edit window by typing.
    void type(const QString& name, const QString& text);
    void selectByMouse(int row);
    int rowOf(const QString& code);
    // Whether a box of the edit window is marked red.
    bool marked(const QString& name);

    AppContext ctx;
    ScriptedMessages messages;
    FakeClock clock;
    int endedWith = -1;  // the exit code of a shut-down, -1 while the program runs

private:
    QTemporaryDir m_dir;
    std::unique_ptr<setup::CodeListWindow> m_list;
};

// A database file from its schema ("trip.sql"), for tests that make their own installation.
void createDatabaseFile(const QString& path, const QString& schemaFile);
void createRoutingFile(const QString& path);

}  // namespace zv::test
