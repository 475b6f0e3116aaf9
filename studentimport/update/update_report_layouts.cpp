/*
 * Turns a table of report descriptions into the XML text that the report engine parses. A lookup
 * by layout name finds the description, and the builder walks its blocks, lines and cells once,
 * writing column heads into the page header and the matching values into the detail section at the
 * same horizontal places. The vertical position runs on through the header, so the optional header
 * parts have to be placed before the cells. Values are bound to query columns by name and a few
 * unbound fields are filled by the caller, so the names here are a contract with the code that
 * runs the reports.
 */
#include "studentimport/update/update_report_layouts.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace zv::studentimport {

namespace {

// A Marked cell reads two query columns, CHG_<field> for the marker and OLD_<field> for the value,
// so the query must supply both; the other kinds read the column just as it is named.
enum class Kind { Text, Check, Marked };  // Marked: a change marker CHG_<column> before the value

// Filled by position, so a format can only be given after a kind; that is why the date columns of
// the plain blocks spell out Kind::Text.
struct Cell {
    const char* head;
    // Given without a prefix for Marked cells, which add their own. OLD_STUNAME has no marker and
    // is therefore written out in full as a Text cell.
    const char* field;
    // Width of the value alone; on the page a marked cell takes MarkerWidth more.
    int width;
    Kind kind = Kind::Text;
    const char* format = nullptr;
};
using Line = std::vector<Cell>;
// Blocks of a layout start at the same height and stand side by side, so the left edge of the
// second must lie beyond the widest line of the first. In ActiveReport2 that line ends at 1300 +
// 60 + 3000 = 4360, before 5500.
struct Block {
    int left;
    std::vector<Line> lines;
};

// The entries of specs() fill this by position, so a member inserted in the middle has to be
// inserted in each entry too. An entry with oldCaption needs two blocks.
struct LayoutSpec {
    const char* name;
    const char* title;
    bool landscape;
    // When false the layout has no txtDate control at all, and the caller has to allow for that.
    bool printDate;
    const char* newCaption;  // "New Info" over the left block, or nullptr
    const char* oldCaption;  // "Old Info" over the right block, and the legend, or nullptr
    const char* subtitle;    // a fixed subtitle, or nullptr
    bool subtitleField;      // the field SubTitle, set by the report
    std::vector<Block> blocks;
};

// The marker's box is 200 wide, which leaves a gap of 40 before the value.
constexpr int MarkerWidth = 240;
// Both the height of a control and the step from one line to the next, so lines follow each other
// without overlapping.
constexpr int LineHeight = 250;
constexpr const char* Date = "m/d/yyyy";

// Built on the first call and kept until the program ends, which lets find() hand out pointers
// into it. Nothing checks that a line fits the page, so add up the widths when changing one: the
// first line of ActiveReport4 takes 10400 plus four gaps of 60, which is 10640 of the 10800
// available.
const std::vector<LayoutSpec>& specs() {
    static const std::vector<LayoutSpec> all = {
        {"ActiveReport1",
         "Updated Student List",
         true,
         true,
         "New Info",
         "Old Info",
         nullptr,
         false,
         {{0,
           {{{"Student ID", "STUID", 1300}, {"Name", "STUNAME", 3300}},
            {{"Address", "ADDR1", 3300}, {"Zip", "ZIP", 1100}},
            {{"School", "SCHOOL", 1100},
             {"Grade", "GRADE", 700},
             {"Birth Date", "BIRTHDATE", 1200, Kind::Text, Date},
             {"Phone", "PHONE", 1500}},
            {{"Parent", "PARENT", 2200},
             {"Emergency Contact", "EMERGCONTACT", 2200},
             {"Emerg Phone", "EMERGPHONE", 1500}}}},
          {7300,
           {{{"Name", "OLD_STUNAME", 3300}},
            {{"Address", "ADDR1", 3300, Kind::Marked}, {"Zip", "ZIP", 1100, Kind::Marked}},
            {{"School", "SCHOOL", 1100, Kind::Marked},
             {"Grade", "GRADE", 700, Kind::Marked},
             {"Birth Date", "BIRTHDATE", 1200, Kind::Marked, Date},
             {"Phone", "PHONE", 1500, Kind::Marked}},
            {{"Parent", "PARENT", 2000, Kind::Marked},
             {"Emergency Contact", "EMERGCONTACT", 2000, Kind::Marked},
             {"Emerg Phone", "EMERGPHONE", 1500, Kind::Marked}}}}}},
        {"ActiveReport2",
         "Updated Students - Critical Info",
         false,
         false,
         "New Info",
         "Old Info",
         nullptr,
         false,
         {{0,
           {{{"Student ID", "STUID", 1300}, {"Name", "STUNAME", 3000}},
            {{"Address", "ADDR1", 3000}, {"Zip", "ZIP", 1000}},
            {{"School", "SCHOOL", 1100}, {"Grade", "GRADE", 700}}}},
          {5500,
           {{{"Name", "OLD_STUNAME", 3000}},
            {{"Address", "ADDR1", 3000, Kind::Marked}, {"Zip", "ZIP", 1000, Kind::Marked}},
            {{"School", "SCHOOL", 1100, Kind::Marked}, {"Grade", "GRADE", 700, Kind::Marked}}}}}},
        {"ActiveReport3",
         "Updated Students - Contact Info",
         true,
         true,
         nullptr,
         "Old Info",
         nullptr,
         false,
         {{0,
           {{{"Student ID", "STUID", 1300}, {"Name", "STUNAME", 3300}},
            {{"Address", "ADDR1", 3300}, {"Phone", "PHONE", 1500}},
            {{"Parent", "PARENT", 2200},
             {"Emergency Contact", "EMERGCONTACT", 2200},
             {"Emerg Phone", "EMERGPHONE", 1500}}}},
          {7300,
           {{{"Name", "OLD_STUNAME", 3300}},
            {{"Address", "ADDR1", 3300, Kind::Marked}, {"Phone", "PHONE", 1500, Kind::Marked}},
            {{"Parent", "PARENT", 2000, Kind::Marked},
             {"Emergency Contact", "EMERGCONTACT", 2000, Kind::Marked},
             {"Emerg Phone", "EMERGPHONE", 1500, Kind::Marked}}}}}},
        {"ActiveReport4",
         "New Student List",
         false,
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         {{0,
           {{{"Student ID", "STUID", 1300},
             {"Name", "STUNAME", 3000},
             {"Address", "ADDR1", 3600},
             {"Zip", "ZIP", 1100},
             {"School", "SCHOOL", 1400}},
            {{"Birth Date", "BIRTHDATE", 1300, Kind::Text, Date},
             {"Phone", "PHONE", 1500},
             {"EMail", "EMAIL", 3300},
             {"Eligibilty", "ELIGIBILITY", 1800},
             {"Grade", "GRADE", 800}}}}}},
        {"ActiveReport5",
         "Missing Student List",
         false,
         true,
         nullptr,
         nullptr,
         nullptr,
         false,
         {{0,
           {{{"Student ID", "STUID", 1300},
             {"Name", "STUNAME", 3000},
             {"Address", "ADDR1", 3600},
             {"Zip", "ZIP", 1100},
             {"Active", "ACTIVE", 800, Kind::Text, "Yes/No"}},
            {{"Birth Date", "BIRTHDATE", 1300, Kind::Text, Date},
             {"Phone", "PHONE", 1500},
             {"EMail", "EMAIL", 2700},
             {"Eligibilty", "ELIGIBILITY", 1700},
             {"School", "SCHOOL", 1500},
             {"Grade", "GRADE", 800}}}}}},
        {"ActiveReport6",
         "Address Changed Since Last Download - Proposed",
         true,
         false,
         nullptr,
         nullptr,
         "Eligibility Address is different than Download Address",
         false,
         {{0,
           {{{"Student ID", "STUID", 1300},
             {"Name", "STUNAME", 3300},
             {"Phone", "PHONE", 1500},
             {"SpecNeeds", "SPECIAL_NEEDS", 1100, Kind::Check},
             {"Curb-to-Curb", "HOME_STOP", 1300, Kind::Check},
             {"School", "SCHOOL", 1400},
             {"Grade", "GRADE", 800}},
            {{"Eligibility Address", "ELIGADDR1", 3000},
             {"Zip", "ELIGZIP", 1000},
             {"Download Address", "DWNLDADDR1", 3000},
             {"Zip", "DWNLDZIP", 1000},
             {"New Download Address", "ADDR1", 3000},
             {"New Zip", "ZIP", 1000}}}}}},
        {"ActiveReport7",
         "Address Changed Since Last Download",
         true,
         false,
         nullptr,
         nullptr,
         "Eligibility Address is different than Download Address",
         false,
         {{0,
           {{{"Student ID", "STUID", 1300},
             {"Name", "STUNAME", 3300},
             {"Phone", "PHONE", 1500},
             {"SpecNeeds", "SPECIAL_NEEDS", 1100, Kind::Check},
             {"Curb-to-Curb", "HOME_STOP", 1300, Kind::Check},
             {"School", "SCHOOL", 1400},
             {"Grade", "GRADE", 800}},
            {{"Eligibility Address", "ELIGADDR1", 3200},
             {"City", "ELIGCITY", 1600},
             {"Zip", "ELIGZIP", 1000},
             {"Download Address", "DWNLDADDR1", 3200},
             {"City", "DWNLDCITY", 1600},
             {"Zip", "DWNLDZIP", 1000}}}}}},
        {"ActiveReport8",
         "Duplicate Student List",
         false,
         true,
         nullptr,
         nullptr,
         nullptr,
         true,
         {{0,
           {{{"Student ID", "STUID", 1300},
             {"Last Name", "LASTNAME", 2000},
             {"First Name", "FIRSTNAME", 1800},
             {"Address", "ADDR1", 3100},
             {"School", "SCHOOL", 1300},
             {"SpecNds", "SPECIAL_NEEDS", 900, Kind::Check}},
            {{"Birth Date", "BIRTHDATE", 1300, Kind::Text, Date},
             {"Phone", "PHONE", 1500},
             {"Eligibilty", "ELIGIBILITY", 2000},
             {"Grade", "GRADE", 800},
             {"Active", "ACTIVE", 900, Kind::Check}}}}}},
    };
    return all;
}

// The match is exact, letter case included. Null means an unknown name, which both public
// functions turn into an empty result.
const LayoutSpec* find(const QString& name) {
    for (const LayoutSpec& s : specs()) {
        if (name == QLatin1String(s.name)) {
            return &s;
        }
    }
    return nullptr;
}

// The result goes into a double-quoted attribute, where a bare quote, ampersand or angle bracket
// would break the XML.
QString escaped(const char* text) {
    return QString::fromUtf8(text).toHtmlEscaped();
}

// Collects the controls of one section, one element a line. It escapes nothing: a label's text
// must come in escaped, and an extra must begin with a blank because it is joined straight on to
// the attribute before it.
class Xml {
public:
    void add(const QString& line) { m_text += QStringLiteral("    ") + line + QLatin1Char('\n'); }
    void label(const QString& name, int left, int top, int width, const QString& text,
               const QString& extra = {}) {
        // Text and extra go in with a single arg call, so a percent sign and digit inside the text
        // cannot be taken for the place of extra.
        add(QStringLiteral(
                "<label name=\"%1\" left=\"%2\" top=\"%3\" width=\"%4\" height=\"%5\" text=\"%6\"%7/>")
                .arg(name)
                .arg(left)
                .arg(top)
                .arg(width)
                .arg(LineHeight)
                .arg(text, extra));
    }
    // An empty column leaves the binding out; such a field gets its text by control name or
    // through a pageField given in extra.
    void field(const QString& name, int left, int top, int width, const QString& field,
               const QString& extra = {}) {
        add(QStringLiteral("<field name=\"%1\" left=\"%2\" top=\"%3\" width=\"%4\" height=\"%5\"%6%7/>")
                .arg(name)
                .arg(left)
                .arg(top)
                .arg(width)
                .arg(LineHeight)
                .arg(field.isEmpty() ? QString() : QStringLiteral(" field=\"%1\"").arg(field), extra));
    }
    void check(const QString& name, int left, int top, const QString& field, const QString& extra = {}) {
        add(QStringLiteral("<checkbox name=\"%1\" left=\"%2\" top=\"%3\" width=\"200\" height=\"%4\"%5%6/>")
                .arg(name)
                .arg(left)
                .arg(top)
                .arg(LineHeight)
                .arg(field.isEmpty() ? QString() : QStringLiteral(" field=\"%1\"").arg(field), extra));
    }
    void rule(const QString& name, int top, int width) {
        add(QStringLiteral("<line name=\"%1\" left=\"0\" top=\"%2\" width=\"%3\" height=\"0\"/>")
                .arg(name)
                .arg(top)
                .arg(width));
    }
    QString m_text;
};

// The layouts' names of the change markers.
QString markerName(const QString& column) {
    static const QHash<QString, QString> names = {
        {"ADDR1", "chkADDRCHANGED"},           {"ZIP", "chkZipChanged"},
        {"SCHOOL", "chkSchoolChanged"},        {"GRADE", "chkGradeChanged"},
        {"BIRTHDATE", "chkBIRTHDATEChanged"},  {"PHONE", "chkPHONEChanged"},
        {"PARENT", "chkParentChanged"},        {"EMERGCONTACT", "chkEmergContactChanged"},
        {"EMERGPHONE", "chkEMERGPHONEChanged"}};
    // The listed names follow no single pattern, so they cannot be derived from the column. A
    // column that is not listed gets the general form, such as chkEMAILChanged for EMAIL.
    return names.value(column, QStringLiteral("chk%1Changed").arg(column));
}

// Where the value of a cell starts: a marked value stands after its marker.
int valueLeft(const Cell& c, int x) {
    return c.kind == Kind::Marked ? x + MarkerWidth : x;
}

}  // namespace

