/*
 * Merges the rows of Conv_UpdStus into STUDENT and STU_ADDR, then rebuilds the trips of the
 * students it marked. runStudentUpdate fixes the order and holds one transaction around it, while
 * Run carries the connection, the options, one time stamp and the growing outcome from step to
 * step. The steps pass data on through tables: TEMP_OLDStu keeps the state before, upd_download
 * one row a number, and PUPILSYNC_STATUS the marks 'C' and 'N' by which the trip steps choose. A
 * step moved ahead of the one that fills its table would read an earlier state or none.
 */
#include "studentimport/update/update_engine.h"

#include <QHash>
#include <QSet>

#include "platform/system/texts.h"
#include "studentimport/update/update_input.h"

namespace zv::studentimport {

namespace {

// Stamped into CHANGEDBY, and into CREATEDBY for the students made here.
const QString Marker = QStringLiteral("Pupilsync");

// One update in progress. It holds references to the options and the status sink, so both must
// outlive it. The time becomes text once, in the constructor, so the rows its methods stamp bear
// the same time however long the run takes.
class Run {
public:
    Run(db::Connection& db, const UpdateOptions& options, const QDateTime& now, const StatusSink& status)
        : m_db(db), m_options(options), m_now(text::isoStamp(now)), m_status(status) {}

    UpdateOutcome outcome;

    // The text is kept in the outcome and passed on at once, so a listener hears of a step before
    // the transaction commits. An empty sink is allowed.
    void say(const QString& text) {
        outcome.statuses << text;
        if (m_status) {
            m_status(text);
        }
    }
    int exec(const QString& sql, const QVariantList& params = {}) {
        return m_db.execute(db::Sql(sql, params));
    }
    // " AND SPECIAL_NEEDS = 0" under the special-needs protection.
    QString protect(const QString& table = QStringLiteral("STUDENT")) const {
        // The column carries its table's name because upd_download is built from the same column
        // definitions as STUDENT, and a bare SPECIAL_NEEDS would be ambiguous in a join of the
        // two. Callers that alias STUDENT pass the alias. A Null is not equal to 0, so such a
        // student counts as protected too.
        return m_options.protectSpecialNeeds ? QStringLiteral(" AND %1.SPECIAL_NEEDS = 0").arg(table)
                                             : QString();
    }

    void requireFields();
    void countKeptFromEmpty();
    void backup();
    void resetMarks();
    void setAllInactive();
    void prepareDownload();
    void updateFields();
    void updateAddresses();
    void markCriticalChanges();
    void addNewStudents();
    void setMissingInactive();
    void removeStops();
    void deleteInactive();
    void rebuildTransitTrips();
    void rebuildSpecialNeedsTrips();

private:
    QString tripInsert(const QString& source, const QString& condition);

