/*
 * Builds the designer around one layout, m_layout, and records its edits as steps on an undo
 * stack. The canvas edits m_layout in place through a pointer, while the property grid, the text
 * editors and the group list are filled from it and write back through a changed copy. A step
 * holds the whole layout before and after, so undo and redo replace the layout and refresh the
 * widgets. Controls are addressed by section and index, so code that moves or removes them has to
 * clear or restore the canvas selection around the change.
 */
#include "reportengine/designer/layout_designer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <functional>

#include "platform/system/error.h"
#include "reportengine/designer/layout_ruler.h"
#include "reportengine/designer/property_grid.h"
#include "reportengine/layout_file.h"

namespace zv::report {

namespace {

// In this list and the ones below, a text's position is the integer value of its enum: getters
// index the list with the enum and setters turn indexOf back into it. With Align 1, "Center" is
// shown, and choosing "Center" stores 1 again. A list and its enum must therefore be reordered or
// extended together.
const QStringList kAligns = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
const QStringList kSummaries = {QStringLiteral("None"),    QStringLiteral("Sum"), QStringLiteral("Count"),
                                QStringLiteral("Average"), QStringLiteral("Min"), QStringLiteral("Max")};
const QStringList kScopes = {QStringLiteral("Group"), QStringLiteral("Report"), QStringLiteral("Page")};
const QStringList kPageFields = {QStringLiteral("None"), QStringLiteral("Page Number"),
                                 QStringLiteral("Page Count")};
const QStringList kNewPages = {QStringLiteral("None"), QStringLiteral("Before"), QStringLiteral("After"),
                               QStringLiteral("Before and After")};
// Read by position from the control's kind, so the order must be that of ControlKind. The tool
// table in build() relies on the same order, shifted by one for the pointer.
const QStringList kKinds = {QStringLiteral("Label"),    QStringLiteral("Field"), QStringLiteral("Check Box"),
                            QStringLiteral("Line"),     QStringLiteral("Box"),   QStringLiteral("Picture"),
                            QStringLiteral("Subreport")};

// An invalid colour stands for "no colour" and reads as empty text, which colourOf turns back into
// an invalid colour.
QString colourText(const QColor& colour) {
    return colour.isValid() ? colour.name() : QString();
}

// Empty text and text that Qt cannot parse both give an invalid QColor; what that means is left to
// the caller. The fore colour setter falls back to black, the back colour setters store it as no
// colour.
QColor colourOf(const QVariant& value) {
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

// One property of a control: how it reads and how it is set.
struct ControlProperty {
    // Also the key: appliesTo and propertyEdited find a property by this text, so a name changed
    // here must be changed there as well.
    QString name;
    enum Type { Text, Number, Switch, Choice } type;
    QStringList choices;
    std::function<QVariant(const Control&)> get;
    // Empty for a property that is shown but cannot be edited, such as the kind; showProperties
    // marks it read-only and propertyEdited skips it.
    std::function<void(Control&, const QVariant&)> set;
    bool single = false;  // shown only for one control (its name)
};

// The table behind both directions of the property grid: showProperties reads the selected
// controls through get, propertyEdited writes to a copy of the layout through set. The order here
// is the order of the rows. The table is built anew on each call, with the font families installed
// at that moment.
std::vector<ControlProperty> controlProperties() {
    using C = Control;
    // The grid shows inches to three decimals while the layout keeps twips. 480 twips is 0.3333
    // inch and reads as 0.333.
    const auto inches = [](double twips) { return QVariant(std::round(twips / TwipsPerInch * 1000) / 1000); };
    // Rounds to whole twips, so the short decimal finds its way back: 0.333 inch is 479.52 and
    // becomes 480. A value that is not a number converts to 0.
    const auto twips = [](const QVariant& v) { return std::round(v.toDouble() * TwipsPerInch); };
    return {
        {QStringLiteral("Name"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.name); },
         [](C& c, const QVariant& v) { c.name = v.toString().trimmed(); },
         true},
        {QStringLiteral("Kind"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(kKinds[int(c.kind)]); },
         nullptr},
        {QStringLiteral("Left"),
         ControlProperty::Number,
         {},
         [=](const C& c) { return inches(c.rect.left()); },
         [=](C& c, const QVariant& v) { c.rect.moveLeft(twips(v)); }},
        {QStringLiteral("Top"),
         ControlProperty::Number,
         {},
         [=](const C& c) { return inches(c.rect.top()); },
         [=](C& c, const QVariant& v) { c.rect.moveTop(twips(v)); }},
        {QStringLiteral("Width"),
         ControlProperty::Number,
         {},
         [=](const C& c) { return inches(c.rect.width()); },
         [=](C& c, const QVariant& v) { c.rect.setWidth(twips(v)); }},
        {QStringLiteral("Height"),
         ControlProperty::Number,
         {},
         [=](const C& c) { return inches(c.rect.height()); },
         [=](C& c, const QVariant& v) { c.rect.setHeight(twips(v)); }},
        {QStringLiteral("Text"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.text); },
         [](C& c, const QVariant& v) { c.text = v.toString(); }},
        {QStringLiteral("Data Field"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.dataField); },
         [](C& c, const QVariant& v) { c.dataField = v.toString().trimmed(); }},
        {QStringLiteral("Output Format"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.format); },
         [](C& c, const QVariant& v) { c.format = v.toString(); }},
        {QStringLiteral("Font"), ControlProperty::Choice, QFontDatabase::families(),
         [](const C& c) { return QVariant(c.font.family); },
         [](C& c, const QVariant& v) { c.font.family = v.toString(); }},
        {QStringLiteral("Font Size"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(QString::number(c.font.size)); },
         [](C& c, const QVariant& v) {
             // Text that is not a number, or a size outside 1 to 200, leaves the control as it
             // was. The edited copy then equals the layout and change() records no undo step.
             bool ok = false;
             const double size = v.toString().toDouble(&ok);
             if (ok && size >= 1 && size <= 200)
                 c.font.size = size;
         }},
        {QStringLiteral("Bold"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.font.bold); },
         [](C& c, const QVariant& v) { c.font.bold = v.toBool(); }},
        {QStringLiteral("Italic"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.font.italic); },
         [](C& c, const QVariant& v) { c.font.italic = v.toBool(); }},
        {QStringLiteral("Underline"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.font.underline); },
         [](C& c, const QVariant& v) { c.font.underline = v.toBool(); }},
        {QStringLiteral("Alignment"), ControlProperty::Choice, kAligns,
         [](const C& c) { return QVariant(kAligns[int(c.align)]); },
         [](C& c, const QVariant& v) { c.align = Align(std::max(0, int(kAligns.indexOf(v.toString())))); }},
        {QStringLiteral("Fore Color"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(colourText(c.foreColor)); },
         [](C& c, const QVariant& v) {
             // A fore colour is never left invalid: empty or unreadable text gives black, unlike
             // the back colour, where it means none.
             const QColor colour = colourOf(v);
             c.foreColor = colour.isValid() ? colour : QColor(Qt::black);
         }},
        {QStringLiteral("Back Color"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(colourText(c.backColor)); },
         [](C& c, const QVariant& v) { c.backColor = colourOf(v); }},
        {QStringLiteral("Line Width"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(QString::number(c.lineWidth)); },
         [](C& c, const QVariant& v) {
             // As with the font size, unreadable or out of range text is ignored. Zero is accepted
             // here, and the upper limit is 1440.
             bool ok = false;
             const double width = v.toString().toDouble(&ok);
             if (ok && width >= 0 && width <= 1440)
                 c.lineWidth = width;
         }},
        {QStringLiteral("Can Grow"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.canGrow); },
         [](C& c, const QVariant& v) { c.canGrow = v.toBool(); }},
        {QStringLiteral("Can Shrink"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.canShrink); },
         [](C& c, const QVariant& v) { c.canShrink = v.toBool(); }},
        {QStringLiteral("Word Wrap"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.wordWrap); },
         [](C& c, const QVariant& v) { c.wordWrap = v.toBool(); }},
        {QStringLiteral("Visible"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.visible); },
         [](C& c, const QVariant& v) { c.visible = v.toBool(); }},
        {QStringLiteral("Checked"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.checked); },
         [](C& c, const QVariant& v) { c.checked = v.toBool(); }},
        {QStringLiteral("Summary"), ControlProperty::Choice, kSummaries,
         [](const C& c) { return QVariant(kSummaries[int(c.summary)]); },
         [](C& c, const QVariant& v) {
             // indexOf gives -1 for a text that is not in the list; max turns that into 0, the
             // first entry, so the cast does not produce a value below the enum. The other choice
             // setters do the same.
             c.summary = SummaryFunc(std::max(0, int(kSummaries.indexOf(v.toString()))));
         }},
        {QStringLiteral("Summary Over"), ControlProperty::Choice, kScopes,
         [](const C& c) { return QVariant(kScopes[int(c.scope)]); },
         [](C& c, const QVariant& v) {
             c.scope = SummaryScope(std::max(0, int(kScopes.indexOf(v.toString()))));
         }},
        {QStringLiteral("Running Summary"),
         ControlProperty::Switch,
         {},
         [](const C& c) { return QVariant(c.running); },
         [](C& c, const QVariant& v) { c.running = v.toBool(); }},
        {QStringLiteral("Page Field"), ControlProperty::Choice, kPageFields,
         [](const C& c) { return QVariant(kPageFields[int(c.pageField)]); },
         [](C& c, const QVariant& v) {
             c.pageField = PageField(std::max(0, int(kPageFields.indexOf(v.toString()))));
         }},
        {QStringLiteral("Subreport Layout"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.reportFile); },
         [](C& c, const QVariant& v) { c.reportFile = v.toString().trimmed(); }},
        {QStringLiteral("Subreport Query"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.sql); },
         [](C& c, const QVariant& v) { c.sql = v.toString(); }},
        {QStringLiteral("Subreport Parameters"),
         ControlProperty::Text,
         {},
         [](const C& c) { return QVariant(c.parameters.join(QLatin1Char(','))); },
         [](C& c, const QVariant& v) {
             // The names are kept as a list but edited as one line. "id, year,,city" splits into
             // "id", " year" and "city", the empty part being dropped, and the loop then removes
             // the blank before "year".
             c.parameters = v.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
             for (QString& p : c.parameters)
                 p = p.trimmed();
         }},
    };
}

