/*
 * Builds a small installation in a temporary folder and drives the list and edit windows on it
 * with mouse and keys. The constructor makes the two database files, links one into the other,
 * fills the context that the windows get and installs the window conventions. Seeding and reading
 * use SQL on the same routing connection, so tests can compare the screen with the stored rows. A
 * list must be opened before anything is clicked, typed or looked up, and the helpers for boxes
 * need an open edit window as well.
 */
#include "tests/setup/code_table_desk.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>

#include "platform/ui/form_builder.h"
#include "platform/ui/window_frame.h"
#include "setup/codetables/code_edit_window.h"
#include "tests/support/queries.h"
#include "tests/support/widget_driving.h"

namespace zv::test {

void createDatabaseFile(const QString& path, const QString& schemaFile) {
    QFile schema(QStringLiteral(ZIVAVID_SCHEMA_DIR "/") + schemaFile);
    if (!schema.open(QIODevice::ReadOnly)) {
        // Stops at once, as a database without its tables would only fail later, at some unrelated
        // statement.
        throw std::runtime_error("a schema cannot be read");
    }
    // The connection is not kept here. The file is opened anew by whoever needs it.
    db::Connection::create(path)->executeScript(QString::fromUtf8(schema.readAll()));
}

void createRoutingFile(const QString& path) {
    createDatabaseFile(path, QStringLiteral("zivavid.sql"));
}

CodeTableDesk::CodeTableDesk() {
    createRoutingFile(m_dir.filePath(QStringLiteral("zivavid.mdb")));
    createDatabaseFile(m_dir.filePath(QStringLiteral("trip.mdb")), QStringLiteral("trip.sql"));
    ctx.zivavid = db::Connection::open(m_dir.filePath(QStringLiteral("zivavid.mdb")));
    // The trip file is linked into the routing file, as an installation has it.
    ctx.zivavid->addLink(QStringLiteral("trip"), m_dir.filePath(QStringLiteral("trip.mdb")));
    ctx.trip = db::Connection::open(m_dir.filePath(QStringLiteral("trip.mdb")));
    ctx.paths.progPath = folder();
    ctx.title = QStringLiteral("Code Tables");
    // Records the exit code instead of ending the process, so a test can check that no shut-down
    // was asked for.
    ctx.endProcess = [this](int code) { endedWith = code; };
    // The windows follow the suite's conventions (Enter, Escape), as in the program.
    ui::installWindowConventions(m_dir.filePath(QStringLiteral("windows.ini")));
    // The installed rows would blur the counts; the cases seed what they need.
    for (const char* table : {"PLACEKIND", "ELIGIBILITY", "RIDEKIND"}) {
        db().execute(db::Sql(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
    }
}

CodeTableDesk::~CodeTableDesk() {
    // The list is destroyed by hand here, while the conventions are still installed. Left to the
    // member's own destructor, it would outlive them.
    m_list.reset();
    ui::removeWindowConventions();
}

void CodeTableDesk::seed(const setup::CodeTable& table, const QString& key, const QString& description) {
    if (!table.hasDescription) {
        // A table without a description gets valid times instead, always 7:00 to 8:00, and the
        // description passed in is ignored.
        db().execute(db::Sql(
            QStringLiteral("INSERT INTO %1 (%2, STARTTIME, ENDTIME) VALUES (?, '07:00:00', '08:00:00')")
                .arg(table.table, table.keyColumn),
            {key}));
        return;
    }
    db().execute(db::Sql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                             .arg(table.table, table.keyColumn, table.descriptionColumn),
                         {key, description}));
}

void CodeTableDesk::addDependent(const QString& table, const QString& column, const QString& code) {
    QStringList columns{column};
    QVariantList values{code};
    // Counts over all calls in the process, so dummy values differ from one added row to the next
    // and do not clash in a key.
    static int serial = 0;
    ++serial;
    const db::Rows infos = db().rows(db::Sql(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
    // SQLite gives pk as 0 for an ordinary column and as 1, 2 and so on for the parts of a key.
    const auto keyColumns = std::count_if(
        infos.begin(), infos.end(), [](const db::Row& i) { return i.integer(QStringLiteral("pk")) > 0; });
    for (const db::Row& info : infos) {
        const QString name = info.text(QStringLiteral("name"));
        const bool integer =
            info.text(QStringLiteral("type")).startsWith(QLatin1String("INT"), Qt::CaseInsensitive);
        const bool key = info.integer(QStringLiteral("pk")) > 0;
        // A key of one integer column is left out, because SQLite numbers an INTEGER PRIMARY KEY
        // itself.
        const bool rowid = key && keyColumns == 1 && integer;
        const bool required =
            (info.flag(QStringLiteral("notnull")) || key) && info.isNull(QStringLiteral("dflt_value"));
        if (!required || rowid || name.compare(column, Qt::CaseInsensitive) == 0) {
            continue;
        }
        columns << name;
        // In the fourth call an integer column gets 4 and a text column gets X4.
        values << (integer ? QVariant(serial) : QVariant(QStringLiteral("X%1").arg(serial)));
    }
    QStringList marks(columns.size(), QStringLiteral("?"));
    db().execute(db::Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         values));
}

qint64 CodeTableDesk::count(const QString& sql, const QVariantList& params) {
    return test::count(db(), sql, params);
}

QVariant CodeTableDesk::value(const QString& sql, const QVariantList& params) {
    return test::value(db(), sql, params);
}

setup::CodeListWindow& CodeTableDesk::openList(const setup::CodeTable& table) {
    // Opening a second list destroys the first, so a reference returned earlier is then no longer
    // valid.
    m_list = std::make_unique<setup::CodeListWindow>(ctx, table);
    m_list->show();
    return *m_list;
}

setup::CodeEditWindow* CodeTableDesk::editor() {
    // Pending events run first, so a window that is just opening or closing is seen in its final
    // state.
    QApplication::processEvents();
    auto* e = m_list->editor();
    EXPECT_NE(e, nullptr) << "no edit window is open";
    return e;
}

void CodeTableDesk::click(QWidget* root, const QString& name) {
    test::click(root, name);
}

void CodeTableDesk::clickEditor(const QString& name) {
    auto* e = editor();
    // A failed ASSERT leaves only this helper. The test itself goes on after the call.
    ASSERT_NE(e, nullptr);
    click(e, name);
}

void CodeTableDesk::type(const QString& name, const QString& text) {
    auto* e = editor();
    ASSERT_NE(e, nullptr);
    test::type(e, name, text);
}

void CodeTableDesk::selectByMouse(int row) {
    clickRow(m_list->findChild<QAbstractItemView*>(QStringLiteral("ItemList")), row);
}

int CodeTableDesk::rowOf(const QString& code) {
    auto* view = m_list->findChild<QAbstractItemView*>(QStringLiteral("ItemList"));
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        // Compares the shown text exactly, with case and blanks. A code that is not listed gives
        // -1, which is no row to click on.
        if (view->model()->index(r, 0).data().toString() == code) {
            return r;
        }
    }
    return -1;
}

bool CodeTableDesk::marked(const QString& name) {
    auto* e = editor();
    QWidget* w = e ? e->findChild<QWidget*>(name) : nullptr;
    // Also false when the edit window has no box of that name.
    return w && ui::isMarkedInvalid(w);
}

}  // namespace zv::test