// Gives the title unescaped, for use outside the XML.
QString layoutTitle(const QString& layoutName) {
    const LayoutSpec* s = find(layoutName);
    return s ? QString::fromUtf8(s->title) : QString();
}

// Header and detail are filled in the same pass over the cells, and the sections are joined last
// because their heights depend on the final top and on the line count.
QByteArray updateReportLayoutXml(const QString& layoutName) {
    const LayoutSpec* s = find(layoutName);
    if (s == nullptr) {
        return {};
    }
    // At 1440 units to the inch, letter paper leaves 11 - 1 = 10 inches or 14400 in landscape, and
    // 8.5 - 1 = 7.5 inches or 10800 in portrait.
    const int width = s->landscape ? 14400 : 10800;  // the printable width inside half-inch margins
    // The blocks stand beside each other, so the longest one sets the height, not their sum.
    int lines = 0;
    for (const Block& b : s->blocks) {
        lines = std::max(lines, static_cast<int>(b.lines.size()));
    }
    Xml header;
    header.field(QStringLiteral("DistName"), 0, 0, width, {},
                 QStringLiteral(" size=\"14\" bold=\"true\" align=\"center\""));
    header.label(QStringLiteral("lblTitle"), 0, 330, width, escaped(s->title),
                 QStringLiteral(" size=\"12\" bold=\"true\" align=\"center\""));
    // From here top is the next free height in the header. Each optional row moves it down by 300,
    // so layouts without them close up: the upper rule is at 640 in ActiveReport4 and at 940 in
    // ActiveReport1, which has captions.
    int top = 640;
    if (s->subtitle != nullptr) {
        header.label(QStringLiteral("lblSubTitle"), 0, top, width, escaped(s->subtitle),
                     QStringLiteral(" align=\"center\""));
        top += 300;
    }
    if (s->subtitleField) {
        header.field(QStringLiteral("SubTitle"), 0, top, width, {},
                     QStringLiteral(" align=\"center\" italic=\"true\""));
        top += 300;
    }
    // Both captions share one row, so top moves once whether one or both are present;
    // ActiveReport3 has only the old one.
    if (s->newCaption != nullptr || s->oldCaption != nullptr) {
        if (s->newCaption != nullptr) {
            header.label(QStringLiteral("lblNewInfo"), s->blocks[0].left, top, 3000, escaped(s->newCaption),
                         QStringLiteral(" bold=\"true\" underline=\"true\""));
        }
        if (s->oldCaption != nullptr) {
            const int left = s->blocks[1].left;
            header.label(QStringLiteral("lblOldInfo"), left, top, 1500, escaped(s->oldCaption),
                         QStringLiteral(" bold=\"true\" underline=\"true\""));
            // An unbound box that is ticked on every page, showing the reader what a set marker
            // looks like.
            header.check(QStringLiteral("chkLegend"), left + 1600, top, {},
                         QStringLiteral(" checked=\"true\""));
            header.label(QStringLiteral("lblLegend"), left + 1850, top, 3600,
                         QStringLiteral(" - Indicates information has changed"),
                         QStringLiteral(" italic=\"true\""));
        }
        top += 300;
    }
    header.rule(QStringLiteral("lineHeadTop"), top, width);
    top += 40;
    Xml detail;
    // Runs on across the blocks to keep control names distinct: in ActiveReport2 the left block
    // uses lbl1 to lbl6 and the right one continues with lblOld7.
    int n = 0;
    for (std::size_t b = 0; b < s->blocks.size(); ++b) {
        const Block& block = s->blocks[b];
        const QString side = b == 0 ? QStringLiteral("") : QStringLiteral("Old");
        for (std::size_t l = 0; l < block.lines.size(); ++l) {
            int x = block.left;
            // Heads and values step alike from different bases. The second line of ActiveReport1
            // has its heads at 980 + 250 = 1230 in the page header and its values at 30 + 250 =
            // 280 in the detail section.
            const int headTop = top + static_cast<int>(l) * LineHeight;
            const int rowTop = 30 + static_cast<int>(l) * LineHeight;
            for (const Cell& c : block.lines[l]) {
                const QString id = QStringLiteral("%1%2").arg(side).arg(++n);
                // The head of a marked cell is shifted as well, so it stands over the value and
                // not over the marker.
                header.label(QStringLiteral("lbl") + id, valueLeft(c, x), headTop, c.width, escaped(c.head),
                             QStringLiteral(" bold=\"true\""));
                const QString column = QString::fromLatin1(c.field);
                switch (c.kind) {
                    case Kind::Check:
                        // Centres the box under its head: a width of 1100 at x = 6280 puts the
                        // 200-wide box at 6280 + 550 - 100 = 6730.
                        detail.check(QStringLiteral("chk") + id, x + c.width / 2 - 100, rowTop, column);
                        break;
                    case Kind::Marked:
                        // Named after the column and not the counter, so a column may be marked
                        // only once in a layout or two controls would share a name.
                        detail.check(markerName(column), x, rowTop, QStringLiteral("CHG_") + column);
                        detail.field(QStringLiteral("txtOLD_") + column, x + MarkerWidth, rowTop, c.width,
                                     QStringLiteral("OLD_") + column,
                                     c.format
                                         ? QStringLiteral(" format=\"%1\"").arg(QString::fromLatin1(c.format))
                                         : QString());
                        break;
                    case Kind::Text:
                        detail.field(QStringLiteral("txt") + id, x, rowTop, c.width, column,
                                     c.format
                                         ? QStringLiteral(" format=\"%1\"").arg(QString::fromLatin1(c.format))
                                         : QString());
                        break;
                }
                // Leaves a gap of 60 after the value. In ActiveReport2 the marked ADDR1 at 5500
                // has its value at 5740, so the next cell starts at 5740 + 3000 + 60 = 8800.
                x = valueLeft(c, x) + c.width + 60;
            }
        }
    }
    // In ActiveReport1 top is 980 here and there are four lines, so the header is 980 + 1000 + 40
    // = 2020 high and its closing rule lies at 2000.
    const int headHeight = top + lines * LineHeight + 40;
    header.rule(QStringLiteral("lineHeadBottom"), headHeight - 20, width);
    // The 30 is the offset used in rowTop, and the 60 makes room for the rule between students: at
    // 1060 of 1090 with four lines.
    const int detailHeight = 30 + lines * LineHeight + 60;
    detail.rule(QStringLiteral("lineDetail"), detailHeight - 30, width);

    Xml footer;
    if (s->printDate) {
        footer.field(QStringLiteral("txtDate"), 0, 40, 4000, {});
    }
    // The page controls are measured back from the right edge, so they suit both orientations; the
    // last one ends exactly at width.
    footer.label(QStringLiteral("lblPage"), width - 2000, 40, 600, QStringLiteral("Page"),
                 QStringLiteral(" align=\"right\""));
    footer.field(QStringLiteral("txtPage"), width - 1340, 40, 500, {},
                 QStringLiteral(" pageField=\"pageNumber\" align=\"center\""));
    footer.label(QStringLiteral("lblOf"), width - 840, 40, 300, QStringLiteral("of"),
                 QStringLiteral(" align=\"center\""));
    footer.field(QStringLiteral("txtPages"), width - 500, 40, 500, {},
                 QStringLiteral(" pageField=\"pageCount\" align=\"center\""));

    // The header text is inserted before the later arg calls, so a percent sign followed by a
    // digit in a title or column head would be taken for a place marker. The SQL here yields no
    // rows; the caller sets its own query or an empty row set.
    const QString xml =
        QStringLiteral(
            "<report version=\"1\" name=\"%1\" dataSource=\"Routing\">\n"
            "  <page paper=\"letter\" orientation=\"%2\" left=\"0.5in\" right=\"0.5in\" top=\"0.5in\" "
            "bottom=\"0.5in\"/>\n"
            "  <sql>SELECT * FROM STUDENT WHERE 0 = 1</sql>\n"
            "  <section kind=\"pageHeader\" name=\"PageHeader\" height=\"%3\">\n%4  </section>\n"
            "  <section kind=\"detail\" name=\"Detail\" height=\"%5\" keepTogether=\"true\">\n%6  "
            "</section>\n"
            "  <section kind=\"pageFooter\" name=\"PageFooter\" height=\"330\">\n%7  </section>\n"
            "</report>\n")
            .arg(QString::fromLatin1(s->name),
                 s->landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
            .arg(headHeight)
            .arg(header.m_text)
            .arg(detailHeight)
            .arg(detail.m_text, footer.m_text);
    return xml.toUtf8();
}

}  // namespace zv::studentimport