// Which properties make sense for a kind of control.
bool appliesTo(const QString& property, ControlKind kind) {
    // The properties that only matter where a control draws text. They are matched by display
    // name, so an entry has to be spelled exactly as in controlProperties.
    static const QStringList textual = {QStringLiteral("Text"),      QStringLiteral("Font"),
                                        QStringLiteral("Font Size"), QStringLiteral("Bold"),
                                        QStringLiteral("Italic"),    QStringLiteral("Underline"),
                                        QStringLiteral("Alignment"), QStringLiteral("Word Wrap")};
    const bool text =
        kind == ControlKind::Label || kind == ControlKind::Field || kind == ControlKind::CheckBox;
    if (textual.contains(property))
        return text;
    if (property == QLatin1String("Data Field"))
        return kind == ControlKind::Field || kind == ControlKind::CheckBox || kind == ControlKind::Picture;
    // Fields take all of these. Labels take just the two that begin with "Can", because the second
    // half of the return tests the name again.
    if (property == QLatin1String("Output Format") || property == QLatin1String("Summary") ||
        property == QLatin1String("Summary Over") || property == QLatin1String("Running Summary") ||
        property == QLatin1String("Page Field") || property == QLatin1String("Can Grow") ||
        property == QLatin1String("Can Shrink"))
        return kind == ControlKind::Field ||
               (kind == ControlKind::Label && property.startsWith(QLatin1String("Can")));
    if (property == QLatin1String("Line Width"))
        return kind == ControlKind::Line || kind == ControlKind::Box;
    if (property == QLatin1String("Checked"))
        return kind == ControlKind::CheckBox;
    // The prefix covers the layout, query and parameters of a subreport in one test.
    if (property.startsWith(QLatin1String("Subreport")))
        return kind == ControlKind::Subreport;
    if (property == QLatin1String("Fore Color"))
        return kind != ControlKind::Picture && kind != ControlKind::Subreport;
    // What reaches this point suits every kind: name, kind, the four position and size values,
    // back colour and visibility. A new property that is not tested above is offered for all
    // controls too.
    return true;
}

