/*
 * Supplies test data and read-back helpers: a SQLite database of runs, stops and students, two
 * layouts that fit its columns, and functions that turn pages, files and program output into
 * strings. The stop layout joins RUNS to STOPS and hands each INT_STOPID to its subreport, where
 * the student layout prints the matching STUDENTS rows. Column names, layout fields and generated
 * values therefore have to change together.
 */
#include "report_fixture.h"

#include <QFile>
#include <QProcess>

#include "reportengine/text_lines.h"

namespace zv::report::test {

void makeRunDatabase(const QString& path, int runs, int stopsPerRun, int studentsPerStop) {
    auto db = db::Connection::create(path);
    // RUN compares without regard to case, and so does the join on it. The index serves the
    // subreport's query, which runs once per stop and would otherwise scan the whole STUDENTS
    // table each time.
    db->executeScript(
        QStringLiteral("CREATE TABLE RUNS (RUN TEXT COLLATE NOCASE, DESCRIPTION TEXT, STARTTIME TEXT);"
                       "CREATE TABLE STOPS (INT_STOPID INTEGER, RUN TEXT COLLATE NOCASE, RUNSEQ INTEGER, "
                       "ADDR1 TEXT, NUM_STUDENTS INTEGER);"
                       "CREATE TABLE STUDENTS (INT_STOPID INTEGER, STUDNAME TEXT, GRADE TEXT);"
                       "CREATE INDEX STUDENTS_STOP ON STUDENTS (INT_STOPID);"));
    // One transaction spans all the inserts; without it SQLite would commit each row on its own,
    // which is slow for hundreds of stops.
    auto transaction = db->transaction();
    int stopId = 0;
    for (int r = 1; r <= runs; ++r) {
        // Padding to four digits (1 gives R0001) keeps text order equal to numeric order up to run
        // 9999, which matters for the layout's ORDER BY STOPS.RUN.
        const QString run = QStringLiteral("R%1").arg(r, 4, 10, QLatin1Char('0'));
        // The minute wraps at 60 to stay valid, so run 61 shares 07:01:00 with run 1.
        db->execute(db::Sql("INSERT INTO RUNS VALUES (?, ?, ?)",
                            {run, QStringLiteral("Run number %1").arg(r),
                             QStringLiteral("07:%1:00").arg(r % 60, 2, 10, QLatin1Char('0'))}));
        for (int s = 1; s <= stopsPerRun; ++s) {
            ++stopId;
            // stopId keeps counting across runs while s restarts: with 2 stops per run, the first
            // stop of run 2 has id 3 but again 10 Main St. NUM_STUDENTS equals the number of
            // student rows inserted below, so the group footer's sum agrees with the students
            // printed.
            db->execute(db::Sql("INSERT INTO STOPS VALUES (?, ?, ?, ?, ?)",
                                {stopId, run, s, QStringLiteral("%1 Main St").arg(s * 10), studentsPerStop}));
            for (int k = 1; k <= studentsPerStop; ++k)
                db->execute(db::Sql("INSERT INTO STUDENTS VALUES (?, ?, ?)",
                                    {stopId, QStringLiteral("Student %1-%2-%3").arg(r).arg(s).arg(k),
                                     QStringLiteral("0%1").arg(k % 9)}));
        }
    }
    transaction.commit();
}

void writeText(const QString& path, const QString& text) {
    QFile file(path);
    // WriteOnly truncates, so writing to an existing path replaces its content.
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(text.toUtf8());
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList pageTexts(const Page& page) {
    QStringList out;
    for (const TextLine& line : textLines(page))
        for (const TextItem* item : line.items)
            out << item->text;
    return out;
}

QStringList allTexts(const Document& document) {
    QStringList out;
    for (const Page& page : document.pages)
        out << pageTexts(page);
    return out;
}

QString programOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past 60 seconds or exits with a nonzero code gives an
    // empty string, just like one that succeeds without printing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString stopLayoutXml(const QString& subreportFile) {
    // The %1 in the subreport's layout attribute is the one placeholder. The file name is inserted
    // unescaped, so it must not contain characters that XML reserves in attribute values.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="RunStops">
  <page paper="letter" orientation="portrait" left="1in" right="1in" top="0.5in" bottom="0.5in"/>
  <sql>SELECT STOPS.*, RUNS.DESCRIPTION AS RUNDESC FROM STOPS JOIN RUNS ON RUNS.RUN = STOPS.RUN ORDER BY STOPS.RUN, STOPS.RUNSEQ</sql>
  <section kind="pageHeader" name="PageHeader" height="600">
    <field name="DistName" left="0" top="0" width="6in" height="300" text="District Name" size="12" bold="true" align="center"/>
    <label name="Title" left="0" top="300" width="6in" height="280" text="Run Stops" align="center"/>
  </section>
  <group field="RUN">
    <section kind="groupHeader" name="GroupHeader1" height="560" newPage="before">
      <label name="lblRun" left="0" top="0" width="800" height="260" text="RUN -" bold="true"/>
      <field name="txtRunID" left="800" top="0" width="1200" height="260" field="RUN" bold="true"/>
      <field name="txtDESCRIPTION" left="2000" top="0" width="4000" height="260" field="RUNDESC"/>
      <label name="hdSeq" left="0" top="280" width="800" height="260" text="Seq"/>
      <label name="hdAddr" left="800" top="280" width="3000" height="260" text="Location"/>
      <line name="Rule1" left="0" top="550" width="6in" height="0"/>
    </section>
    <section kind="groupFooter" name="GroupFooter1" height="300">
      <label name="lblTotal" left="800" top="0" width="3000" height="260" text="Students on run:"/>
      <field name="txtTotal" left="3800" top="0" width="1000" height="260" field="NUM_STUDENTS" summary="sum" scope="group" align="right" format="#,##0"/>
    </section>
  </group>
  <section kind="detail" name="Detail" height="560">
    <field name="txtSeq" left="0" top="0" width="800" height="260" field="RUNSEQ"/>
    <field name="txtAddr" left="800" top="0" width="3000" height="260" field="ADDR1" canGrow="true"/>
    <subreport name="SubStudents" left="1200" top="280" width="7000" height="260" layout="%1" parameters="INT_STOPID">
      <sql>SELECT * FROM STUDENTS WHERE INT_STOPID = ? ORDER BY STUDNAME</sql>
    </subreport>
  </section>
  <section kind="pageFooter" name="PageFooter" height="300">
    <label name="lblPage" left="4000" top="0" width="600" height="260" text="Page"/>
    <field name="Field2" left="4600" top="0" width="500" height="260" pageField="pageNumber" align="right"/>
    <label name="lblOf" left="5150" top="0" width="300" height="260" text="of"/>
    <field name="Field3" left="5450" top="0" width="500" height="260" pageField="pageCount"/>
  </section>
</report>
)")
        .arg(subreportFile);
}

QString studentLayoutXml() {
    // This layout has no sql element: its rows come from the sql of the subreport control that
    // shows it, or from a script's SetSQL.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="Students">
  <section kind="detail" name="Detail" height="260">
    <field name="txtStudentname" left="0" top="0" width="3000" height="260" field="STUDNAME"/>
    <label name="lblGrade" left="3100" top="0" width="700" height="260" text="Grade:"/>
    <field name="txtGrade" left="3800" top="0" width="600" height="260" field="GRADE"/>
  </section>
</report>
)");
}

}  // namespace zv::report::test
