/*
 * Turns report layouts from XML into Layout values and back, and merges the sections that one
 * layout file borrows from another. Reading is a single forward pass: Reader checks each value as
 * it meets it, throws an Error at the first one it cannot accept, and leaves until the end the
 * checks that need the whole page. Writer produces the same vocabulary, leaving out many values
 * that equal Reader's defaults, so the defaults on both sides have to agree. Includes stay as
 * plain references after parsing; withIncludes() replaces them in a copy with the controls they
 * stand for, reading the other files through the same parser.
 */
#include "reportengine/layout_file.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>

#include "platform/system/files.h"
#include "reportengine/report_error.h"

namespace zv::report {

namespace {

// One row pairs the text used in the XML with an enum value held as an int, so a single table type
// serves all the enums and both directions. Changing a text makes files saved with the old one
// unreadable, and a new enum value needs a row before it can be read or written.
struct Names {
    const char* text;
    int value;
};

// Unlike the tables below, these texts are element names: a control is written as <label> or
// <field>, with no kind attribute. readControl() searches this table itself and does not go
// through choice().
constexpr Names kControlKinds[] = {
    {"label", int(ControlKind::Label)},
    {"field", int(ControlKind::Field)},
    {"checkbox", int(ControlKind::CheckBox)},
    {"line", int(ControlKind::Line)},
    {"box", int(ControlKind::Box)},
    {"picture", int(ControlKind::Picture)},
    {"subreport", int(ControlKind::Subreport)},
};
constexpr Names kSectionKinds[] = {
    {"reportHeader", int(SectionKind::ReportHeader)}, {"pageHeader", int(SectionKind::PageHeader)},
    {"groupHeader", int(SectionKind::GroupHeader)},   {"detail", int(SectionKind::Detail)},
    {"groupFooter", int(SectionKind::GroupFooter)},   {"pageFooter", int(SectionKind::PageFooter)},
    {"reportFooter", int(SectionKind::ReportFooter)},
};
constexpr Names kAligns[] = {
    {"left", int(Align::Left)}, {"center", int(Align::Center)}, {"right", int(Align::Right)}};
constexpr Names kSummaries[] = {{"none", int(SummaryFunc::None)},   {"sum", int(SummaryFunc::Sum)},
                                {"count", int(SummaryFunc::Count)}, {"average", int(SummaryFunc::Average)},
                                {"min", int(SummaryFunc::Min)},     {"max", int(SummaryFunc::Max)}};
constexpr Names kScopes[] = {{"group", int(SummaryScope::Group)},
                             {"report", int(SummaryScope::Report)},
                             {"page", int(SummaryScope::Page)}};
constexpr Names kPageFields[] = {{"none", int(PageField::None)},
                                 {"pageNumber", int(PageField::PageNumber)},
                                 {"pageCount", int(PageField::PageCount)}};
constexpr Names kNewPages[] = {{"none", int(NewPage::None)},
                               {"before", int(NewPage::Before)},
                               {"after", int(NewPage::After)},
                               {"beforeAfter", int(NewPage::BeforeAfter)}};

// Looks a value up by linear search, for Writer. A value with no row comes back as the text of the
// first row rather than as an error, so it would be saved as a different value; keep the tables
// complete.
template <size_t N>
const char* nameOf(const Names (&table)[N], int value) {
    for (const auto& entry : table)
        if (entry.value == value)
            return entry.text;
    return table[0].text;
}

// Walks the XML as a stream, with no tree to go back to. Each read method starts on the opening
// tag of its element and must leave the stream at that element's end, because the caller's
// readNextStartElement() loop continues from there. Attributes belong to the current tag only, so
// they are all read before moving on to the children.
class Reader {
public:
    Reader(const QByteArray& xml, QString file) : m_xml(xml), m_file(std::move(file)) {}