// The controls of each section that come from included frames: in the resolved layout, not in this
// one. By section name, so that they stay with their band when bands come and go.
FrameControls frameControls(const Layout& layout, const QString& path) {
    // Stays empty when the includes cannot be resolved, since withIncludes runs before anything is
    // inserted. Loading a layout with a missing frame therefore still succeeds.
    FrameControls frame;
    try {
        const Layout resolved = withIncludes(layout, path);
        const auto own = layout.sections();
        const auto all = resolved.sections();
        // Sections are paired by position, so section i of the resolved layout is taken to be
        // section i of this one. The second bound stops the loop if the resolved layout has more
        // sections.
        for (size_t i = 0; i < all.size() && i < own.size(); ++i) {
            std::vector<Control> extra;
            for (const Control& c : all[i]->controls) {
                // A control counts as the layout's own when the section at the same position has
                // one of exactly that name. If a section owns "Title" and the resolved one has
                // "Title" and "Logo", only "Logo" goes into the frame.
                const bool mine = std::any_of(own[i]->controls.begin(), own[i]->controls.end(),
                                              [&](const Control& o) { return o.name == c.name; });
                if (!mine)
                    extra.push_back(c);
            }
            // The key is in lower case because FrameControls is looked up that way. Sections
            // without included controls get no entry.
            if (!extra.empty())
                frame.insert(own[i]->name.toLower(), std::move(extra));
        }
    } catch (const Error&) {
        // A frame that cannot be read is only not drawn; the preview reports it.
    }
    return frame;
}

// The report or page header or footer of a layout.
template <class L>
auto& optionalSection(L& layout, SectionKind kind) {
    // Returns a reference to the optional itself, so a caller can test it, fill it or reset it in
    // place. Every other kind ends at the report footer, which is why setSectionShown checks
    // isOptionalSection first.
    switch (kind) {
        case SectionKind::ReportHeader:
            return layout.reportHeader;
        case SectionKind::PageHeader:
            return layout.pageHeader;
        case SectionKind::PageFooter:
            return layout.pageFooter;
        default:
            return layout.reportFooter;
    }
}

}  // namespace

// One change of the layout: the layout before and after. The first redo is the change itself,
// already made.
class LayoutDesigner::LayoutCommand final : public QUndoCommand {
public:
    // Takes both layouts as full copies and moves them into the step, so it does not depend on
    // what happens to m_layout later. The text is the name of the edit on the undo stack.
    LayoutCommand(LayoutDesigner* designer, Layout before, Layout after, const QString& text)
        : QUndoCommand(text), m_designer(designer), m_before(std::move(before)), m_after(std::move(after)) {}
    void undo() override { m_designer->replaceLayout(m_before); }
    void redo() override {
        // QUndoStack::push calls redo at once, when m_layout already holds the new state. The
        // exchange returns true that one time and the call does nothing; each later redo really
        // puts m_after back.
        if (!std::exchange(m_first, false))
            m_designer->replaceLayout(m_after);
    }

private:
    LayoutDesigner* m_designer;
    Layout m_before;
    Layout m_after;
    bool m_first = true;
};

// build() has to come first because it creates the canvas and the grid that the next calls use.
// The canvas receives the address of m_layout, so later code assigns to that member and the
// pointer stays good.
LayoutDesigner::LayoutDesigner(QWidget* parent) : QWidget(parent), m_undo(new QUndoStack(this)) {
    setObjectName(QStringLiteral("ard"));
    build();
    m_canvas->setLayout(&m_layout);
    showProperties();
}

LayoutDesigner::~LayoutDesigner() {
    // The widget's children are deleted after this part of the designer is gone; what the undo stack
    // and the canvas signal on their way out (the stack's clean state) must not reach it.
    m_undo->disconnect(this);
    // The canvas is cut off for the same reason: its handlers use m_layout, m_undo and the grid.
    m_canvas->disconnect(this);
}

