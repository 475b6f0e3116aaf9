/*
 * Writes the demo students out as a changed export, once with fixed widths and once with commas,
 * and a settings file for each. The Fields table drives it all: it gives the order of the values,
 * the widths, and the rows that the settings fill, so the data and the settings agree.
 * writeDemoExport reads the routing database without changing it, applies the moves, arrivals and
 * departures in memory by row position, and writes the files at the end.
 */
#include "installation/demo/demo_export.h"

#include <QDir>

#include "installation/installer.h"
#include "platform/db/database.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "platform/system/windows_1252.h"
#include "studentimport/converter/convert_settings.h"

namespace zv::install {

namespace {

using studentimport::ConvertSettings;

// The export's fields, in order, with their widths in the fixed-width file and the row of the
// standard layout each fills.
struct ExportField {
    const char* column;
    int width;
    int layoutRow;
};
// The order is fixed by more than the file: writeDemoExport changes values by position, with 0 the
// number, 2 the first name, 4 the address and 7 the ZIP. Layout rows count from 1, and those not
// named here, such as 6 and 11, stay unfilled.
constexpr ExportField Fields[] = {
    {"STUID", 10, 1},     {"LASTNAME", 25, 2}, {"FIRSTNAME", 15, 3},     {"MIDDLENAME", 15, 4},
    {"ADDR1", 40, 5},     {"CITY", 20, 7},     {"STATE", 2, 8},          {"ZIP", 10, 9},
    {"PHONE", 14, 10},    {"SCHOOL", 10, 12},  {"GRADE", 3, 13},         {"GENDER", 1, 17},
    {"BIRTHDATE", 8, 18}, {"PARENT", 30, 19},  {"EMERGCONTACT", 30, 20}, {"EMERGPHONE", 14, 21},
};

// Cuts to the width before converting, which works because Windows-1252 has one byte for a
// character.
QByteArray fixedValue(const QString& value, int width) {
    return ConvertSettings::padded(sys::toWindows1252(value.left(width)), width);
}

ConvertSettings settingsFor(bool fixed, const QString& source, const QString& dest) {
    ConvertSettings s;
    s.setSourcePath(source);
    s.setDestPath(dest);
    s.fixedWidth = fixed ? -1 : 0;
    s.delimChoice = 0;
    // The rows the export does not fill keep the window's defaults: from 1 to the row's size.
    for (int row = 0; row < studentimport::LayoutRowCount; ++row) {
        s.start[row] = 1;
        s.stop[row] = static_cast<qint16>(studentimport::standardLayout()[row].size);
    }
    // `sourceSize` goes by the field's place in the export, the other arrays by layout row. SCHOOL
    // is field index 9 and layout row 12, so sourceSize[9] is 10 and position[11] is 10; stop[11]
    // is 10 in the fixed file and 1 in the delimited one.
    int field = 0;
    for (const ExportField& f : Fields) {
        const int row = f.layoutRow - 1;
        s.sourceSize[field] = static_cast<qint16>(f.width);
        s.position[row] = static_cast<qint16>(field + 1);
        s.start[row] = 1;
        s.stop[row] = static_cast<qint16>(fixed ? f.width : 1);
        ++field;
    }
    return s;
}

}  // namespace

DemoExport writeDemoExport(const Layout& layout) {
    DemoExport e;
    e.folder = layout.root() + QStringLiteral("/district-export/");
    QDir().mkpath(e.folder);
    e.fixedFile = e.folder + QStringLiteral("students.txt");
    e.delimitedFile = e.folder + QStringLiteral("students.csv");
    e.fixedSettings = e.folder + QStringLiteral("students-fixed.con");
    e.delimitedSettings = e.folder + QStringLiteral("students-csv.con");
    e.fixedStandard = e.folder + QStringLiteral("standard-fixed.txt");
    e.delimitedStandard = e.folder + QStringLiteral("standard-csv.txt");

    auto routing = db::Connection::open(layout.database(DatabaseFile::Routing), db::OpenMode::ReadOnly);
    // The changes below pick students by row position, so the fixed order makes the same students
    // move or leave each time.
    const db::Rows students = routing->rows(db::Sql(
        QStringLiteral("SELECT STUID, LASTNAME, FIRSTNAME, MIDDLENAME, ADDR1, CITY, STATE, ZIP, PHONE, "
                       "SCHOOL, GRADE, GENDER, "
                       "BIRTHDATE, PARENT, EMERGCONTACT, EMERGPHONE FROM STUDENT ORDER BY INT_STUID")));
    QByteArray fixed;
    QByteArray delimited;
    // Adds one student to both files; `values` must follow the order of Fields, as widths are
    // looked up by index.
    auto write = [&](const QStringList& values) {
        QStringList csv;
        for (int i = 0; i < values.size(); ++i) {
            QString v = values[i];
            if (QLatin1String(Fields[i].column) == QLatin1String("BIRTHDATE")) {
                // The student system sends its dates as MMDDYYYY in the fixed file, m/d/yyyy in the other.
                const auto date = text::parseDate(v);
                // A date that cannot be read becomes a blank field in both files, so the later
                // columns keep their places.
                fixed += fixedValue(date ? date->toString(QStringLiteral("MMddyyyy")) : QString(),
                                    Fields[i].width);
                csv << (date ? text::dateText(*date) : QString());
                continue;
            }
            fixed += fixedValue(v, Fields[i].width);
            // The values are joined without quotes, so a comma inside one would shift the fields
            // after it. replace changes `v` itself, which is why the fixed file takes its value
            // first and keeps the comma.
            csv << v.replace(QLatin1Char(','), QLatin1Char(' '));
        }
        fixed += "\r\n";
        delimited += sys::toWindows1252(csv.join(QLatin1Char(','))) + "\r\n";
        ++e.students;
    };
    const int count = static_cast<int>(students.size());
    for (int i = 0; i < count; ++i) {
        const db::Row& r = students[i];
        QStringList values;
        for (const ExportField& f : Fields) {
            values << r.text(QString::fromLatin1(f.column));
        }
        // Comes before the test for leavers, so row 100 still yields a new student although its
        // own is left out. A student numbered 123 gives 9123; the last name and the other values
        // not replaced here are copied. The modulo wraps the neighbour round at the end of the
        // table.
        if ((i + 1) % 50 == 0) {
            // A new student for each fifty, living where a neighbour lives.
            QStringList added = values;
            const db::Row& neighbour = students[(i + 7) % count];
            added[0] = QStringLiteral("9%1").arg(r.text("STUID"));
            added[2] = neighbour.text("FIRSTNAME");
            added[4] = neighbour.text("ADDR1");
            added[7] = neighbour.text("ZIP");
            write(added);
            ++e.added;
        }
        if ((i + 1) % 100 == 0) {
            ++e.gone;  // left the district
            continue;
        }
        // Matches rows 10, 30, 50 and so on, which are never multiples of 100, so no one both
        // moves and leaves. Of 2000 students 100 move, 40 are added and 20 are gone, which makes
        // 2020 lines.
        if ((i + 1) % 20 == 10) {
            const db::Row& newHome = students[(i + count / 2) % count];
            values[4] = newHome.text("ADDR1");
            values[7] = newHome.text("ZIP");
            ++e.moved;
        }
        write(values);
    }
    // Nothing is written until all lines are built, so an exception while reading the students
    // leaves earlier export files as they were.
    sys::writeFileAtomically(e.fixedFile, fixed);
    sys::writeFileAtomically(e.delimitedFile, delimited);
    studentimport::writeSettingsFile(e.fixedSettings, settingsFor(true, e.fixedFile, e.fixedStandard));
    studentimport::writeSettingsFile(e.delimitedSettings,
                                     settingsFor(false, e.delimitedFile, e.delimitedStandard));
    closeToOthers(layout.root());  // the export holds the district's students, as its databases do
    return e;
}

}  // namespace zv::install