    Layout read() {
        Layout layout;
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("it holds no report element"));
        if (m_xml.name() != u"report")
            fail(QStringLiteral("its root element is <%1>, not <report>").arg(m_xml.name().toString()));
        layout.name = attr(u"name");
        layout.dataSource = attr(u"dataSource");
        // Groups are numbered from 1 in file order, and the number goes into the default names of
        // their sections. Sections outside a group are read with 0.
        int groupNumber = 0;
        while (m_xml.readNextStartElement()) {
            // This is a view of the reader's current token, so it is compared before any branch
            // moves the stream forward.
            const auto name = m_xml.name();
            if (name == u"page") {
                readPage(layout.page);
            } else if (name == u"sql") {
                // readElementText() accepts text and CDATA and raises a stream error on a child
                // element, which the check after the loop reports. A second <sql> replaces the
                // first.
                layout.sql = m_xml.readElementText();
            } else if (name == u"script") {
                layout.script = m_xml.readElementText();
            } else if (name == u"section") {
                Section section = readSection(0);
                placeSection(layout, std::move(section));
            } else if (name == u"group") {
                layout.groups.push_back(readGroup(++groupNumber));
            } else {
                unexpected();
            }
        }
        // The loop ends in the same way at </report> and at broken XML, and so do the loops of the
        // nested read methods, which do not test for errors themselves. This test has to come
        // before the one for a detail section, or a file cut off halfway would be reported as
        // having no detail.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (!m_sawDetail)
            fail(QStringLiteral("it has no detail section"));
        requireWithinPage(layout);
        return layout;
    }

private:
    // Since this never returns, the value-reading methods below can end in a call to it without a
    // return statement. The line reported is where the stream stands now, so call it before
    // reading further.
    [[noreturn]] void fail(const QString& why) {
        const QString where = m_file.isEmpty() ? QStringLiteral("The report layout")
                                               : QStringLiteral("The report layout \"%1\"").arg(m_file);
        throw Error(
            ErrLayoutMalformed,
            QStringLiteral("%1 cannot be read: %2 (line %3).").arg(where, why).arg(m_xml.lineNumber()));
    }
    void unexpected() {
        fail(QStringLiteral("the element <%1> is not known here").arg(m_xml.name().toString()));
    }

    // An absent attribute and an empty one both give an empty string here. Code that must tell
    // them apart, as the defaults below do, asks has() first.
    QString attr(QStringView name) const { return m_xml.attributes().value(name.toString()).toString(); }
    bool has(QStringView name) const { return m_xml.attributes().hasAttribute(name.toString()); }

    // A length is finite and no longer than the largest paper; readLayout() then holds it to the page.
    double length(QStringView name, double fallback) {
        // The fallback applies only when the attribute is absent. An empty one, such as width="",
        // reaches parseLength(), yields no value and is refused.
        if (!has(name))
            return fallback;
        const auto value = parseLength(attr(name));
        // parseLength() sets no range of its own and passes on negative numbers, and infinity too,
        // so sign and size are settled here. Zero is allowed.
        if (!value || !std::isfinite(*value) || *value < 0 || *value > MaxSectionTwips)
            fail(
                QStringLiteral("%1=\"%2\" is not a length within the page").arg(name.toString(), attr(name)));
        return *value;
    }
    double number(QStringView name, double fallback, double most) {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double value = attr(name).toDouble(&ok);
        // Zero is refused here, unlike in length(), while the upper limit itself is accepted. The
        // text is a bare number, so a size of "12pt" fails.
        if (!ok || !std::isfinite(value) || value <= 0 || value > most)
            fail(QStringLiteral("%1=\"%2\" is not a number above 0 and up to %3")
                     .arg(name.toString(), attr(name))
                     .arg(most));
        return value;
    }
    bool flag(QStringView name, bool fallback) {
        if (!has(name))
            return fallback;
        const QString value = attr(name);
        if (value == u"true" || value == u"1")
            return true;
        if (value == u"false" || value == u"0")
            return false;
        fail(QStringLiteral("%1=\"%2\" is neither true nor false").arg(name.toString(), value));
    }
    // The enum type comes from the fallback and is not tied to the table, so a table paired with
    // the wrong enum would still compile. Matching is exact, including case: "left" is found,
    // "Left" is an error.
    template <class E, size_t N>
    E choice(QStringView name, const Names (&table)[N], E fallback) {
        if (!has(name))
            return fallback;
        const QString value = attr(name);
        for (const auto& entry : table)
            if (value == QLatin1String(entry.text))
                return E(entry.value);
        fail(QStringLiteral("%1=\"%2\" is not one of its values").arg(name.toString(), value));
    }
    // Callers pass {} as the fallback where no colour is a meaningful state: that is an invalid
    // QColor, which Writer recognises with isValid() and leaves out.
    QColor color(QStringView name, QColor fallback) {
        if (!has(name))
            return fallback;
        QColor value = QColor::fromString(attr(name));
        if (!value.isValid())
            fail(QStringLiteral("%1=\"%2\" is not a colour").arg(name.toString(), attr(name)));
        return value;
    }