// Makes a toolbar action and ties its shortcut to the canvas. m_canvas and m_tools must exist
// already, so build() creates them before its first call.
QAction* LayoutDesigner::addTool(const QString& name, const QString& caption, const QString& icon,
                                 const QKeySequence& key) {
    auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The shortcut works while the focus is in the canvas or in the toolbar. Copy, paste and
        // delete pressed in the query or script editor therefore stay with that editor and do not
        // touch the selected controls.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_canvas->addAction(action);
    }
    action->setToolTip(key.isEmpty()
                           ? caption
                           : QStringLiteral("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
    m_tools->addAction(action);
    return action;
}

// Looks through the whole tree of children by object name, so it also finds actions owned by the
// toolbars, such as "ToolLabel". An unknown name gives null.
QAction* LayoutDesigner::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void LayoutDesigner::build() {
    // Has no parent yet; the scroll area takes ownership in setWidget further down. It is made
    // first because the actions, connections and rulers below all need it.
    m_canvas = new LayoutCanvas;
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("DesignerTools"));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tools->setIconSize(QSize(16, 16));

    // Actions made by the stack enable and disable themselves as steps become available.
    auto* undo = m_undo->createUndoAction(this, QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("Undo"));
    undo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    undo->setShortcut(QKeySequence::Undo);
    auto* redo = m_undo->createRedoAction(this, QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("Redo"));
    redo->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Limited to canvas and toolbar like the tools, so the undo key in a text editor undoes typing
    // there and not a change of the layout.
    for (QAction* a : {undo, redo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_canvas->addAction(a);
        m_tools->addAction(a);
    }
    m_tools->addSeparator();

    // The control kinds: one is the pointer, the others add a control where the person clicks or drags.
    m_kinds = new QActionGroup(this);
    // The order carries meaning: entry 0 is the pointer and entry i stands for ControlKind(i - 1).
    // "ToolCheckBox" is entry 3 and so selects kind 2, which is also the place of "Check Box" in
    // kKinds.
    const std::pair<const char*, const char*> kinds[] = {
        {"ToolPointer", "Select"},     {"ToolLabel", "Label"},        {"ToolField", "Field"},
        {"ToolCheckBox", "Check Box"}, {"ToolLine", "Line"},          {"ToolBox", "Box"},
        {"ToolPicture", "Picture"},    {"ToolSubreport", "Subreport"}};
    auto* kindBar = new QToolBar(this);
    kindBar->setObjectName(QStringLiteral("ControlTools"));
    kindBar->setOrientation(Qt::Vertical);
    kindBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int i = 0; i < 8; ++i) {
        auto* a = kindBar->addAction(QLatin1String(kinds[i].second));
        a->setObjectName(QLatin1String(kinds[i].first));
        a->setCheckable(true);
        m_kinds->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            m_canvas->setAddKind(i == 0 ? std::nullopt : std::optional<ControlKind>(ControlKind(i - 1)));
        });
    }
    m_kinds->actions().front()->setChecked(true);
    connect(m_canvas, &LayoutCanvas::controlAdded, this, [this] {
        // setChecked does not emit triggered, so checking the pointer button alone would leave the
        // canvas in add mode. The kind is cleared here explicitly.
        m_canvas->setAddKind(std::nullopt);
        m_kinds->actions().front()->setChecked(true);
    });

    connect(
        addTool(QStringLiteral("Cut"), QStringLiteral("Cut"), QStringLiteral("edit-cut"), QKeySequence::Cut),
        &QAction::triggered, this, &LayoutDesigner::cutSelection);
    connect(addTool(QStringLiteral("Copy"), QStringLiteral("Copy"), QStringLiteral("edit-copy"),
                    QKeySequence::Copy),
            &QAction::triggered, this, &LayoutDesigner::copySelection);
    connect(addTool(QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("edit-paste"),
                    QKeySequence::Paste),
            &QAction::triggered, this, &LayoutDesigner::paste);
    connect(addTool(QStringLiteral("DeleteControls"), QStringLiteral("Delete"), QStringLiteral("edit-delete"),
                    QKeySequence::Delete),
            &QAction::triggered, this, &LayoutDesigner::deleteSelection);
    // Reached by its shortcut in the canvas and has no toolbar button. With the designer as its
    // parent, action() can still find it.
    auto* all = new QAction(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("SelectAll"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_canvas->addAction(all);
    connect(all, &QAction::triggered, this, &LayoutDesigner::selectAll);
    m_tools->addSeparator();
    // The row number is cast to AlignEdge, so the rows must follow the values of that enum. The
    // first four align an edge and the last two copy a size, which is what the test i < 4 for the
    // tooltip relies on.
    const std::pair<const char*, const char*> aligns[] = {
        {"AlignLefts", "Lefts"},     {"AlignRights", "Rights"}, {"AlignTops", "Tops"},
        {"AlignBottoms", "Bottoms"}, {"SameWidth", "Width"},    {"SameHeight", "Height"}};
    for (int i = 0; i < 6; ++i) {
        auto* a = m_tools->addAction(QLatin1String(aligns[i].second));
        a->setObjectName(QLatin1String(aligns[i].first));
        a->setToolTip(i < 4 ? QStringLiteral("Align the %1 of the selected controls with the first")
                                  .arg(QString::fromLatin1(aligns[i].second).toLower())
                            : QStringLiteral("Give the selected controls the %1 of the first")
                                  .arg(QString::fromLatin1(aligns[i].second).toLower()));
        connect(a, &QAction::triggered, this, [this, i] { alignSelection(AlignEdge(i)); });
    }
    m_tools->addSeparator();
    auto* snap = m_tools->addAction(QStringLiteral("Snap to Grid"));
    snap->setObjectName(QStringLiteral("SnapToGrid"));
    snap->setCheckable(true);
    // Checked before the connection is made, so no signal goes out; the canvas starts with
    // snapping on, and the two agree.
    snap->setChecked(true);
    connect(snap, &QAction::toggled, m_canvas, &LayoutCanvas::setSnapToGrid);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("DesignZoom"));
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%, the zoom the canvas starts with. The list has to keep that entry in third
    // place or this index has to move with it.
    m_zoom->setCurrentIndex(2);
    connect(m_zoom, &QComboBox::activated, this,
            [this](int i) { m_canvas->setZoom(m_zoom->itemData(i).toDouble()); });
    m_tools->addWidget(m_zoom);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("DesignScroll"));
    scroll->setWidget(m_canvas);
    // The canvas keeps the size it gives itself, which grows with the zoom and the sections, and
    // the area scrolls over it instead of squeezing it to fit.
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Window);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_side = new QTabWidget;
    m_side->setObjectName(QStringLiteral("DesignerSide"));
    m_grid = new PropertyGrid;
    m_side->addTab(m_grid, QStringLiteral("Properties"));
    connect(m_grid->propertyModel(), &PropertyModel::edited, this, &LayoutDesigner::propertyEdited);

    auto* data = new QWidget;
    auto* dataForm = new QFormLayout(data);
    m_dataSource = new QLineEdit(data);
    m_dataSource->setObjectName(QStringLiteral("DataSource"));
    m_sql = new QPlainTextEdit(data);
    m_sql->setObjectName(QStringLiteral("DataSQL"));
    m_sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab leaves the query editor instead of typing a tab, and leaving it commits the text. The
    // script editor keeps the tab key for indentation.
    m_sql->setTabChangesFocus(true);
    auto* sourceLabel = new QLabel(QStringLiteral("Data &source:"), data);
    sourceLabel->setBuddy(m_dataSource);
    auto* sqlLabel = new QLabel(QStringLiteral("&Query:"), data);
    sqlLabel->setBuddy(m_sql);
    dataForm->addRow(sourceLabel, m_dataSource);
    dataForm->addRow(sqlLabel);
    dataForm->addRow(m_sql);
    m_side->addTab(data, QStringLiteral("Data"));

    auto* groups = new QWidget;
    auto* groupsLayout = new QVBoxLayout(groups);
    // The bands a layout may have or not; the detail and the groups' own are always there.
    auto* bands = new QGroupBox(QStringLiteral("Bands"), groups);
    auto* bandsLayout = new QGridLayout(bands);
    // Report header and footer on the left, page header and footer on the right.
    const std::tuple<SectionKind, const char*, const char*, int, int> optional[] = {
        {SectionKind::ReportHeader, "ShowReportHeader", "Report header", 0, 0},
        {SectionKind::PageHeader, "ShowPageHeader", "Page header", 0, 1},
        {SectionKind::PageFooter, "ShowPageFooter", "Page footer", 1, 1},
        {SectionKind::ReportFooter, "ShowReportFooter", "Report footer", 1, 0}};
    for (const auto& [kind, name, caption, row, column] : optional) {
        auto* box = new QCheckBox(QLatin1String(caption), bands);
        box->setObjectName(QLatin1String(name));
        bandsLayout->addWidget(box, row, column);
        // clicked comes from the person alone and not from setChecked, so refreshGroups can set
        // the boxes after an undo without adding or removing a section again.
        connect(box, &QCheckBox::clicked, this, [this, kind = kind](bool on) { setSectionShown(kind, on); });
        // Kept so that refreshGroups can bring each box in line with the layout.
        m_optional.emplace_back(kind, box);
    }
    auto* groupsNote =
        new QLabel(QStringLiteral("Rows are grouped on these fields, outermost first. Double-click "
                                  "a field to change it; an empty field groups all rows."),
                   groups);
    groupsNote->setWordWrap(true);
    m_groupFields = new QStringListModel(this);
    m_groups = new QListView(groups);
    m_groups->setObjectName(QStringLiteral("GroupFields"));
    m_groups->setModel(m_groupFields);
    // Fires when a field name has been edited in the list. groupEdited then copies the names into
    // the groups.
    connect(m_groupFields, &QStringListModel::dataChanged, this, &LayoutDesigner::groupEdited);
    auto* groupButtons = new QGridLayout;
    // Out is -1 and in is +1 because the groups are listed outermost first. The buttons fill a
    // grid of two columns in this order, and the tooltips below count on rows 2 and 3 being the
    // moves.
    const std::tuple<const char*, const char*, std::function<void()>> commands[] = {
        {"AddGroup", "&Add Group", [this] { addGroup(); }},
        {"RemoveGroup", "&Remove Group", [this] { removeGroup(); }},
        {"GroupOut", "Move &Out", [this] { moveGroup(-1); }},
        {"GroupIn", "Move &In", [this] { moveGroup(+1); }}};
    for (int i = 0; i < 4; ++i) {
        const auto& [name, caption, run] = commands[i];
        auto* button = new QPushButton(QString::fromUtf8(caption), groups);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        if (i >= 2)
            button->setToolTip(i == 2
                                   ? QStringLiteral("The selected group takes the place of the one around it")
                                   : QStringLiteral("The selected group goes inside the next one"));
        connect(button, &QPushButton::clicked, this, run);
        groupButtons->addWidget(button, i / 2, i % 2);
    }
    auto* groupsTitle = new QLabel(QStringLiteral("&Groups"), groups);
    groupsTitle->setBuddy(m_groups);
    QFont bold = groupsTitle->font();
    bold.setBold(true);
    groupsTitle->setFont(bold);
    groupsLayout->addWidget(bands);
    groupsLayout->addSpacing(6);
    groupsLayout->addWidget(groupsTitle);
    groupsLayout->addWidget(groupsNote);
    groupsLayout->addWidget(m_groups, 1);
    groupsLayout->addLayout(groupButtons);
    m_side->addTab(groups, QStringLiteral("Sections"));

    m_script = new QPlainTextEdit;
    m_script->setObjectName(QStringLiteral("ScriptText"));
    m_script->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_script->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The tab signal is connected after the last addTab. Adding the first tab already emits
    // currentChanged, and commitTexts reads all three editors, which do not exist at that point.
    m_side->addTab(m_script, QStringLiteral("Script"));
    // The texts become a change of the layout when the person leaves them.
    connect(m_side, &QTabWidget::currentChanged, this, &LayoutDesigner::commitTexts);
    // Watches the focus of the whole application, so a text is also committed when the person goes
    // from an editor to the canvas or a toolbar without changing the tab.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == m_sql || old == m_script || old == m_dataSource)
            commitTexts();
    });

    auto* body = new QWidget;
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(kindBar);
    auto* surface = new QGridLayout;
    surface->setContentsMargins(0, 0, 0, 0);
    surface->setSpacing(0);
    // Fills the square where the two rulers meet. The rulers sit beside the scroll area and not in
    // it, so they stay in view while the canvas scrolls.
    auto* corner = new QWidget(body);
    corner->setFixedSize(LayoutRuler::Thickness, LayoutRuler::Thickness);
    surface->addWidget(corner, 0, 0);
    surface->addWidget(new LayoutRuler(Qt::Horizontal, m_canvas, body), 0, 1);
    surface->addWidget(new LayoutRuler(Qt::Vertical, m_canvas, body), 1, 0);
    surface->addWidget(scroll, 1, 1);
    bodyLayout->addLayout(surface, 1);

    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("DesignerSplit"));
    split->addWidget(body);
    split->addWidget(m_side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({900, 340});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(split, 1);

    connect(m_canvas, &LayoutCanvas::selectionChanged, this, &LayoutDesigner::showProperties);
    // The canvas has already changed m_layout when this arrives, so m_layout is the state after
    // the edit and the signal brings the one before. The grid is refilled here because a move or
    // resize changes values without changing the selection.
    connect(m_canvas, &LayoutCanvas::edited, this, [this](const Layout& before, const QString& what) {
        m_undo->push(new LayoutCommand(this, before, m_layout, what));
        showProperties();
    });
    // The stack reports only a change between clean and not clean, so listeners hear of the first
    // edit after a save and not of each further one.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
}

