#pragma once
// The layout model: a banded report as data. A layout is read from and written to an .rpx file
// (layout_file.h); the engine turns it and its rows into pages. All lengths are in twips
// (1440 to the inch), measured from the left of the printable width and the top of the section.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zv::report {

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerPoint = 20.0;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

enum class ControlKind { Label, Field, CheckBox, Line, Box, Picture, Subreport };
enum class Align { Left, Center, Right };
enum class SummaryFunc { None, Sum, Count, Average, Min, Max };
// Over which rows a summary runs: the group the section belongs to, the whole report, or the page.
enum class SummaryScope { Group, Report, Page };
// Fields that print the page number or the page count instead of data.
enum class PageField { None, PageNumber, PageCount };

struct Control {
    ControlKind kind = ControlKind::Label;
    QString name;
    QRectF rect;        // twips, within the section
    QString text;       // caption of a label, design text of a field or check box
    QString dataField;  // column of the current row (field, check box, picture)
    QString format;     // output format of a field: "h:mm AM/PM", "m/d/yy", "#,##0.00"
    FontSpec font;
    Align align = Align::Left;
    QColor foreColor = Qt::black;
    QColor backColor;       // invalid: transparent
    double lineWidth = 15;  // twips, lines and boxes
    bool canGrow = false;
    bool canShrink = false;
    bool wordWrap = true;
    bool visible = true;
    bool checked = false;  // a check box without data field
    SummaryFunc summary = SummaryFunc::None;
    SummaryScope scope = SummaryScope::Group;
    bool running = false;  // a summary of the rows so far instead of the whole scope
    PageField pageField = PageField::None;
    // Subreport: a layout file beside this one, a query and the host's columns bound to its "?".
    QString reportFile;
    QString sql;
    QStringList parameters;
    bool operator==(const Control&) const = default;
};

// The controls of a section of another layout file, placed in this section: layouts share a frame
// (district name, title, print date, page n of m) by including it.
struct SectionInclude {
    QString layout;   // file name, beside this layout
    QString section;  // the section's name in that file, "PageFooter"
    double left = 0;  // offset of the included controls
    double top = 0;
    bool operator==(const SectionInclude&) const = default;
};

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter
};
enum class NewPage { None, Before, After, BeforeAfter };

struct Section {
    SectionKind kind = SectionKind::Detail;
    QString name;
    double height = 0;
    bool canGrow = true;
    bool canShrink = false;
    bool keepTogether = false;
    bool visible = true;
    NewPage newPage = NewPage::None;
    QColor backColor;
    std::vector<SectionInclude> includes;
    std::vector<Control> controls;
    bool operator==(const Section&) const = default;
};

struct Group {
    QString field;              // empty: one group around all rows (column heads, totals)
    bool repeatHeader = false;  // the header prints again at the top of each page the group spans
    Section header;
    Section footer;
    bool operator==(const Group&) const = default;
};

struct PageSetup {
    double paperWidth = 12240;  // Letter, portrait
    double paperHeight = 15840;
    bool landscape = false;
    double left = 1440, right = 1440, top = 1440, bottom = 1440;
    double width() const { return landscape ? paperHeight : paperWidth; }
    double height() const { return landscape ? paperWidth : paperHeight; }
    double printWidth() const { return width() - left - right; }
    bool operator==(const PageSetup&) const = default;
};

struct Layout {
    QString name;
    PageSetup page;
    QString dataSource;  // the name under which the caller's data source knows the database
    QString sql;         // default query; the caller or the script may replace it
    QString script;      // JavaScript with the event functions (ReportStart, Detail_Format, ...)
    std::optional<Section> reportHeader;
    std::optional<Section> pageHeader;
    std::vector<Group> groups;  // outermost first
    Section detail;
    std::optional<Section> pageFooter;
    std::optional<Section> reportFooter;
    bool operator==(const Layout&) const = default;

    // Every section in print order: report header, page header, group headers, detail, group
    // footers (innermost first), page footer, report footer.
    std::vector<Section*> sections();
    std::vector<const Section*> sections() const;
    Control* findControl(const QString& name);
    const Control* findControl(const QString& name) const;
};

// The default name of a section of the given kind ("Detail", "GroupHeader1", "PageFooter").
QString defaultSectionName(SectionKind kind, int groupNumber = 0);

}  // namespace zv::report