    // Values are applied in layers: the defaults already in PageSetup, then the named paper, then
    // explicit width and height. So paper="a4" with height="14000" gives 11906 by 14000 twips.
    // With "letter" or no paper the defaults stay as they are.
    void readPage(PageSetup& page) {
        const QString paper = attr(u"paper");
        if (paper == u"legal") {
            page.paperWidth = 12240;
            page.paperHeight = 20160;
        } else if (paper == u"a4") {
            page.paperWidth = 11906;
            page.paperHeight = 16838;
        } else if (!paper.isEmpty() && paper != u"letter") {
            fail(QStringLiteral("paper=\"%1\" is not letter, legal or a4").arg(paper));
        }
        // The current value is passed as the fallback, so these two lines must follow the choice
        // of paper; placed earlier, they would be overwritten by it.
        page.paperWidth = length(u"width", page.paperWidth);
        page.paperHeight = length(u"height", page.paperHeight);
        const QString orientation = attr(u"orientation");
        if (!orientation.isEmpty() && orientation != u"portrait" && orientation != u"landscape")
            fail(QStringLiteral("orientation=\"%1\" is neither portrait nor landscape").arg(orientation));
        // Orientation is kept as a flag beside the paper size, and paperWidth and paperHeight are
        // not swapped here. Without the attribute the page is portrait, whatever the flag held
        // before.
        page.landscape = orientation == u"landscape";
        page.left = length(u"left", page.left);
        page.right = length(u"right", page.right);
        page.top = length(u"top", page.top);
        page.bottom = length(u"bottom", page.bottom);
        // length() has tested each value only against MaxSectionTwips, so paper has its own limit.
        // This and the margin test use the final values, after the named paper and the overrides
        // have been combined.
        if (page.paperWidth > MaxPaperTwips || page.paperHeight > MaxPaperTwips)
            fail(QStringLiteral("the paper is larger than %1 inches").arg(MaxPaperTwips / TwipsPerInch));
        if (page.printWidth() <= 0 || page.height() - page.top - page.bottom <= 0)
            fail(QStringLiteral("the margins leave no room on the page"));
        // The page has no children that matter, but its end tag must still be consumed. Otherwise
        // the loop in read() would take that tag for the end of the report and stop early.
        m_xml.skipCurrentElement();
    }