// Replaces the layout and starts a new history. The file is read into a local first, so a failed
// read keeps the current layout, path and undo steps.
void LayoutDesigner::load(const QString& path) {
    Layout layout = readLayoutFile(path);  // throws: nothing here has changed
    m_layout = std::move(layout);
    m_path = path;
    // The address is the same as before, but the controls from included frames belong to the new
    // file and have to be passed again.
    m_canvas->setLayout(&m_layout, frameControls(m_layout, path));
    // The old steps hold copies of the previous layout; undoing one of them would bring that
    // layout back under the new path.
    m_undo->clear();
    m_undo->setClean();
    refreshTexts();
    refreshGroups();
    showProperties();
}

void LayoutDesigner::save() {
    if (m_path.isEmpty())
        throw Error(ErrFileNotFound,
                    QStringLiteral("No layout file is loaded, so there is nothing to save."));
    // Takes over text still being typed, because saving does not have to move the focus out of an
    // editor.
    commitTexts();
    writeLayoutFile(m_path, m_layout);
    // Comes after the write, so if writing throws, the layout still counts as modified.
    m_undo->setClean();
}

// Follows the clean mark of the stack: undoing back to the saved state makes the layout unmodified
// again.
bool LayoutDesigner::isModified() const {
    return !m_undo->isClean();
}

// Not const because it first commits pending text, which may add an undo step. The reference is to
// the live layout and shows later edits as well.
const Layout& LayoutDesigner::currentLayout() {
    commitTexts();
    return m_layout;
}

// The common way in for edits made outside the canvas: the caller alters a copy of m_layout and
// hands it over with a name for the undo step. An equal layout is dropped, so an edit without
// effect leaves no step. The property grid is not refilled here, unlike in replaceLayout.
void LayoutDesigner::change(const Layout& layout, const QString& what) {
    if (layout == m_layout)
        return;
    const Layout before = m_layout;
    m_layout = layout;
    // m_layout is already the new state here, which the step relies on when it skips its first
    // redo.
    m_undo->push(new LayoutCommand(this, before, m_layout, what));
    // The canvas has to adapt to the new sections and controls before its selection is used with
    // the layout again.
    m_canvas->layoutReplaced();
    refreshTexts();
    refreshGroups();
}

