// A list of 100,000 rows should be on screen within twice the time of stepping through its bare
// query. Both read the same rows of a real database file; the list is shown (offscreen when no
// display is set) and painted once after the fill.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/ui/multi_column_list.h"

namespace {

constexpr int RowCount = 100000;
constexpr int Columns = 8;
const QString Query = QStringLiteral(
    "SELECT STUID, LASTNAME, FIRSTNAME, MAIN_ADDR, ELIGIBILITY, SCHOOL, GRADE, DISTSCHOOL FROM STUDENT ORDER "
    "BY "
    "LASTNAME, FIRSTNAME");

zv::db::Connection& students() {
    static QTemporaryDir dir;
    static std::unique_ptr<zv::db::Connection> connection = [] {
        auto c = zv::db::Connection::create(dir.filePath(QStringLiteral("bench.db")));
        c->executeScript(QStringLiteral(
            "CREATE TABLE STUDENT (STUID TEXT COLLATE NOCASE, LASTNAME TEXT COLLATE NOCASE, FIRSTNAME TEXT "
            "COLLATE "
            "NOCASE, MAIN_ADDR TEXT, ELIGIBILITY TEXT, SCHOOL TEXT, GRADE TEXT, DISTSCHOOL REAL);"
            "CREATE INDEX STUDENT_NAME ON STUDENT (LASTNAME, FIRSTNAME);"));
        auto t = c->transaction();
        for (int i = 0; i < RowCount; ++i) {
            c->execute(
                zv::db::Sql(QStringLiteral("INSERT INTO STUDENT VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("Lastname%1").arg((i * 7919) % RowCount),
                             QStringLiteral("First%1").arg(i % 500), QStringLiteral("%1 Main St").arg(i),
                             QStringLiteral("EL%1").arg(i % 4), QStringLiteral("SCH%1").arg(i % 40),
                             QString::number(i % 13), (i % 1000) / 10.0}));
        }
        t.commit();
        return c;
    }();
    return *connection;
}

void BM_StepThroughQuery(benchmark::State& state) {
    zv::db::Connection& db = students();
    for (auto _ : state) {
        qsizetype characters = 0;
        db.forEach(zv::db::Sql(Query), [&](const zv::db::Row& row) {
            for (int c = 0; c < Columns; ++c) {
                characters += row.at(c).toString().size();
            }
        });
        benchmark::DoNotOptimize(characters);
    }
    state.counters["rows"] = RowCount;
}

void BM_FillListOnScreen(benchmark::State& state) {
    zv::db::Connection& db = students();
    zv::ui::MultiColumnList list(QStringLiteral("lstStudent"));
    list.setColumns({{"ID", 1700},
                     {"Last Name", 2550},
                     {"First Name"},
                     {"Main Addr", 3000},
                     {"Eligibility"},
                     {"School"},
                     {"Grade"},
                     {"Dist to School"}});
    list.resize(900, 500);
    list.show();
    QApplication::processEvents();
    for (auto _ : state) {
        zv::ui::ListRows rows;
        rows.reserve(RowCount);
        db.forEach(zv::db::Sql(Query), [&](const zv::db::Row& row) {
            QStringList cells;
            cells.reserve(Columns);
            for (int c = 0; c < Columns; ++c) {
                cells.append(row.at(c).toString());
            }
            rows.push_back(std::move(cells));
        });
        list.setRows(std::move(rows));
        list.viewport()->repaint();
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.counters["rows"] = list.rowCount();
}

void BM_SortListByHeading(benchmark::State& state) {
    zv::db::Connection& db = students();
    zv::ui::MultiColumnList list(QStringLiteral("lstStudent"));
    list.setColumns({{"ID"},
                     {"Last Name"},
                     {"First Name"},
                     {"Main Addr"},
                     {"Eligibility"},
                     {"School"},
                     {"Grade"},
                     {"Dist to School"}});
    zv::ui::ListRows rows;
    db.forEach(zv::db::Sql(Query), [&](const zv::db::Row& row) {
        QStringList cells;
        for (int c = 0; c < Columns; ++c) {
            cells.append(row.at(c).toString());
        }
        rows.push_back(std::move(cells));
    });
    list.setRows(std::move(rows));
    bool ascending = true;
    for (auto _ : state) {
        list.sortByColumn(3, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
}

}  // namespace

BENCHMARK(BM_StepThroughQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillListOnScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortListByHeading)->Unit(benchmark::kMillisecond);