    // Returns a group that has both a header and a footer even if the file gives one or neither:
    // the kinds and default names are filled in first, and a section found in the file then
    // replaces its half entirely.
    Group readGroup(int groupNumber) {
        Group group;
        group.field = attr(u"field");
        group.repeatHeader = flag(u"repeatHeader", false);
        group.header.kind = SectionKind::GroupHeader;
        group.header.name = defaultSectionName(SectionKind::GroupHeader, groupNumber);
        group.footer.kind = SectionKind::GroupFooter;
        group.footer.name = defaultSectionName(SectionKind::GroupFooter, groupNumber);
        bool sawHeader = false, sawFooter = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"section")
                unexpected();
            Section section = readSection(groupNumber);
            // The seen flags are needed because the default header and footer are already in
            // place, so their presence says nothing about the file. A second header, a second
            // footer or a section of another kind falls through to the error.
            if (section.kind == SectionKind::GroupHeader && !sawHeader) {
                group.header = std::move(section);
                sawHeader = true;
            } else if (section.kind == SectionKind::GroupFooter && !sawFooter) {
                group.footer = std::move(section);
                sawFooter = true;
            } else {
                fail(QStringLiteral("a group holds one group header and one group footer only"));
            }
        }
        return group;
    }

    // Puts a section from outside any group into its slot by kind, whatever the order in the file.
    // The four optional slots show by themselves whether they are taken.
    void placeSection(Layout& layout, Section section) {
        auto once = [&](std::optional<Section>& slot) {
            if (slot)
                fail(QStringLiteral("the section \"%1\" appears twice").arg(section.name));
            slot = std::move(section);
        };
        switch (section.kind) {
            case SectionKind::ReportHeader:
                return once(layout.reportHeader);
            case SectionKind::PageHeader:
                return once(layout.pageHeader);
            case SectionKind::PageFooter:
                return once(layout.pageFooter);
            case SectionKind::ReportFooter:
                return once(layout.reportFooter);
            case SectionKind::Detail:
                // The detail is a plain member and not an optional, so m_sawDetail records whether
                // the file gave one. read() relies on the same flag to insist on a detail section.
                if (m_sawDetail)
                    fail(QStringLiteral("the detail section appears twice"));
                m_sawDetail = true;
                layout.detail = std::move(section);
                return;
            case SectionKind::GroupHeader:
            case SectionKind::GroupFooter:
                fail(QStringLiteral("group sections belong inside a <group> element"));
        }
    }

    Section readSection(int groupNumber) {
        Section section;
        section.kind = choice(u"kind", kSectionKinds, SectionKind::Detail);
        // The Detail fallback on the line above never reaches the caller: a section without a kind
        // stops here.
        if (!has(u"kind"))
            fail(QStringLiteral("a section has no kind"));
        section.name = has(u"name") ? attr(u"name") : defaultSectionName(section.kind, groupNumber);
        section.height = length(u"height", 0);
        // A section may grow by default while a control may not. Writer repeats these defaults in
        // its flagAttr() calls, so change both together or saved files will read back differently.
        section.canGrow = flag(u"canGrow", true);
        section.canShrink = flag(u"canShrink", false);
        section.keepTogether = flag(u"keepTogether", false);
        section.visible = flag(u"visible", true);
        section.newPage = choice(u"newPage", kNewPages, NewPage::None);
        section.backColor = color(u"backColor", {});
        while (m_xml.readNextStartElement()) {
            // Tested before each child is added, so exactly MaxSectionControls children are
            // accepted and the next one fails. An include counts as one here; the controls it
            // brings are counted in resolveIncludes().
            if (section.controls.size() + section.includes.size() >= MaxSectionControls)
                fail(QStringLiteral("the section \"%1\" holds more than %2 controls")
                         .arg(section.name)
                         .arg(MaxSectionControls));
            // Includes and controls go into separate lists, so how they were interleaved in the
            // file is not kept. Any child that is not an include is taken for a control, and
            // readControl() rejects unknown names.
            if (m_xml.name() == u"include")
                section.includes.push_back(readInclude());
            else
                section.controls.push_back(readControl());
        }
        return section;
    }

    SectionInclude readInclude() {
        SectionInclude include;
        include.layout = attr(u"layout");
        include.section = attr(u"section");
        if (include.layout.trimmed().isEmpty() || include.section.trimmed().isEmpty())
            fail(QStringLiteral("an include names no layout or no section"));
        // Only the form of the name is judged at this point. Whether the file exists and holds the
        // section is found out in resolveIncludes(), so a layout with a missing include still
        // parses.
        if (!isPlainLayoutName(include.layout))
            fail(QStringLiteral("layout=\"%1\" is not the name of a layout file beside this one")
                     .arg(include.layout));
        include.left = length(u"left", 0);
        include.top = length(u"top", 0);
        m_xml.skipCurrentElement();
        return include;
    }

    // The element's name decides the kind, and then the same attributes are read for every kind. A
    // checked value on a label, for example, is accepted and stored.
    Control readControl() {
        Control control;
        bool known = false;
        for (const auto& entry : kControlKinds)
            if (m_xml.name() == QLatin1String(entry.text)) {
                control.kind = ControlKind(entry.value);
                known = true;
            }
        if (!known)
            unexpected();
        control.name = attr(u"name");
        // Missing sides count as 0, and length() refuses negative ones, so a rectangle read from a
        // file never has a negative position or size.
        control.rect =
            QRectF(length(u"left", 0), length(u"top", 0), length(u"width", 0), length(u"height", 0));
        control.text = attr(u"text");
        control.dataField = attr(u"field");
        control.format = attr(u"format");
        control.font.family = has(u"font") ? attr(u"font") : control.font.family;
        control.font.size = number(u"size", control.font.size, MaxFontPoints);
        control.font.bold = flag(u"bold", false);
        control.font.italic = flag(u"italic", false);
        control.font.underline = flag(u"underline", false);
        control.align = choice(u"align", kAligns, Align::Left);
        control.foreColor = color(u"color", Qt::black);
        control.backColor = color(u"backColor", {});
        control.lineWidth = length(u"lineWidth", control.lineWidth);
        control.canGrow = flag(u"canGrow", false);
        control.canShrink = flag(u"canShrink", false);
        control.wordWrap = flag(u"wordWrap", true);
        control.visible = flag(u"visible", true);
        control.checked = flag(u"checked", false);
        control.summary = choice(u"summary", kSummaries, SummaryFunc::None);
        control.scope = choice(u"scope", kScopes, SummaryScope::Group);
        control.running = flag(u"running", false);
        control.pageField = choice(u"pageField", kPageFields, PageField::None);
        control.reportFile = attr(u"layout");
        // The attribute is optional, so blank text passes and only a name that was really given is
        // checked.
        if (!control.reportFile.trimmed().isEmpty() && !isPlainLayoutName(control.reportFile))
            fail(QStringLiteral("layout=\"%1\" is not the name of a layout file beside this one")
                     .arg(control.reportFile));
        const QString parameters = attr(u"parameters");
        // The list is separated by commas, with the spaces around each name removed: "a, b,,c"
        // gives the three entries a, b and c.
        if (!parameters.trimmed().isEmpty())
            for (const QString& p : parameters.split(u',', Qt::SkipEmptyParts))
                control.parameters << p.trimmed();
        while (m_xml.readNextStartElement()) {
            // The only child a control may have is the <sql> of a subreport. For the other kinds
            // the loop still has to run, both to reach the end tag and to reject stray children.
            if (m_xml.name() == u"sql" && control.kind == ControlKind::Subreport)
                control.sql = m_xml.readElementText();
            else
                unexpected();
        }
        return control;
    }

    // Sections are at most a few pages tall, and their controls and includes lie within the paper's width
    // and the section's few pages; the page may be given after the sections, so this comes last.
    void requireWithinPage(const Layout& layout) {
        const PageSetup& page = layout.page;
        // The limit follows this report's own page height, so the same section height can pass on
        // tall paper and fail on short paper.
        const double tallest = MaxSectionPages * page.height();
        const auto where = [](const Section& s, const QString& what) {
            return QStringLiteral("in the section \"%1\", %2").arg(s.name, what);
        };
        for (const Section* section : layout.sections()) {
            if (section->height > tallest)
                failAtEnd(where(*section, QStringLiteral("height=\"%1\" is taller than %2 pages")
                                              .arg(section->height)
                                              .arg(MaxSectionPages)));
            for (const Control& c : section->controls) {
                // The right edge is left plus width, so a control that starts inside the page can
                // still fail: on a page 12240 twips wide, left 10000 with width 3000 ends at
                // 13000. Ending exactly on the edge is allowed.
                if (c.rect.right() > page.width() || c.lineWidth > page.width())
                    failAtEnd(where(*section, QStringLiteral("the control \"%1\" (left, width or lineWidth) "
                                                             "passes the paper's width")
                                                  .arg(c.name)));
                if (c.rect.bottom() > tallest)
                    failAtEnd(where(*section, QStringLiteral("the control \"%1\" (top or height) lies below "
                                                             "%2 pages")
                                                  .arg(c.name)
                                                  .arg(MaxSectionPages)));
            }
            // Only the corner of an include can be checked here, since the size of what it brings
            // is unknown until the other file is read.
            for (const SectionInclude& include : section->includes)
                if (include.left > page.width() || include.top > tallest)
                    failAtEnd(where(*section, QStringLiteral("the include of \"%1\" (left or top) lies "
                                                             "outside the page")
                                                  .arg(include.layout)));
        }
    }
    // Gives no line number, unlike fail(): by now the stream is at the end of the document, and
    // its line would point away from the section at fault.
    [[noreturn]] void failAtEnd(const QString& why) {
        const QString where = m_file.isEmpty() ? QStringLiteral("The report layout")
                                               : QStringLiteral("The report layout \"%1\"").arg(m_file);
        throw Error(ErrLayoutMalformed, QStringLiteral("%1 cannot be read: %2.").arg(where, why));
    }

    QXmlStreamReader m_xml;
    QString m_file;
    bool m_sawDetail = false;
};