// Used by undo and redo, so it must not push a step itself. The canvas comes first because
// showProperties indexes the layout with the canvas selection, which may name controls that the
// restored layout does not have.
void LayoutDesigner::replaceLayout(const Layout& layout) {
    m_layout = layout;
    m_canvas->layoutReplaced();
    refreshTexts();
    refreshGroups();
    showProperties();
}

// Compares the three editors with the layout and records one step if something differs. It can be
// called at any time: without a difference it does nothing, so the tab and focus signals may both
// call it for the same move.
void LayoutDesigner::commitTexts() {
    if (m_refreshing)
        return;
    Layout next = m_layout;
    next.dataSource = m_dataSource->text().trimmed();
    next.sql = m_sql->toPlainText();
    next.script = m_script->toPlainText();
    if (next.dataSource != m_layout.dataSource || next.sql != m_layout.sql ||
        next.script != m_layout.script) {
        const Layout before = m_layout;
        m_layout = std::move(next);
        // One step covers all three texts. If script and query changed together it is named
        // "Script", since the script is tested first.
        m_undo->push(new LayoutCommand(
            this, before, m_layout,
            before.script != m_layout.script ? QStringLiteral("Script") : QStringLiteral("Data Source")));
    }
}

void LayoutDesigner::refreshTexts() {
    // While this is set, commitTexts and groupEdited return at once, so filling the widgets from
    // the layout is not taken for an edit by the person.
    m_refreshing = true;
    // Each text is set only when it differs. Setting it anew would lose the cursor position and,
    // in the two larger editors, the history of typing.
    if (m_dataSource->text() != m_layout.dataSource)
        m_dataSource->setText(m_layout.dataSource);
    if (m_sql->toPlainText() != m_layout.sql)
        m_sql->setPlainText(m_layout.sql);
    if (m_script->toPlainText() != m_layout.script)
        m_script->setPlainText(m_layout.script);
    m_refreshing = false;
}

void LayoutDesigner::refreshGroups() {
    m_refreshing = true;
    QStringList fields;
    for (const Group& group : m_layout.groups)
        fields << group.field;
    // Replaces the whole list, which loses the current row. Callers that want a group to stay
    // selected call selectGroup after the change.
    m_groupFields->setStringList(fields);
    for (const auto& [kind, box] : m_optional)
        box->setChecked(optionalSection(m_layout, kind).has_value());
    m_refreshing = false;
}

void LayoutDesigner::selectGroup(int row) {
    if (row >= 0 && row < m_groupFields->rowCount())
        m_groups->setCurrentIndex(m_groupFields->index(row));
}

// Swaps the selected group with its neighbour, -1 being outwards. With Region, City and City
// selected, -1 compares row 1 with target 0, gives City, Region and selects row 0. Without a
// selected row, or at either end of the list, nothing happens.
void LayoutDesigner::moveGroup(int delta) {
    const int row = m_groups->currentIndex().row();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= int(m_layout.groups.size()))
        return;
    Layout next = m_layout;
    std::swap(next.groups[size_t(row)], next.groups[size_t(to)]);
    // Header and footer move with their group, so a section number would afterwards mean another
    // band. The selection is dropped before the change for that reason.
    m_canvas->setSelection({});
    change(next, QStringLiteral("Move Group"));
    selectGroup(to);
}

bool LayoutDesigner::isOptionalSection(SectionKind kind) {
    return kind == SectionKind::ReportHeader || kind == SectionKind::PageHeader ||
           kind == SectionKind::PageFooter || kind == SectionKind::ReportFooter;
}

// Adds or removes one of the four bands a layout can do without. Removing a band takes its
// controls with it; the undo step keeps them.
void LayoutDesigner::setSectionShown(SectionKind kind, bool shown) {
    if (!isOptionalSection(kind))
        return;
    Layout next = m_layout;
    std::optional<Section>& section = optionalSection(next, kind);
    // The layout already is as asked, so there is nothing to record.
    if (section.has_value() == shown)
        return;
    if (shown) {
        section.emplace();
        section->kind = kind;
        section->name = defaultSectionName(kind);
        // A quarter of an inch, which leaves room to place controls in the new band.
        section->height = 360;
    } else {
        section.reset();
    }
    m_canvas->setSelection({});
    // Bands after this one change their number, so the current section is forgotten along with the
    // selection before the layout changes.
    m_canvas->selectSection(-1);
    change(next, shown ? QStringLiteral("Add Section") : QStringLiteral("Remove Section"));
}

// Copies the names from the list into the groups row by row, stopping at the shorter of the two.
// Blanks around a name are removed, so " City " is stored as "City".
void LayoutDesigner::groupEdited() {
    if (m_refreshing)
        return;
    Layout next = m_layout;
    const QStringList fields = m_groupFields->stringList();
    for (int i = 0; i < int(next.groups.size()) && i < fields.size(); ++i)
        next.groups[i].field = fields[i].trimmed();
    change(next, QStringLiteral("Group Field"));
}

void LayoutDesigner::addGroup() {
    Layout next = m_layout;
    Group group;
    // Looks for the smallest number whose default header name is free. If the headers for 1 and 3
    // exist, the new group gets 2, and its footer takes the same number.
    int n = 1;
    while (std::any_of(next.groups.begin(), next.groups.end(), [&](const Group& g) {
        return g.header.name == defaultSectionName(SectionKind::GroupHeader, n);
    }))
        ++n;
    group.header.kind = SectionKind::GroupHeader;
    group.header.name = defaultSectionName(SectionKind::GroupHeader, n);
    group.header.height = 360;
    group.footer.kind = SectionKind::GroupFooter;
    group.footer.name = defaultSectionName(SectionKind::GroupFooter, n);
    next.groups.push_back(std::move(group));  // innermost
    change(next, QStringLiteral("Add Group"));
    m_canvas->setSelection({});
    // The new group is the last row, and the list has it already because change() refreshed it.
    selectGroup(m_groupFields->rowCount() - 1);
}

// Removes the selected group, or the innermost one if no row is current. With no groups at all the
// row becomes -1 and the method returns. Header and footer go with the group, including their
// controls.
void LayoutDesigner::removeGroup() {
    const int row =
        m_groups->currentIndex().isValid() ? m_groups->currentIndex().row() : int(m_layout.groups.size()) - 1;
    if (row < 0 || row >= int(m_layout.groups.size()))
        return;
    Layout next = m_layout;
    next.groups.erase(next.groups.begin() + row);
    m_canvas->setSelection({});
    change(next, QStringLiteral("Remove Group"));
}