    db::Connection& m_db;
    const UpdateOptions& m_options;
    QString m_now;
    const StatusSink& m_status;
};

// A download value that is Null, empty or blank.
QString blank(const QString& column) {
    // COALESCE comes first because a comparison with Null would be neither true nor false. The
    // text may follow a NOT without brackets, as SQLite binds NOT more loosely than the equals
    // sign.
    return QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(column);
}

// A field box of the window and what a download row lacks when it has none of its columns.
struct FieldBox {
    bool on;
    const char* caption;
    QStringList columns;
    const char* lacking;  // "no grade"
};

std::vector<FieldBox> fieldBoxes(const UpdateOptions& o) {
    const FieldSwitches& f = o.fields;
    std::vector<FieldBox> boxes = {
        {f.name, "Student Name", {"LASTNAME", "FIRSTNAME"}, "no name"},
        {f.grade, "Grade*", {"GRADE"}, "no grade"},
        {f.school, "School*", {"SCHOOL"}, "no school"},
        {o.updateAddress, "Address*", {"ADDR1"}, "no address"},
        {f.phone, "Phone", {"PHONE"}, "no phone"},
        {f.parent, "Parent Name", {"PARENT"}, "no parent name"},
        {f.emergContact, "Emergency Contact", {"EMERGCONTACT"}, "no emergency contact"},
        {f.emergPhone, "Emergency Phone", {"EMERGPHONE"}, "no emergency phone"},
        {f.birthdate, "Birthdate", {"BIRTHDATE"}, "no birthdate"},
        {f.email, "Student EMAIL", {"EMAIL"}, "no email"},
        {f.ethnicity, "Ethnicity", {"ETHNICITY"}, "no ethnicity"},
        {f.gender, "Gender", {"GENDER"}, "no gender"},
        {f.userDate1, "User Date 1", {"USERDT1"}, "no user date 1"},
        {f.userDate2, "User Date 2", {"USERDT2"}, "no user date 2"},
    };
    static const char* const users[] = {"User 1", "User 2", "User 3", "User 4", "User 5"};
    static const char* const userLacking[] = {"no user 1", "no user 2", "no user 3", "no user 4",
                                              "no user 5"};
    for (int i = 0; i < 5; ++i) {
        boxes.push_back({f.user[i], users[i], {QStringLiteral("USER%1").arg(i + 1)}, userLacking[i]});
    }
    // Unticked boxes go before the list is returned, so a place in it serves requireFields both as
    // the number in LACK0, LACK1 and as the index of the caption.
    std::erase_if(boxes, [](const FieldBox& b) { return !b.on; });
    return boxes;
}

// Joins "a", "b" and "c" as a person writes them.
QString listed(const QStringList& items) {
    // One item comes back as it is and none gives an empty text; "a", "b" and "c" become "a, b and
    // c".
    if (items.size() < 2) {
        return items.join(QString());
    }
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.back();
}

// Wrong converter settings give a download whose lines hold the student id alone: taken field by
// field it would empty the fields of every student. Most rows without a field the update is to
// take refuse the whole download, before anything changes.
void Run::requireFields() {
    const std::vector<FieldBox> boxes = fieldBoxes(m_options);
    if (boxes.empty()) {
        return;
    }
    // One SELECT counts for all boxes in a single pass. SQLite gives a comparison the value 1 or
    // 0, so each SUM is the number of rows in which the columns of that box are all blank. A row
    // with a last name alone does not lack its name.
    QStringList sums = {QStringLiteral("COUNT(*) AS ROWS_IN")};
    for (size_t i = 0; i < boxes.size(); ++i) {
        QStringList each;
        for (const QString& column : boxes[i].columns) {
            each << blank(column);
        }
        sums << QStringLiteral("SUM(%1) AS LACK%2").arg(each.join(QStringLiteral(" AND "))).arg(i);
    }
    const auto counts = m_db.firstRow(db::Sql(QStringLiteral("SELECT %1 FROM Conv_UpdStus WHERE STUID <> ''")
                                                  .arg(sums.join(QStringLiteral(", ")))));
    const qint64 rows = counts ? counts->integer(QStringLiteral("ROWS_IN")) : 0;
    // Without a numbered row there is nothing to judge, and the SUMs would be Null.
    if (rows == 0) {
        return;
    }
    QStringList lacking;
    QStringList captions;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const qint64 lack = counts->integer(QStringLiteral("LACK%1").arg(i));
        // More than half must lack the field, reckoned in whole numbers: of 200 rows, 101 without
        // a grade give 202 > 200 and refuse, while 100 give 200 and pass.
        if (2 * lack > rows) {
            // Only the first part carries the verb, so that the joined text reads "120 have no
            // grade, 130 no school and 150 no phone".
            lacking << QString::fromLatin1(lacking.isEmpty() ? "%1 have %2" : "%1 %2")
                           .arg(lack)
                           .arg(QString::fromLatin1(boxes[i].lacking));
            captions << QStringLiteral("\"%1\"").arg(QString::fromLatin1(boxes[i].caption));
        }
    }
    if (lacking.isEmpty()) {
        return;
    }
    throw DownloadRefused(
        ErrTypeMismatch,
        QStringLiteral(
            "The student download was not merged, and nothing was changed: most of its %1 students "
            "lack fields the update is to take from it.  Of them, %2.\n\nThe converter's settings "
            "may not fit the district's file: check them, convert and import the file again, and "
            "update.  To update the other fields from this download, clear %3.")
            .arg(rows)
            .arg(listed(lacking), listed(captions)));
}

// The students who keep a name, address line, school or grade that the download leaves empty
// (updateFields and updateAddresses take no empty value for them).
void Run::countKeptFromEmpty() {
    // Runs after prepareDownload, whose table it joins, and before addNewStudents, whose students
    // could otherwise be counted too. The tests are joined by OR and a student counts once: a row
    // without first name and without grade adds 1, not 2. Unlike in requireFields, one blank name
    // column is enough.
    const FieldSwitches& f = m_options.fields;
    QStringList empty;
    if (f.name) {
        empty << blank(QStringLiteral("d.LASTNAME")) << blank(QStringLiteral("d.FIRSTNAME"));
    }
    if (f.school) {
        empty << blank(QStringLiteral("d.SCHOOL"));
    }
    if (f.grade) {
        empty << blank(QStringLiteral("d.GRADE"));
    }
    if (m_options.updateAddress) {
        empty << blank(QStringLiteral("d.ADDR1"));
    }
    if (empty.isEmpty()) {
        return;
    }
    outcome.keptFromEmpty =
        m_db.scalar(db::Sql(QStringLiteral("SELECT COUNT(*) FROM STUDENT JOIN upd_download "
                                           "d ON d.STUID = STUDENT.STUID WHERE "
                                           "STUDENT.UPDATE_STU = 1%1 AND (%2)")
                                .arg(protect(), empty.join(QStringLiteral(" OR ")))))
            .toInt();
}

// Keeps the state that markCriticalChanges later compares with the new one, so it must be taken
// before the first change to STUDENT's fields. Despite its name the table is an ordinary one; the
// run does not drop it at its end, and the next run replaces it.
void Run::backup() {
    say(QStringLiteral("Creating a backup table of existing student information..."));
    exec(QStringLiteral("DROP TABLE IF EXISTS TEMP_OLDStu"));
    exec(QStringLiteral(
             "CREATE TABLE TEMP_OLDStu (%1, PLACEKIND TEXT COLLATE NOCASE, DWNLDADDR1 TEXT COLLATE NOCASE, "
             "DWNLDZIP TEXT COLLATE NOCASE)")
             .arg(studentColumnDefinitions(m_db)));
    // STUDENT.* fills the columns by position, so studentColumnDefinitions has to give them in the
    // table's own order, with the three address columns after them. The join takes only students
    // with a DOWNLOAD address; one without it has no backup row and cannot be marked 'C'.
    exec(
        QStringLiteral("INSERT INTO TEMP_OLDStu SELECT STUDENT.*, a.PLACEKIND, a.ADDR1, a.ZIP FROM STUDENT "
                       "JOIN STU_ADDR a ON a.INT_STUID = STUDENT.INT_STUID WHERE a.PLACEKIND = 'DOWNLOAD'"));
    exec(QStringLiteral("CREATE INDEX TEMP_OLDStu_INT_STUID ON TEMP_OLDStu (INT_STUID)"));
    exec(QStringLiteral("CREATE INDEX TEMP_OLDStu_STUID ON TEMP_OLDStu (STUID)"));
}

// Clears the marks of the last update from all students, also protected ones and those with
// UPDATE_STU off. The trip steps take whoever has a mark, so an old one left here would have that
// student's trips deleted and built again.
void Run::resetMarks() {
    say(QStringLiteral("Preparing students for update..."));
    const int n = exec(QStringLiteral("UPDATE STUDENT SET PUPILSYNC_STATUS = ''"));
    say(QStringLiteral("Student update status for all students was set to Blank,''.  %1 rows were updated.")
            .arg(n));
}

// Has to come before updateFields: when the download's ACTIVE flag is taken, that step writes it
// over the 0 set here, and the students the download does not bring keep the 0.
void Run::setAllInactive() {
    say(QStringLiteral("Setting all students to inactive..."));
    const int n =
        exec(QStringLiteral("UPDATE STUDENT SET ACTIVE = 0, STATUSCHGDT = ?1, CHANGEDDT = ?1, CHANGEDBY = ?2 "
                            "WHERE UPDATE_STU = 1") +
                 protect(),
             {m_now, Marker});
    say(QStringLiteral("All students were set to Inactive.%1 rows were updated.").arg(n));
}

void Run::prepareDownload() {
    // One row a student number, the first the download holds: a number sent twice updates its
    // student from one row only. A blank number matches no student.
    exec(QStringLiteral("DROP TABLE IF EXISTS temp.upd_download"));
    // The next statement fills this table by position through SELECT *, so Conv_UpdStus must have
    // its columns in the order of STUDENT. It is a copy: a change made to Conv_UpdStus after this
    // step no longer reaches updateFields or updateAddresses.
    exec(QStringLiteral("CREATE TEMP TABLE upd_download (%1)").arg(studentColumnDefinitions(m_db)));
    // MIN(rowid) picks the first row: a number sent in rows 4 and 9 keeps row 4. The test STUID <>
    // '' drops Null numbers as well as empty ones, since a comparison with Null is not true.
    exec(
        QStringLiteral("INSERT INTO upd_download SELECT * FROM Conv_UpdStus WHERE rowid IN "
                       "(SELECT MIN(rowid) FROM Conv_UpdStus WHERE STUID <> '' GROUP BY STUID)"));
    // Besides making the joins quick, the index refuses a number that occurs twice. An UPDATE ...
    // FROM that finds two matching rows takes its values from one of them, with no fixed choice.
    exec(QStringLiteral("CREATE UNIQUE INDEX temp.upd_download_STUID ON upd_download (STUID)"));
}

// Builds one UPDATE from the ticked boxes, so a student is written once however many fields are
// taken. With no box ticked it still runs and stamps CHANGEDBY and CHANGEDDT, and its count is of
// students matched, also those whose values were the same already.
void Run::updateFields() {
    say(QStringLiteral("Updating student information..."));
    const FieldSwitches& f = m_options.fields;
    QStringList columns;
    auto copy = [&](bool on, std::initializer_list<const char*> names) {
        if (on) {
            for (const char* name : names) {
                columns << QString::fromLatin1(name);
            }
        }
    };
    copy(f.name, {"LASTNAME", "FIRSTNAME", "MIDDLENAME"});
    copy(f.school, {"SCHOOL"});
    copy(f.grade, {"GRADE"});
    copy(f.phone, {"PHONE"});
    copy(f.parent, {"PARENT"});
    copy(f.emergContact, {"EMERGCONTACT"});
    copy(f.emergPhone, {"EMERGPHONE"});
    copy(f.birthdate, {"BIRTHDATE"});
    copy(f.email, {"EMAIL"});
    copy(f.ethnicity, {"ETHNICITY"});
    copy(f.gender, {"GENDER"});
    copy(f.active, {"ACTIVE"});  // STATUSCHGDT stays: the download's flag is copied, not a change made
    const char* users[] = {"USER1", "USER2", "USER3", "USER4", "USER5"};
    for (int i = 0; i < 5; ++i) {
        copy(f.user[i], {users[i]});
    }
    copy(f.userDate1, {"USERDT1"});
    copy(f.userDate2, {"USERDT2"});
    QString set = QStringLiteral("CHANGEDBY = ?1, CHANGEDDT = ?2");
    for (const QString& c : columns) {
        if (c == QLatin1String("LASTNAME") || c == QLatin1String("FIRSTNAME") ||
            c == QLatin1String("SCHOOL") || c == QLatin1String("GRADE")) {
            // A student cannot lack these: an empty download value leaves the stored one.
            set +=
                QStringLiteral(", %1 = CASE WHEN %2 THEN STUDENT.%1 ELSE d.%1 END").arg(c, blank("d." + c));
        } else if (c == QLatin1String("MIDDLENAME")) {
            // The middle name follows a row that brings a name, which may be without one.
            set += QStringLiteral(
                       ", MIDDLENAME = CASE WHEN %1 AND %2 THEN STUDENT.MIDDLENAME ELSE "
                       "d.MIDDLENAME END")
                       .arg(blank(QStringLiteral("d.LASTNAME")), blank(QStringLiteral("d.FIRSTNAME")));
        } else {
            // The other columns take what the download has, even nothing: an empty PHONE empties
            // the stored one. requireFields refuses a download in which most rows lack a ticked
            // field such as this, but single gaps come through.
            set += QStringLiteral(", %1 = d.%1").arg(c);
        }
    }
    const int n =
        exec(QStringLiteral("UPDATE STUDENT SET %1 FROM upd_download d WHERE d.STUID = STUDENT.STUID "
                            "AND STUDENT.UPDATE_STU = 1")
                     .arg(set) +
                 protect(),
             {Marker, m_now});
    say(QStringLiteral("Student information has been updated, %1 rows were updated..").arg(n));
}

// Writes the new address in three places: the ELIGIBLE row of STU_ADDR, the copy in STUDENT, and
// the DOWNLOAD row, which remembers what the district sent. The first two are written only for the
// students listed in upd_address. A blank first line in the download changes none of the three.
void Run::updateAddresses() {
    say(QStringLiteral("Updating student addresses..."));
    // The students are fixed first: the updates below change the very column the condition reads.
    exec(QStringLiteral("DROP TABLE IF EXISTS temp.upd_address"));
    QString condition;
    // Under this rule an ELIGIBLE address that differs from the DOWNLOAD one stays. Case and outer
    // spaces do not count: "12 Oak St " equals "12 OAK ST". A student who lacks one of the two
    // rows, or has a Null first line in one, fails the test and is left out of upd_address.
    if (m_options.addressRule == AddressRule::IfUnchanged) {
        condition = QStringLiteral(
            " AND EXISTS (SELECT 1 FROM STU_ADDR e JOIN STU_ADDR w ON w.INT_STUID = e.INT_STUID "
            "AND w.PLACEKIND = 'DOWNLOAD' WHERE e.INT_STUID = s.INT_STUID AND e.PLACEKIND = 'ELIGIBLE' "
            "AND UPPER(TRIM(e.ADDR1)) = UPPER(TRIM(w.ADDR1)))");
    }
    // Say ELIGIBLE and DOWNLOAD are both "1 Elm St" and the download brings "9 Oak Ave". After the
    // first update ELIGIBLE has the new line and DOWNLOAD still the old one, so the condition,
    // asked again, would miss the student and STUDENT would keep "1 Elm St". DROW points back to
    // the download row, so upd_download must not change before both updates are done.
    exec(QStringLiteral("CREATE TEMP TABLE upd_address AS SELECT s.INT_STUID AS INT_STUID, d.rowid AS DROW "
                        "FROM STUDENT s JOIN upd_download d ON d.STUID = s.STUID WHERE s.UPDATE_STU = 1 "
                        "AND NOT ") +
         blank(QStringLiteral("d.ADDR1")) + protect(QStringLiteral("s")) + condition);
    exec(QStringLiteral("CREATE INDEX temp.upd_address_INT_STUID ON upd_address (INT_STUID)"));
    // A changed first line loses its map position, so that the address is located again.
    const QString moved =
        QStringLiteral("UPPER(TRIM(COALESCE(STU_ADDR.ADDR1, ''))) <> UPPER(TRIM(COALESCE(d.ADDR1, '')))");
    // SQL works out the right-hand sides from the row as it was, so the CASE compares the stored
    // first line with the new one although ADDR1 is set in the same statement. Only that line
    // counts: a new ZIP alone keeps XPOS and YPOS, and so does a change of case.
    exec(QStringLiteral(
             "UPDATE STU_ADDR SET ADDR1 = d.ADDR1, ADDR2 = d.ADDR2, CITY = d.CITY, STATE = d.STATE, "
             "ZIP = d.ZIP, COUNTRY = NULL, CHANGEDBY = ?1, CHANGEDDT = ?2, "
             "XPOS = CASE WHEN %1 THEN NULL ELSE XPOS END, YPOS = CASE WHEN %1 THEN NULL ELSE YPOS END "
             "FROM upd_address u JOIN upd_download d ON d.rowid = u.DROW "
             "WHERE STU_ADDR.INT_STUID = u.INT_STUID AND STU_ADDR.PLACEKIND = 'ELIGIBLE'")
             .arg(moved),
         {Marker, m_now});
    // markCriticalChanges looks for a move in STUDENT, not in STU_ADDR: without this step a new
    // address would set no mark and the trips would stay as they were.
    const int eligible = exec(
        QStringLiteral("UPDATE STUDENT SET ADDR1 = d.ADDR1, ADDR2 = d.ADDR2, CITY = d.CITY, STATE = d.STATE, "
                       "ZIP = d.ZIP, COUNTRY = NULL, CHANGEDBY = ?1, CHANGEDDT = ?2 "
                       "FROM upd_address u JOIN upd_download d ON d.rowid = u.DROW WHERE STUDENT.INT_STUID = "
                       "u.INT_STUID"),
        {Marker, m_now});
    say(QStringLiteral("Student eligibility addresses have been updated, %1 rows were updated.")
            .arg(eligible));
    // Goes by upd_download and not by upd_address, so the DOWNLOAD row follows the district even
    // where IfUnchanged left ELIGIBLE alone. With ELIGIBLE at "5 Pine Rd", DOWNLOAD turns from "1
    // Elm St" to "9 Oak Ave"; the two still differ, and the next run leaves "5 Pine Rd" alone
    // again.
    const int download =
        exec(QStringLiteral(
                 "UPDATE STU_ADDR SET ADDR1 = d.ADDR1, ADDR2 = d.ADDR2, CITY = d.CITY, STATE = d.STATE, "
                 "ZIP = d.ZIP, COUNTRY = NULL, CHANGEDBY = ?1, CHANGEDDT = ?2 "
                 "FROM STUDENT s JOIN upd_download d ON d.STUID = s.STUID "
                 "WHERE STU_ADDR.INT_STUID = s.INT_STUID AND STU_ADDR.PLACEKIND = 'DOWNLOAD' "
                 "AND s.UPDATE_STU = 1 AND NOT ") +
                 blank(QStringLiteral("d.ADDR1")) + protect(QStringLiteral("s")),
             {Marker, m_now});
    say(QStringLiteral("Student download addresses have been updated, %1 rows were updated.").arg(download));
}

// Follows the field and address steps, whose results it compares with the backup. Only the first
// address line, the school and the grade count; a new city or phone sets no mark. RTRIM gives a
// text without its column's collation, so NOCASE is written out, and grades "k" and "K " are the
// same.
void Run::markCriticalChanges() {
    // By INT_STUID: two students who share a number are each compared with their own backup.
    // A Null on either side is no difference.
    outcome.marked = exec(QStringLiteral(
        "UPDATE STUDENT SET PUPILSYNC_STATUS = 'C' WHERE INT_STUID IN (SELECT o.INT_STUID FROM TEMP_OLDStu o "
        "JOIN STUDENT s ON s.INT_STUID = o.INT_STUID WHERE UPPER(TRIM(o.ADDR1)) <> UPPER(TRIM(s.ADDR1)) "
        "OR RTRIM(o.SCHOOL) <> RTRIM(s.SCHOOL) COLLATE NOCASE OR RTRIM(o.GRADE) <> RTRIM(s.GRADE) COLLATE "
        "NOCASE)"));
}

// Reads Conv_UpdStus and not upd_download, which keeps just the first row of a number and none
// without one. Here a later row may bring the address the first lacks, and rows without a number
// have to be reported. A student with UPDATE_STU off still exists and is not made again.
void Run::addNewStudents() {
    say(QStringLiteral("Inserting new students..."));
    if (m_db.scalar(db::Sql(QStringLiteral("SELECT 1 FROM Conv_UpdStus LIMIT 1"))).isNull()) {
        return;  // no download row at all: nothing more is said
    }
    // A blank value becomes one space, and other values keep their outer spaces. noNullTrimmed
    // trims that result, so a blank LASTNAME is stored as one space but a blank MIDDLENAME as
    // empty text.
    auto noNull = [](const db::Row& r, const char* column) {
        const QString v = r.text(QString::fromLatin1(column));
        return v.trimmed().isEmpty() ? QStringLiteral(" ") : v;
    };
    auto noNullTrimmed = [&](const db::Row& r, const char* column) { return noNull(r, column).trimmed(); };
    // The first 26 marks take the values in column order; ?27 is the time, used three times, and
    // ?28 the Marker, used twice, so the list bound below must hold 28 values in this order.
    // ACTIVE, SPECIAL_NEEDS and UPDATE_STU are not named and get the table's defaults.
    const QString student = QStringLiteral(
        "INSERT INTO STUDENT (STUID, LASTNAME, FIRSTNAME, MIDDLENAME, GRADE, SCHOOL, ADDR1, ADDR2, CITY, "
        "STATE, ZIP, "
        "PHONE, PARENT, EMERGCONTACT, EMERGPHONE, BIRTHDATE, EMAIL, ETHNICITY, GENDER, USER1, USER2, USER3, "
        "USER4, "
        "USER5, USERDT1, USERDT2, ELIGIBILITY, STATUSCHGDT, CREATEDDT, CHANGEDDT, CREATEDBY, CHANGEDBY, "
        "PUPILSYNC_STATUS) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'ELIGIBLE',?27,?27,?27,?28,?28,'N')");
    const QString address = QStringLiteral(
        "INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ADDR2, CITY, STATE, ZIP, CREATEDBY, "
        "CHANGEDBY, CREATEDDT, CHANGEDDT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSet<QString> created;  // upper-cased numbers made by this run
    // The boxes of the rows left out, in their order; a number's "No Address" is dropped again when a
    // later row of it has an address. Found by number, so that many rows without one stay quick.
    std::vector<std::optional<UpdateNotice>> held;
    QHash<QString, size_t> heldNumbers;
    // Stepped through, not collected: a district's download may bring hundreds of thousands of new
    // students. A student made here is no longer new to the rows still to come.
    m_db.forEach(
        db::Sql(QStringLiteral("SELECT c.* FROM Conv_UpdStus c WHERE c.STUID = '' OR NOT EXISTS "
                               "(SELECT 1 FROM STUDENT s WHERE s.STUID = c.STUID) ORDER BY c.rowid")),
        [&](const db::Row& r) {
            const QString stuid = r.text("STUID").trimmed();
            // Within a download, numbers are matched trimmed and in upper case: "ab1" and "AB1"
            // are one student, whatever collation the SQL comparison uses.
            const QString key = stuid.toUpper();
            if (!stuid.isEmpty() && created.contains(key)) {
                return;  // one student a number, from the first row that has an address
            }
            // The address is asked for first, so a row with neither address nor number is reported
            // as "No Address". Such rows get a notice each, whereas a number gets one however many
            // of its rows lack an address.
            if (r.text("ADDR1").trimmed().isEmpty()) {
                if (stuid.isEmpty() || !heldNumbers.contains(key)) {
                    if (!stuid.isEmpty()) {
                        heldNumbers.insert(key, held.size());
                    }
                    held.push_back(UpdateNotice{
                        QStringLiteral("No Address"),
                        QStringLiteral("NEW STUDENT, %1 NOT IMPORTED.  NO ADDRESS.").arg(stuid)});
                }
                return;
            }
            if (stuid.isEmpty()) {
                held.push_back(UpdateNotice{QStringLiteral("No Student ID"),
                                            QStringLiteral("NEW STUDENT,  NOT IMPORTED.  NO STUDENT ID.")});
                return;
            }
            QVariantList values = {stuid,
                                   noNull(r, "LASTNAME"),
                                   noNull(r, "FIRSTNAME"),
                                   noNullTrimmed(r, "MIDDLENAME"),
                                   r.value("GRADE"),
                                   r.value("SCHOOL"),
                                   r.value("ADDR1"),
                                   noNullTrimmed(r, "ADDR2"),
                                   noNullTrimmed(r, "CITY"),
                                   noNullTrimmed(r, "STATE"),
                                   r.value("ZIP"),
                                   r.value("PHONE"),
                                   r.value("PARENT"),
                                   r.value("EMERGCONTACT"),
                                   r.value("EMERGPHONE"),
                                   r.value("BIRTHDATE"),
                                   r.value("EMAIL"),
                                   r.value("ETHNICITY"),
                                   r.value("GENDER")};
            for (const char* c : {"USER1", "USER2", "USER3", "USER4", "USER5", "USERDT1", "USERDT2"}) {
                values << r.value(QString::fromLatin1(c));
            }
            values << m_now << Marker;
            m_db.execute(db::Sql(student, values));
            // Read before the address rows go in, since their inserts replace the value. As
            // INT_STUID it ties both addresses to the student.
            const qint64 id = m_db.lastInsertId();
            m_db.execute(db::Sql(address, {id, 1, "DOWNLOAD", r.value("ADDR1"), noNullTrimmed(r, "ADDR2"),
                                           noNullTrimmed(r, "CITY"), noNullTrimmed(r, "STATE"),
                                           r.value("ZIP"), Marker, Marker, m_now, m_now}));
            // Address 2 is the number tripInsert falls back on. Both rows start with the same
            // first line, so the IfUnchanged rule lets the next download change it.
            m_db.execute(db::Sql(
                address, {id, 2, "ELIGIBLE", r.value("ADDR1"), noNullTrimmed(r, "ADDR2"), r.value("CITY"),
                          r.value("STATE"), r.value("ZIP"), Marker, Marker, m_now, m_now}));
            created.insert(key);
            ++outcome.created;
            // An earlier row of this number had no address and left a notice that no longer holds.
            // The entry is emptied, not erased, because heldNumbers stores places in the vector:
            // for "A1" without an address and then "a1" with one, held[0] becomes empty and the
            // later places stay right.
            if (const auto at = heldNumbers.find(key); at != heldNumbers.end()) {
                held[*at].reset();
                heldNumbers.erase(at);
            }
        });
    for (auto& h : held) {
        if (h) {
            outcome.notices.push_back(std::move(*h));
        }
    }
    say(QStringLiteral("New students have been added to your routing datbase."));
}

// Only the number decides: upd_download holds it even when its row has no address or name, so such
// a student is not missing. The students stamped here got nothing from updateFields, so no ACTIVE
// flag of the download is overwritten.
void Run::setMissingInactive() {
    say(QStringLiteral("Setting missing students to inactive..."));
    if (m_db.scalar(db::Sql(QStringLiteral("SELECT 1 FROM STUDENT LIMIT 1"))).isNull()) {
        return;  // no student at all: nothing more is said
    }
    // Students already inactive are stamped again, as they always were.
    exec(QStringLiteral("UPDATE STUDENT SET ACTIVE = 0, STATUSCHGDT = ?1, CHANGEDDT = ?1, CHANGEDBY = ?2 "
                        "WHERE UPDATE_STU = 1 AND NOT EXISTS (SELECT 1 FROM upd_download d WHERE d.STUID = "
                        "STUDENT.STUID)") +
             protect(),
         {m_now, Marker});
    say(QStringLiteral("Students not in download have been set to inactive."));
}

// Must follow the steps that set ACTIVE, and takes students who were inactive before this run as
// well. The trip rows stay and lose only their INT_STOPID. The protection goes inside the
// brackets, where STUDENT is in reach.
void Run::removeStops() {
    say(QStringLiteral("Removing stops from inactive students..."));
    const int n = exec(QStringLiteral("UPDATE STU_ADDR_RIDEKIND SET INT_STOPID = NULL WHERE INT_STUID IN "
                                      "(SELECT INT_STUID FROM STUDENT WHERE ACTIVE = 0 AND UPDATE_STU = 1") +
                       protect() + QStringLiteral(")"));
    say(QStringLiteral("Stops have been removed from inactive students.%1 rows were updated.").arg(n));
}

// Runs before the trip steps, so that no trips are built for students who are about to go.
void Run::deleteInactive() {
    say(QStringLiteral("Removing inactive students and related records..."));
    say(deletedStudentsText(deleteInactiveStudents(m_db, m_options.protectSpecialNeeds)));
}

// Both trip steps build their INSERT here. The source is a table with its ON clause, aliased t and
// holding a RIDEKIND; the condition may contain ? marks for the caller to fill. A student needs a
// mark and a grade listed in GRADE, or the join gives no trip. Of ELIGIBLE addresses 3 and 5 the
// trip takes 3. OR IGNORE passes over a row that would break a unique key, and the count leaves it
// out.
QString Run::tripInsert(const QString& source, const QString& condition) {
    // The trip lies on the student's ELIGIBLE address (2 for the students the update made).
    return QStringLiteral(
               "INSERT OR IGNORE INTO STU_ADDR_RIDEKIND (INT_STUID, ADDRESSID, RIDEKIND) "
               "SELECT s.INT_STUID, COALESCE((SELECT MIN(a.ADDRESSID) FROM STU_ADDR a WHERE a.INT_STUID = "
               "s.INT_STUID "
               "AND a.PLACEKIND = 'ELIGIBLE'), 2), t.RIDEKIND FROM STUDENT s JOIN GRADE g ON g.GRADE = "
               "s.GRADE "
               "JOIN %1 WHERE s.PUPILSYNC_STATUS <> '' AND %2")
        .arg(source, condition);
}

// The old trips of the marked students go first, and new ones are built from the defaults. The
// INSERT fills only student, address and ride kind, so a stop set on an old trip is not carried
// over. Unmarked students keep their trips.
void Run::rebuildTransitTrips() {
    say(QStringLiteral("Update student trips when pertinent information changed..."));
    exec(
        QStringLiteral("DELETE FROM STU_ADDR_RIDEKIND WHERE INT_STUID IN "
                       "(SELECT INT_STUID FROM STUDENT WHERE PUPILSYNC_STATUS <> '' AND SPECIAL_NEEDS = 0)"));
    // The download's pairs and the marked students' own: a student whose pair the download does not
    // bring (with "School*" unticked, say) gets its trips back too.
    const db::Rows pairs = m_db.rows(db::Sql(
        QStringLiteral("SELECT c.SCHOOL AS SCHOOL, g.AGETIER AS AGETIER FROM Conv_UpdStus c JOIN GRADE g ON "
                       "g.GRADE = c.GRADE "
                       "UNION SELECT s.SCHOOL, g.AGETIER FROM STUDENT s JOIN GRADE g ON g.GRADE = s.GRADE "
                       "WHERE s.PUPILSYNC_STATUS <> '' AND s.SPECIAL_NEEDS = 0 ORDER BY 1, 2")));
    if (!pairs.empty()) {
        // Without any types set by school, one INSERT serves all pairs together. Otherwise each
        // pair is settled by itself, because one school may have its own types and the next none;
        // UNION has left each pair once, so none is reported twice.
        if (m_db.scalar(db::Sql(QStringLiteral("SELECT 1 FROM SCHOOL_AGETIER_RIDEKIND LIMIT 1"))).isNull()) {
            const int n = exec(tripInsert(
                QStringLiteral("AGETIER_RIDEKIND t ON t.AGETIER = g.AGETIER AND t.\"DEFAULT\" = 1"),
                QStringLiteral("s.SPECIAL_NEEDS = 0")));
            say(QStringLiteral("Trips were added for transit students.  There were %1 records were added.")
                    .arg(n));
        } else {
            for (const db::Row& pair : pairs) {
                const QString school = pair.text("SCHOOL");
                const QString group = pair.text("AGETIER");
                // Asks for any row of the pair, not for a DEFAULT one. A pair with rows of its
                // own, none of them with DEFAULT = 1, therefore gets no trips, and
                // AGETIER_RIDEKIND is not used in their place.
                const bool ownTypes =
                    !m_db.scalar(db::Sql(QStringLiteral("SELECT 1 FROM SCHOOL_AGETIER_RIDEKIND WHERE "
                                                        "SCHOOL = ? AND AGETIER = ? LIMIT 1"),
                                         {school, group}))
                         .isNull();
                const QString source =
                    ownTypes
                        ? QStringLiteral(
                              "SCHOOL_AGETIER_RIDEKIND t ON t.SCHOOL = s.SCHOOL AND t.AGETIER = g.AGETIER "
                              "AND t.\"DEFAULT\" = 1")
                        : QStringLiteral("AGETIER_RIDEKIND t ON t.AGETIER = g.AGETIER AND t.\"DEFAULT\" = 1");
                // The ? marks stand in the condition and neither source has one, so school and
                // group are bound in this order whichever source was chosen.
                const int n = m_db.execute(db::Sql(
                    tripInsert(source,
                               QStringLiteral("s.SPECIAL_NEEDS = 0 AND s.SCHOOL = ? AND g.AGETIER = ?")),
                    {school, group}));
                say(QStringLiteral("Trips were added for transit students, in %1 and %2.  There were %3 "
                                   "records were added.")
                        .arg(school, group)
                        .arg(n));
            }
        }
    }
    say(QStringLiteral("ALL Trips were added for transit students."));
}

// Takes the marked students that rebuildTransitTrips leaves out, so neither step touches the
// other's trips. The types come from SPECNEEDS_DEFAULT in AGETIER_RIDEKIND whatever the school,
// which is why one INSERT is enough.
void Run::rebuildSpecialNeedsTrips() {
    say(QStringLiteral("Update special needs students' trips when pertinent information changed..."));
    exec(
        QStringLiteral("DELETE FROM STU_ADDR_RIDEKIND WHERE INT_STUID IN "
                       "(SELECT INT_STUID FROM STUDENT WHERE PUPILSYNC_STATUS <> '' AND SPECIAL_NEEDS = 1)"));
    const int n = exec(
        tripInsert(QStringLiteral("AGETIER_RIDEKIND t ON t.AGETIER = g.AGETIER AND t.SPECNEEDS_DEFAULT = 1"),
                   QStringLiteral("s.SPECIAL_NEEDS = 1")));
    say(QStringLiteral("Trips were added for special needs students students, %1 records were added.")
            .arg(n));
}

}  // namespace

// Gives the questions for the chosen options: the general warning first, then at most one more, as
// the two tests below need opposite settings of fields.active.
std::vector<Confirmation> updateConfirmations(const UpdateOptions& o) {
    std::vector<Confirmation> asked = {
        {QStringLiteral("Warning - Student information is about to be changed, would you like to continue?"),
         QStringLiteral(
             "You are about to update your student information and reset the changed and/or new flags.  "
             "Please make sure you have backed up your Q.O.R. database before continuing.  Are you sure "
             "you would like to continue?"),
         true}};
    // With fields.active on, the download's flags overwrite the zeros of setAllInactive. The
    // question is put only when they are not taken and the students would stay inactive.
    if (o.inactive == InactiveRule::SetAllInactive && !o.fields.active) {
        asked.push_back(
            {QStringLiteral("Warning - All Students will be marked as INACTIVE"),
             QStringLiteral("Do you really want to mark all of your students in the routing database to "
                            "Inactive"),
             false});
    }
    // Here the download's flag is the only source: a student missing from the download keeps the
    // ACTIVE value it had, since no other rule sets it.
    if (o.fields.active && o.inactive == InactiveRule::None) {
        asked.push_back(
            {QStringLiteral("How should system identify INACTIVE students?"),
             QStringLiteral(
                 "Does your student update file have students flagged as either inactive or active?  If "
                 "not, tell the system how you would like to identify inactive students before continuing. "
                 "Click 'No' to this message to stop processing and select one of the options in the "
                 "'Manage Inactive Students' section.  Then rerun the student update."),
             false});
    }
    return asked;
}

UpdateOutcome runStudentUpdate(db::Connection& routing, const QString& pupilsyncDb,
                               const UpdateOptions& options, const QDateTime& now, const StatusSink& status) {
    Run run(routing, options, now, status);
    const StatusSink say = [&run](const QString& text) { run.say(text); };
    // Attached before the transaction, which SQLite requires, and detached after it.
    AttachedUpdateInput input(routing, pupilsyncDb, say);
    {
        // A step that throws skips the commit, so the changes of all steps fall together, a
        // refusal by requireFields included. The inner block ends this object before input is
        // destroyed.
        db::Transaction transaction(routing);
        fillConversionTable(routing, say);
        run.requireFields();
        run.backup();
        run.resetMarks();
        if (options.inactive == InactiveRule::SetAllInactive) {
            run.setAllInactive();
        }
        mapSchoolCodes(routing, input);
        run.prepareDownload();
        run.countKeptFromEmpty();
        run.updateFields();
        if (options.updateAddress) {
            run.updateAddresses();
        }
        run.markCriticalChanges();
        if (options.addNewStudents) {
            run.addNewStudents();
        }
        if (options.inactive == InactiveRule::SetMissingInactive) {
            run.setMissingInactive();
        }
        if (options.removeStops) {
            run.removeStops();
        }
        if (options.deleteInactive) {
            run.deleteInactive();
        }
        // Each of the two tests excludes only the other kind, so a value that is neither
        // SpecialNeeds nor Transit runs both steps.
        if (options.trips != TripRebuild::SpecialNeeds) {
            run.rebuildTransitTrips();
        }
        if (options.trips != TripRebuild::Transit) {
            run.rebuildSpecialNeedsTrips();
        }
        // Temporary tables belong to the connection and would stay as long as it is open. IF
        // EXISTS matters for upd_address, which is made only when addresses are updated.
        routing.execute(db::Sql(QStringLiteral("DROP TABLE IF EXISTS temp.upd_download")));
        routing.execute(db::Sql(QStringLiteral("DROP TABLE IF EXISTS temp.upd_address")));
        transaction.commit();
    }
    // Said after the commit, like the closing line, so both are heard only when the update stands.
    if (run.outcome.keptFromEmpty > 0) {
        run.say(keptText(run.outcome.keptFromEmpty));
    }
    run.say(QStringLiteral("Student Update is complete."));
    return std::move(run.outcome);
}

// Returns the number of students deleted, without their related rows. Students with UPDATE_STU off
// stay even when inactive.
int deleteInactiveStudents(db::Connection& routing, bool protectSpecialNeeds) {
    const QString concerned =
        QStringLiteral("SELECT INT_STUID FROM STUDENT WHERE ACTIVE = 0 AND UPDATE_STU = 1") +
        (protectSpecialNeeds ? QStringLiteral(" AND SPECIAL_NEEDS = 0") : QString());
    db::Transaction transaction(routing);
    // The related tables come first and STUDENT last: the subquery finds its students in STUDENT,
    // so once they are gone it would find nobody and leave their rows behind.
    for (const char* table : {"STU_CONTACTS", "STU_CAREFLAG", "STU_ADDR_RIDEKIND", "STU_ADDR"}) {
        routing.execute(db::Sql(QStringLiteral("DELETE FROM %1 WHERE INT_STUID IN (%2)")
                                    .arg(QString::fromLatin1(table), concerned)));
    }
    const int n = routing.execute(
        db::Sql(QStringLiteral("DELETE FROM STUDENT WHERE INT_STUID IN (%1)").arg(concerned)));
    transaction.commit();
    return n;
}

QString keptText(int students) {
    return QStringLiteral("%1 %2 their name, address, school or grade, which the download left empty.")
        .arg(students)
        .arg(students == 1 ? QStringLiteral("student kept") : QStringLiteral("students kept"));
}

QString deletedStudentsText(int count) {
    return QStringLiteral(
               "%1 inactive students and their related records were deleted from your routing database.")
        .arg(count);
}

}  // namespace zv::studentimport