// Lengths are saved as whole twips without a unit, the form parseLength() takes with a factor of
// 1. A length entered as 1cm is 566.93 twips and is saved as 567, so fractions do not survive a
// save.
QString lengthText(double twips) {
    return QString::number(qRound(twips));
}

// Emits the elements in a fixed order, whatever order they had in the file that was read.
// Attributes must directly follow the start of their element, before any child or text, because
// QXmlStreamWriter closes the tag as soon as content is written.
class Writer {
public:
    // The writer keeps this pointer and appends to the array as it goes, so the array must outlive
    // the Writer.
    explicit Writer(QByteArray* out) : m_xml(out) {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    void write(const Layout& layout) {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        m_xml.writeAttribute(QStringLiteral("name"), layout.name);
        if (!layout.dataSource.isEmpty())
            m_xml.writeAttribute(QStringLiteral("dataSource"), layout.dataSource);
        const PageSetup& page = layout.page;
        // The paper is saved by its measurements and not by name: a file that said paper="a4"
        // comes back with width="11906" and height="16838", which readPage() understands equally
        // well.
        m_xml.writeEmptyElement(QStringLiteral("page"));
        m_xml.writeAttribute(QStringLiteral("width"), lengthText(page.paperWidth));
        m_xml.writeAttribute(QStringLiteral("height"), lengthText(page.paperHeight));
        m_xml.writeAttribute(QStringLiteral("orientation"),
                             page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        m_xml.writeAttribute(QStringLiteral("left"), lengthText(page.left));
        m_xml.writeAttribute(QStringLiteral("right"), lengthText(page.right));
        m_xml.writeAttribute(QStringLiteral("top"), lengthText(page.top));
        m_xml.writeAttribute(QStringLiteral("bottom"), lengthText(page.bottom));
        if (!layout.sql.isEmpty())
            m_xml.writeTextElement(QStringLiteral("sql"), layout.sql);
        if (!layout.script.isEmpty()) {
            // CDATA keeps characters such as < and & in a script as they are, where ordinary text
            // would turn them into entities. Reader gets the same string from either form.
            m_xml.writeStartElement(QStringLiteral("script"));
            writeCdata(layout.script);
            m_xml.writeEndElement();
        }
        if (layout.reportHeader)
            writeSection(*layout.reportHeader);
        if (layout.pageHeader)
            writeSection(*layout.pageHeader);
        for (const Group& group : layout.groups) {
            m_xml.writeStartElement(QStringLiteral("group"));
            if (!group.field.isEmpty())
                m_xml.writeAttribute(QStringLiteral("field"), group.field);
            if (group.repeatHeader)
                m_xml.writeAttribute(QStringLiteral("repeatHeader"), QStringLiteral("true"));
            // Both halves are written even if the group was read without them, so the default
            // names from readGroup() become explicit in the file.
            writeSection(group.header);
            writeSection(group.footer);
            m_xml.writeEndElement();
        }
        writeSection(layout.detail);
        if (layout.pageFooter)
            writeSection(*layout.pageFooter);
        if (layout.reportFooter)
            writeSection(*layout.reportFooter);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // CDATA cannot hold "]]>"; such a script is split across two sections.
    void writeCdata(const QString& text) {
        QString rest = text;
        qsizetype at;
        while ((at = rest.indexOf(QStringLiteral("]]>"))) >= 0) {
            // The cut falls between "]]" and ">", so neither piece holds the whole terminator:
            // "a]]>b" is written as "a]]" and then ">b". readElementText() joins neighbouring
            // CDATA sections, which restores the script.
            m_xml.writeCDATA(rest.left(at + 2));
            rest = rest.mid(at + 2);
        }
        m_xml.writeCDATA(rest);
    }
    // Leaves the attribute out when the value equals the fallback. That fallback must be the one
    // Reader passes to flag() for the same attribute, as an omitted attribute takes Reader's
    // default on the next load.
    void flagAttr(const char* name, bool value, bool fallback) {
        if (value != fallback)
            m_xml.writeAttribute(QLatin1String(name),
                                 value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void textAttr(const char* name, const QString& value) {
        if (!value.isEmpty())
            m_xml.writeAttribute(QLatin1String(name), value);
    }

    void writeSection(const Section& section) {
        m_xml.writeStartElement(QStringLiteral("section"));
        m_xml.writeAttribute(QStringLiteral("kind"), QLatin1String(nameOf(kSectionKinds, int(section.kind))));
        m_xml.writeAttribute(QStringLiteral("name"), section.name);
        m_xml.writeAttribute(QStringLiteral("height"), lengthText(section.height));
        flagAttr("canGrow", section.canGrow, true);
        flagAttr("canShrink", section.canShrink, false);
        flagAttr("keepTogether", section.keepTogether, false);
        flagAttr("visible", section.visible, true);
        if (section.newPage != NewPage::None)
            m_xml.writeAttribute(QStringLiteral("newPage"),
                                 QLatin1String(nameOf(kNewPages, int(section.newPage))));
        // The HexArgb form keeps the alpha channel, so a translucent colour survives the round
        // trip. An invalid colour means none was set and is left out.
        if (section.backColor.isValid())
            m_xml.writeAttribute(QStringLiteral("backColor"), section.backColor.name(QColor::HexArgb));
        // Includes are written ahead of the section's own controls, in line with the order in
        // which resolveIncludes() combines them.
        for (const SectionInclude& include : section.includes) {
            m_xml.writeEmptyElement(QStringLiteral("include"));
            m_xml.writeAttribute(QStringLiteral("layout"), include.layout);
            m_xml.writeAttribute(QStringLiteral("section"), include.section);
            if (include.left != 0)
                m_xml.writeAttribute(QStringLiteral("left"), lengthText(include.left));
            if (include.top != 0)
                m_xml.writeAttribute(QStringLiteral("top"), lengthText(include.top));
        }
        for (const Control& control : section.controls)
            writeControl(control);
        m_xml.writeEndElement();
    }

    void writeControl(const Control& c) {
        m_xml.writeStartElement(QLatin1String(nameOf(kControlKinds, int(c.kind))));
        m_xml.writeAttribute(QStringLiteral("name"), c.name);
        m_xml.writeAttribute(QStringLiteral("left"), lengthText(c.rect.left()));
        m_xml.writeAttribute(QStringLiteral("top"), lengthText(c.rect.top()));
        m_xml.writeAttribute(QStringLiteral("width"), lengthText(c.rect.width()));
        m_xml.writeAttribute(QStringLiteral("height"), lengthText(c.rect.height()));
        textAttr("text", c.text);
        textAttr("field", c.dataField);
        textAttr("format", c.format);
        // Comparing with a default-built FontSpec keeps this in step with Reader, which starts
        // from the same defaults; a new default font or size needs no change here.
        const FontSpec defaults;
        if (c.font.family != defaults.family)
            m_xml.writeAttribute(QStringLiteral("font"), c.font.family);
        if (c.font.size != defaults.size)
            m_xml.writeAttribute(QStringLiteral("size"), QString::number(c.font.size));
        flagAttr("bold", c.font.bold, false);
        flagAttr("italic", c.font.italic, false);
        flagAttr("underline", c.font.underline, false);
        if (c.align != Align::Left)
            m_xml.writeAttribute(QStringLiteral("align"), QLatin1String(nameOf(kAligns, int(c.align))));
        if (c.foreColor != QColor(Qt::black))
            m_xml.writeAttribute(QStringLiteral("color"), c.foreColor.name(QColor::HexArgb));
        if (c.backColor.isValid())
            m_xml.writeAttribute(QStringLiteral("backColor"), c.backColor.name(QColor::HexArgb));
        if (c.lineWidth != Control{}.lineWidth)
            m_xml.writeAttribute(QStringLiteral("lineWidth"), lengthText(c.lineWidth));
        flagAttr("canGrow", c.canGrow, false);
        flagAttr("canShrink", c.canShrink, false);
        flagAttr("wordWrap", c.wordWrap, true);
        flagAttr("visible", c.visible, true);
        flagAttr("checked", c.checked, false);
        // Scope and running are saved only together with a summary. A control without one reads
        // back with group scope and running off, whatever it held before.
        if (c.summary != SummaryFunc::None) {
            m_xml.writeAttribute(QStringLiteral("summary"),
                                 QLatin1String(nameOf(kSummaries, int(c.summary))));
            m_xml.writeAttribute(QStringLiteral("scope"), QLatin1String(nameOf(kScopes, int(c.scope))));
            flagAttr("running", c.running, false);
        }
        if (c.pageField != PageField::None)
            m_xml.writeAttribute(QStringLiteral("pageField"),
                                 QLatin1String(nameOf(kPageFields, int(c.pageField))));
        textAttr("layout", c.reportFile);
        if (!c.parameters.isEmpty())
            m_xml.writeAttribute(QStringLiteral("parameters"), c.parameters.join(u','));
        if (!c.sql.isEmpty())
            m_xml.writeTextElement(QStringLiteral("sql"), c.sql);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

}  // namespace

bool isPlainLayoutName(const QString& name) {
    return sys::fileInFolder(QStringLiteral("."), name).has_value() &&
           !QDir::isAbsolutePath(name.trimmed()) && !name.contains(QLatin1Char(':'));
}

// Converts text to twips, 1440 to the inch; a number without a unit is already in twips. "2.5 cm"
// loses its suffix, is trimmed to 2.5 and gives about 1417.3. Unit suffixes are matched in lower
// case only, so "1IN" has no value, and neither has empty text. The range is left to the caller.
std::optional<double> parseLength(const QString& text) {
    QString t = text.trimmed();
    double factor = 1.0;
    struct Unit {
        const char* suffix;
        double twips;
    };
    static constexpr Unit units[] = {
        {"in", 1440.0}, {"cm", 1440.0 / 2.54}, {"mm", 144.0 / 2.54}, {"pt", 20.0}};
    for (const auto& unit : units)
        if (t.endsWith(QLatin1String(unit.suffix))) {
            // Each suffix in the table is two characters long, which this fixed count depends on;
            // a unit of another length would need its own.
            t.chop(2);
            factor = unit.twips;
            break;
        }
    bool ok = false;
    const double value = t.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value * factor;
}

// The file name is used only to word the error messages and may be empty; nothing is opened
// through it. Includes in the result are still unresolved.
Layout parseLayout(const QByteArray& xml, const QString& fileNameForMessages) {
    return Reader(xml, fileNameForMessages).read();
}

// A file that cannot be read raises ErrFileNotFound, while one that is read but does not make
// sense raises ErrLayoutMalformed from the parser, so callers can tell the two apart.
Layout readLayoutFile(const QString& path) {
    const auto content = sys::readFile(path);
    if (!content)
        throw Error(ErrFileNotFound, QStringLiteral("The report layout \"%1\" cannot be opened.").arg(path));
    return parseLayout(*content, path);
}

namespace {

// A file's layout with its own includes resolved, and how deep those nest below it.
struct ResolvedLayout {
    Layout layout;
    // Zero means the file includes nothing; a file that includes one such file has depth 1.
    qsizetype depth = 0;
};

// Resolves the includes of `layout` and returns how deep they nest below it. Each file is read and
// resolved once however often it is included (`resolved`), so that a file included a thousand times
// by each of a few files costs a few reads, not a thousand to the power of their nesting.
qsizetype resolveIncludes(Layout& layout, const QString& path, QStringList& chain,
                          std::map<QString, ResolvedLayout>& resolved) {
    // Names are looked up beside the file that contains the include, so each level of nesting uses
    // its own folder. A layout without a path uses the current directory.
    const QString folder = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
    qsizetype depth = 0;
    for (Section* section : layout.sections()) {
        std::vector<Control> included;
        for (const SectionInclude& include : section->includes) {
            const std::optional<QString> found = sys::fileInFolder(folder, include.layout);
            if (!found)
                throw Error(
                    ErrLayoutMalformed,
                    QStringLiteral("The report layout \"%1\" includes \"%2\", which is not the name of "
                                   "a layout file beside it.")
                        .arg(path, include.layout));
            const QString& file = *found;
            // The lower-case absolute path identifies a file in both the chain and the cache, so
            // "Frame.xml" and "frame.xml" in one folder count as the same file.
            const QString key = QFileInfo(file).absoluteFilePath().toLower();
            // The chain holds the files now being resolved, from the outermost down to this one. A
            // file enters the cache only once it is finished, so a circle cannot be noticed there
            // and has to be caught here, before the file is read again.
            if (chain.contains(key))
                throw Error(ErrLayoutMalformed,
                            QStringLiteral("The report layout \"%1\" includes itself through \"%2\".")
                                .arg(path, include.layout));
            auto known = resolved.find(key);
            // The chain's length is the level an included file would occupy: 1 for an include in
            // the outermost layout. A cached file is not walked again, so its known depth is added
            // instead: with a chain of 2 and a cached depth of 3, the nesting reaches 5. Without
            // the second test, the cache would let nesting beyond the limit through.
            if (chain.size() > MaxNesting ||
                (known != resolved.end() && chain.size() + known->second.depth > MaxNesting))
                throw Error(
                    ErrLayoutMalformed,
                    QStringLiteral("The report layout \"%1\" nests includes more than %2 deep at \"%3\".")
                        .arg(chain.front(), QString::number(MaxNesting), include.layout));
            if (known == resolved.end()) {
                ResolvedLayout other{readLayoutFile(file)};
                // The file stays in the chain only while its own includes are resolved. Left
                // there, it would make a second, harmless include of the same file look like a
                // circle.
                chain << key;
                other.depth = resolveIncludes(other.layout, file, chain, resolved);
                chain.removeLast();
                known = resolved.emplace(key, std::move(other)).first;
            }
            // The extra 1 is the step from this layout to the included file; the deepest of all
            // the includes wins.
            depth = std::max(depth, known->second.depth + 1);
            // Section names are compared without regard to case. The search runs to the end, so if
            // two sections share a name the later one is taken.
            const Section* source = nullptr;
            for (const Section* candidate : std::as_const(known->second.layout).sections())
                if (candidate->name.compare(include.section, Qt::CaseInsensitive) == 0)
                    source = candidate;
            if (!source)
                throw Error(ErrLayoutMalformed,
                            QStringLiteral("The report layout \"%1\" has no section \"%2\" to include.")
                                .arg(file, include.section));
            // The section grows to contain what it includes but never shrinks: a source 700 high
            // placed at top 300 needs at least 1000. The source's own height already allows for
            // its includes, as that file was resolved first.
            section->height = std::max(section->height, source->height + include.top);
            // Counts what earlier includes in this section brought, the section's own controls and
            // the new ones. The check comes before the copying, so repeated includes cannot build
            // up a huge list first.
            if (included.size() + section->controls.size() + source->controls.size() > MaxSectionControls)
                throw Error(
                    ErrLayoutMalformed,
                    QStringLiteral("The report layout \"%1\" holds more than %2 controls in the section "
                                   "\"%3\" with its includes.")
                        .arg(path, QString::number(MaxSectionControls), section->name));
            // Each control is copied, because the cached layout may be included again at another
            // position and must keep its original coordinates. Controls and height are all that is
            // taken over; the source section's colour and flags are not.
            for (Control control : source->controls) {
                control.rect.translate(include.left, include.top);
                included.push_back(std::move(control));
            }
        }
        // With the references gone, resolving the result again would add nothing twice.
        section->includes.clear();
        // The frame lies under the section's own controls.
        section->controls.insert(section->controls.begin(), included.begin(), included.end());
    }
    return depth;
}

}  // namespace

// Works on a copy, so the caller's layout keeps its includes and is unchanged if an error is
// thrown. The chain starts with the layout's own path, which lets an include that leads back to it
// be recognised, and the cache lives for this one call, so edited files are read afresh the next
// time.
Layout withIncludes(const Layout& layout, const QString& path) {
    Layout resolved = layout;
    QStringList chain{QFileInfo(path).absoluteFilePath().toLower()};
    std::map<QString, ResolvedLayout> files;
    resolveIncludes(resolved, path, chain, files);
    return resolved;
}

// Writes includes as references. A layout that came from withIncludes() has none left and would be
// saved with the borrowed controls as its own, so pass the unresolved layout when the references
// should be kept.
QByteArray layoutToXml(const Layout& layout) {
    QByteArray out;
    Writer(&out).write(layout);
    return out;
}

// The XML is built completely in memory before the file is touched.
void writeLayoutFile(const QString& path, const Layout& layout) {
    sys::writeFileAtomically(path, layoutToXml(layout));
}

}  // namespace zv::report