// Fills the grid for what is selected: the controls if there are some, else the current section,
// else the report. propertyEdited makes the same choice in the same order, so an edited value goes
// to the thing that was shown.
void LayoutDesigner::showProperties() {
    std::vector<Property> shown;
    const auto& selection = m_canvas->selection();
    const auto sections = m_layout.sections();
    if (!selection.empty()) {
        for (const ControlProperty& p : controlProperties()) {
            // A name belongs to one control, so it is left out when several are selected.
            if (p.single && selection.size() > 1)
                continue;
            bool applies = false;
            QVariant value;
            bool first = true;
            bool mixed = false;
            for (const ControlRef& ref : selection) {
                // Indexes without a check, so the selection must already fit m_layout. That is why
                // the canvas is told about a new layout before this method runs.
                const Control& c = sections[ref.section]->controls[ref.index];
                // Controls without this property have no say in its value. For a label and a line
                // together, "Text" is shown with the label's text and is not treated as mixed.
                if (!appliesTo(p.name, c.kind))
                    continue;
                applies = true;
                const QVariant v = p.get(c);
                if (first)
                    value = v;
                else if (v != value)
                    mixed = true;
                first = false;
            }
            if (!applies)
                continue;
            // Controls that disagree give an empty value, so the grid does not show one control's
            // value as if it held for all. The last flag is true for a property without a setter.
            Property shownProperty{p.name,
                                   mixed ? QVariant() : value,
                                   p.choices,
                                   p.type == ControlProperty::Switch,
                                   p.type == ControlProperty::Number,
                                   !p.set};
            if (p.type == ControlProperty::Choice && p.choices.isEmpty())
                shownProperty.choices.clear();
            shown.push_back(std::move(shownProperty));
        }
    } else if (m_canvas->currentSection() >= 0 && m_canvas->currentSection() < int(sections.size())) {
        // The current section is checked against the section count above, because it may name a
        // band that has gone.
        const Section& s = *sections[m_canvas->currentSection()];
        const QString newPage = kNewPages[int(s.newPage)];
        shown = {{QStringLiteral("Section"), s.name, {}, false, false, false},
                 {QStringLiteral("Height"),
                  std::round(s.height / TwipsPerInch * 1000) / 1000,
                  {},
                  false,
                  true,
                  false},
                 {QStringLiteral("Can Grow"), s.canGrow, {}, true},
                 {QStringLiteral("Can Shrink"), s.canShrink, {}, true},
                 {QStringLiteral("Keep Together"), s.keepTogether, {}, true},
                 {QStringLiteral("Visible"), s.visible, {}, true},
                 {QStringLiteral("New Page"), newPage, kNewPages},
                 {QStringLiteral("Back Color"), colourText(s.backColor)}};
    } else {
        shown = {{QStringLiteral("Report"), m_layout.name},
                 {QStringLiteral("Orientation"),
                  m_layout.page.landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"),
                  {QStringLiteral("Portrait"), QStringLiteral("Landscape")}},
                 {QStringLiteral("Left Margin"), m_layout.page.left / TwipsPerInch, {}, false, true},
                 {QStringLiteral("Right Margin"), m_layout.page.right / TwipsPerInch, {}, false, true},
                 {QStringLiteral("Top Margin"), m_layout.page.top / TwipsPerInch, {}, false, true},
                 {QStringLiteral("Bottom Margin"), m_layout.page.bottom / TwipsPerInch, {}, false, true}};
    }
    m_grid->propertyModel()->setProperties(std::move(shown));
}

// Applies one edited value to a copy of the layout and hands that to change(). Because the copy is
// edited, a refused value is dropped simply by returning.
void LayoutDesigner::propertyEdited(const QString& name, const QVariant& value) {
    Layout next = m_layout;
    auto sections = next.sections();
    const auto& selection = m_canvas->selection();
    if (!selection.empty()) {
        for (const ControlProperty& p : controlProperties()) {
            if (p.name != name || !p.set)
                continue;
            for (const ControlRef& ref : selection) {
                Control& c = sections[ref.section]->controls[ref.index];
                // One value goes to all selected controls that have the property; the others stay
                // as they are, as showProperties left them out.
                if (appliesTo(name, c.kind))
                    p.set(c, value);
            }
        }
        // The grid offers the name for a single control only, so the first ref is the renamed one.
        if (name == QLatin1String("Name")) {
            const Control& renamed = sections[selection.front().section]->controls[selection.front().index];
            // Counts controls of this name over all sections, ignoring case. The renamed control
            // finds itself, so 1 is right and 2 or more means the name is taken: with "Total"
            // present, "total" is refused. Calling showProperties puts the old name back into the
            // grid.
            int same = 0;
            for (const Section* s : sections)
                same += int(std::count_if(s->controls.begin(), s->controls.end(), [&](const Control& c) {
                    return c.name.compare(renamed.name, Qt::CaseInsensitive) == 0;
                }));
            if (renamed.name.isEmpty() || same > 1) {
                showProperties();  // a name must be there and be the control's own
                return;
            }
        }
    } else if (m_canvas->currentSection() >= 0 && m_canvas->currentSection() < int(sections.size())) {
        // A blank section name fails the first test and matches none of the others, so the copy
        // stays equal and nothing is recorded. The height is held between 0 and the height of the
        // page.
        Section& s = *sections[m_canvas->currentSection()];
        if (name == QLatin1String("Section") && !value.toString().trimmed().isEmpty())
            s.name = value.toString().trimmed();
        else if (name == QLatin1String("Height"))
            s.height = std::clamp(std::round(value.toDouble() * TwipsPerInch), 0.0, next.page.height());
        else if (name == QLatin1String("Can Grow"))
            s.canGrow = value.toBool();
        else if (name == QLatin1String("Can Shrink"))
            s.canShrink = value.toBool();
        else if (name == QLatin1String("Keep Together"))
            s.keepTogether = value.toBool();
        else if (name == QLatin1String("Visible"))
            s.visible = value.toBool();
        else if (name == QLatin1String("New Page"))
            s.newPage = NewPage(std::max(0, int(kNewPages.indexOf(value.toString()))));
        else if (name == QLatin1String("Back Color"))
            s.backColor = colourOf(value);
    } else {
        if (name == QLatin1String("Report"))
            next.name = value.toString().trimmed();
        else if (name == QLatin1String("Orientation"))
            next.page.landscape = value.toString() == QLatin1String("Landscape");
        else if (name.endsWith(QLatin1String("Margin"))) {
            // Margins are kept between 0 and 4 inches: 5 inches is 7200 twips and becomes 5760.
            // The first word of the property picks the side, with the bottom margin as the
            // remaining case.
            const double twips =
                std::clamp(std::round(value.toDouble() * TwipsPerInch), 0.0, 4 * TwipsPerInch);
            (name.startsWith(QLatin1String("Left"))    ? next.page.left
             : name.startsWith(QLatin1String("Right")) ? next.page.right
             : name.startsWith(QLatin1String("Top"))   ? next.page.top
                                                       : next.page.bottom) = twips;
        }
    }
    // A copy, because selection refers to the canvas's own list, which the canvas may alter while
    // it takes in the new layout. Editing values moves no control to another index, so the same
    // refs can be set again afterwards.
    const auto keep = selection;
    change(next, name);
    m_canvas->setSelection(keep);
}

// Keeps copies of the controls in the designer's own list, not in the system clipboard, so later
// edits of the originals do not reach them. The previous content is replaced.
void LayoutDesigner::copySelection() {
    m_clipboard.clear();
    const auto sections = m_layout.sections();
    for (const ControlRef& ref : m_canvas->selection())
        m_clipboard.push_back(sections[ref.section]->controls[ref.index]);
}

// The copy has to come first, since deleting clears the selection it reads.
void LayoutDesigner::cutSelection() {
    copySelection();
    deleteSelection();
}

// Puts the copied controls into the current section, or the detail if there is none, and selects
// them. All of them go to that one section, even if they were copied from several.
void LayoutDesigner::paste() {
    if (m_clipboard.empty())
        return;
    Layout next = m_layout;
    auto sections = next.sections();
    int target = m_canvas->currentSection();
    // The detail's number depends on how many bands stand before it, so it is found by its address
    // in the section list of the same copy.
    if (target < 0 || target >= int(sections.size()))
        target = int(std::find(sections.begin(), sections.end(), &next.detail) - sections.begin());
    Section& section = *sections[target];
    std::vector<ControlRef> pasted;
    for (Control c : m_clipboard) {
        const QString stem = c.name.trimmed().isEmpty() ? QStringLiteral("Control") : c.name;
        QString name = stem;
        // Tries the copied name first, then _1, _2 and so on. The search runs on the copy being
        // filled, so it also sees controls pasted earlier in this loop. With "Total" and "Total_1"
        // present the new one is "Total_2".
        for (int n = 1; next.findControl(name); ++n)
            name = stem + QStringLiteral("_") + QString::number(n);
        c.name = name;
        // Shifted by one grid step right and down, so that the copy does not lie exactly over its
        // original.
        c.rect.translate(m_canvas->gridTwips(), m_canvas->gridTwips());
        // Keeps the control within the print width. With a width of 9360, a control 2000 wide that
        // would start at 8090 is moved to 7360. The inner max keeps the upper bound from falling
        // below 0 for a control wider than the page, which std::clamp does not allow.
        c.rect.moveLeft(
            std::clamp(c.rect.left(), 0.0, std::max(0.0, next.page.printWidth() - c.rect.width())));
        // The band grows if it is too low for the pasted control, and it is not made smaller.
        section.height = std::max(section.height, c.rect.bottom());
        section.controls.push_back(c);
        pasted.push_back({target, int(section.controls.size()) - 1});
    }
    change(next, QStringLiteral("Paste"));
    m_canvas->setSelection(pasted);
}

void LayoutDesigner::deleteSelection() {
    // A copy of the list, since it is sorted here and the canvas selection is cleared before the
    // end.
    auto selection = m_canvas->selection();
    if (selection.empty())
        return;
    Layout next = m_layout;
    auto sections = next.sections();
    std::sort(selection.begin(), selection.end());
    // Goes from the last control to the first, so an erase shifts only indexes that are already
    // done. For 1 and 3 in one section, 3 goes first; the other way round, the control at 3 would
    // have moved to 2.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
        sections[it->section]->controls.erase(sections[it->section]->controls.begin() + it->index);
    // The old refs would name other controls or lie past the end once the layout has changed, so
    // they are dropped first.
    m_canvas->setSelection({});
    change(next, QStringLiteral("Delete"));
}

// Selects within the current section, or across the whole layout when no section is current.
void LayoutDesigner::selectAll() {
    std::vector<ControlRef> all;
    const auto sections = m_layout.sections();
    const int only = m_canvas->currentSection();
    for (int s = 0; s < int(sections.size()); ++s)
        if (only < 0 || s == only)
            for (int i = 0; i < int(sections[s]->controls.size()); ++i)
                all.push_back({s, i});
    m_canvas->setSelection(all);
}

// Brings the selected controls in line with the first one in the selection, which keeps its place.
// Fewer than two controls leave nothing to align.
void LayoutDesigner::alignSelection(AlignEdge edge) {
    const auto selection = m_canvas->selection();
    if (selection.size() < 2)
        return;
    Layout next = m_layout;
    auto sections = next.sections();
    // Copied by value, as the loop also visits the first control and writes to its rectangle.
    const QRectF first = sections[selection.front().section]->controls[selection.front().index].rect;
    for (const ControlRef& ref : selection) {
        QRectF& r = sections[ref.section]->controls[ref.index].rect;
        // The first four cases move a control and keep its size, the last two change its size and
        // keep its top left corner. Positions count from the section's own top, so aligning tops
        // across sections gives equal distances from each band's top.
        switch (edge) {
            case AlignEdge::Left:
                r.moveLeft(first.left());
                break;
            case AlignEdge::Right:
                r.moveRight(first.right());
                break;
            case AlignEdge::Top:
                r.moveTop(first.top());
                break;
            case AlignEdge::Bottom:
                r.moveBottom(first.bottom());
                break;
            case AlignEdge::Width:
                r.setWidth(first.width());
                break;
            case AlignEdge::Height:
                r.setHeight(first.height());
                break;
        }
        // A control larger than the first can be pushed out of the section. With a right edge at
        // 1000 and a width of 1500 the left would be -500; it is set to 0, and the right edge then
        // lies at 1500.
        r.moveLeft(std::max(0.0, r.left()));
        r.moveTop(std::max(0.0, r.top()));
    }
    change(next, QStringLiteral("Align"));
    // Aligning changes no index, so the same controls are selected again, with the first still in
    // front for a further alignment.
    m_canvas->setSelection(selection);
}

}  // namespace zv::report
