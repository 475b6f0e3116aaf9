/*
 * Shows a report layout as stacked bands and edits it by mouse and keyboard. The layout is
 * measured in twips and the screen in pixels: relayout() sets the band tops in m_bandTop, from
 * which bodyRect() and controlRect() derive the places that painting and hit tests share. A press
 * chooses a kind of drag, moves follow it and the release completes it. Changes to the layout lie
 * between beginEdit(), which copies it, and finishEdit(), which emits edited with that copy if
 * something changed. Controls are referred to by section and index, so a layout changed from
 * outside needs layoutReplaced().
 */
#include "reportengine/designer/layout_canvas.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace zv::report {

namespace {

constexpr int kMargin = 24;  // left of the bands, where the section kinds' colours run
constexpr int kTitle = 20;   // the title strip of a band
constexpr int kEdge = 4;     // how near the lower edge of a band a press drags its height
constexpr int kHandle = 7;
// In twips, 1440 to the inch, so 30 is 2 pixels at 96 dpi and zoom 1. It keeps a resized control
// large enough to find again.
constexpr double kMinSize = 30;

QString kindName(SectionKind kind) {
    switch (kind) {
        case SectionKind::ReportHeader:
            return QStringLiteral("Report Header");
        case SectionKind::PageHeader:
            return QStringLiteral("Page Header");
        case SectionKind::GroupHeader:
            return QStringLiteral("Group Header");
        case SectionKind::Detail:
            return QStringLiteral("Detail");
        case SectionKind::GroupFooter:
            return QStringLiteral("Group Footer");
        case SectionKind::PageFooter:
            return QStringLiteral("Page Footer");
        case SectionKind::ReportFooter:
            return QStringLiteral("Report Footer");
    }
    return {};
}

QColor kindColour(SectionKind kind) {
    switch (kind) {
        case SectionKind::ReportHeader:
        case SectionKind::ReportFooter:
            return QColor(0x8e, 0x6c, 0xb8);
        case SectionKind::PageHeader:
        case SectionKind::PageFooter:
            return QColor(0x3d, 0x7e, 0xc4);
        case SectionKind::GroupHeader:
        case SectionKind::GroupFooter:
            return QColor(0x3f, 0xa3, 0x7a);
        case SectionKind::Detail:
            return QColor(0xd8, 0x8a, 0x2d);
    }
    return Qt::gray;
}

bool isLine(const Control& control) {
    return control.kind == ControlKind::Line;
}

// The group a group section belongs to, for its title.
const Group* groupOf(const Layout& layout, const Section* section) {
    // Compares addresses, so the section must belong to this very layout; a section of a copy
    // finds no group.
    for (const Group& group : layout.groups)
        if (&group.header == section || &group.footer == section)
            return &group;
    return nullptr;
}

// Handles are numbered clockwise from the top left corner (0) to the middle of the left side (7),
// as in handleAt(). Opposite handles, such as 1 and 5, share a shape. The index is not checked.
Qt::CursorShape handleCursor(int handle) {
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    return shapes[handle];
}

}  // namespace

LayoutCanvas::LayoutCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DesignSurface"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // change over handles and band edges.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xe4, 0xe7, 0xec));
    setPalette(palette);
}

// The canvas keeps the pointer and edits the caller's layout in place, so the layout must stay
// alive while it is shown. Null is accepted and leaves an empty surface.
void LayoutCanvas::setLayout(Layout* layout, FrameControls frame) {
    m_layout = layout;
    m_frame = std::move(frame);
    m_selection.clear();
    m_section = -1;
    relayout();
    Q_EMIT selectionChanged();
}

// For a layout whose contents changed behind the same pointer. References are positions, so those
// that no longer lead to a control are dropped before the selection is drawn or edited again.
void LayoutCanvas::layoutReplaced() {
    const int sections = m_layout ? int(m_layout->sections().size()) : 0;
    // controlOf() checks against the layout itself and not m_bandTop, so it can be used before
    // relayout().
    std::erase_if(m_selection, [&](const ControlRef& ref) { return !controlOf(ref); });
    if (m_section >= sections)
        m_section = -1;
    relayout();
    Q_EMIT selectionChanged();
}

void LayoutCanvas::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    relayout();
}

void LayoutCanvas::setGridTwips(double twips) {
    // The lower bound also keeps the grid above zero, which snap() divides by and the dot loops in
    // paintEvent() step by.
    m_grid = std::max(15.0, twips);
    update();
}

// At 96 dpi and zoom 1 a pixel is 1440 / 96 = 15 twips; at zoom 2 it is 7.5. The floor of 1 dpi
// avoids a division by zero.
double LayoutCanvas::twipsPerPixel() const {
    return TwipsPerInch / (std::max(logicalDpiX(), 1) * m_zoom);
}

// Must run after a change of zoom, section heights or number of sections, since bodyRect() relies
// on m_bandTop matching the layout.
void LayoutCanvas::relayout() {
    m_bandTop.clear();
    int y = 8;
    if (m_layout) {
        const double s = 1.0 / twipsPerPixel();
        for (const Section* section : m_layout->sections()) {
            m_bandTop.push_back(y);
            // A band takes its title, its body and one pixel for the line below. At 15 twips a
            // pixel, a first band of 1440 twips starts at 8 and the next at 8 + 20 + 96 + 1 = 125.
            y += kTitle + int(std::lround(section->height * s)) + 1;
        }
    }
    // sizeHint() reads m_bandTop, so this has to come after the loop that fills it.
    setMinimumSize(sizeHint());
    // The height follows the layout exactly, while a canvas already wider than its hint keeps its
    // width.
    resize(std::max(width(), sizeHint().width()), sizeHint().height());
    updateGeometry();
    update();
}

QSize LayoutCanvas::sizeHint() const {
    if (!m_layout)
        return {400, 300};
    const int width = int(std::lround(m_layout->page.printWidth() / twipsPerPixel()));
    // bodyRect() is in canvas coordinates, so the bottom of the last band already includes the
    // bands above it.
    const int height = m_bandTop.empty() ? 0 : bodyRect(int(m_bandTop.size()) - 1).bottom();
    return {kMargin + width + 40, height + 60};
}

QRect LayoutCanvas::bodyRect(int section) const {
    // An empty rectangle stands for an unknown section, so callers can pass -1 without a check of
    // their own.
    if (!m_layout || section < 0 || section >= int(m_bandTop.size()))
        return {};
    const double s = 1.0 / twipsPerPixel();
    const Section* band = m_layout->sections()[section];
    return QRect(kMargin, m_bandTop[section] + kTitle, int(std::lround(m_layout->page.printWidth() * s)),
                 int(std::lround(band->height * s)));
}

QRect LayoutCanvas::controlRect(const ControlRef& ref) const {
    const Control* c = controlOf(ref);
    if (!c)
        return {};
    const double s = 1.0 / twipsPerPixel();
    const QPoint origin = bodyRect(ref.section).topLeft();
    // Position and size are rounded separately, and the size is at least one pixel, so a
    // horizontal line of height 0 can still be drawn and hit.
    return QRect(origin.x() + int(std::lround(c->rect.left() * s)),
                 origin.y() + int(std::lround(c->rect.top() * s)),
                 std::max(1, int(std::lround(c->rect.width() * s))),
                 std::max(1, int(std::lround(c->rect.height() * s))));
}

// Returns null for a reference that leads nowhere. The pointer goes into the section's vector, so
// it must not be kept while controls are added or removed.
const Control* LayoutCanvas::controlOf(const ControlRef& ref) const {
    if (!m_layout)
        return nullptr;
    const auto sections = m_layout->sections();
    if (ref.section < 0 || ref.section >= int(sections.size()))
        return nullptr;
    const auto& controls = sections[ref.section]->controls;
    return ref.index >= 0 && ref.index < int(controls.size()) ? &controls[ref.index] : nullptr;
}

const std::vector<Control>& LayoutCanvas::frameOf(int section) const {
    // Lets the function return a reference even when there is nothing to show.
    static const std::vector<Control> none;
    if (!m_layout || section < 0 || section >= int(m_layout->sections().size()))
        return none;
    const Section& band = *m_layout->sections()[section];
    // A band without includes has no frame controls, even if m_frame holds its name. The keys of
    // m_frame must be in lower case to be found.
    const auto found = band.includes.empty() ? m_frame.cend() : m_frame.constFind(band.name.toLower());
    return found == m_frame.cend() ? none : *found;
}

// Unlike controlOf(), this checks nothing: the layout must be set and the reference valid. The
// selection meets that because setSelection() and layoutReplaced() filter it.
Control& LayoutCanvas::control(const ControlRef& ref) {
    return m_layout->sections()[ref.section]->controls[ref.index];
}

void LayoutCanvas::setSelection(std::vector<ControlRef> selection) {
    std::erase_if(selection, [&](const ControlRef& ref) { return !controlOf(ref); });
    m_selection = std::move(selection);
    // The current section follows the first selected control; an empty selection leaves it
    // unchanged.
    if (!m_selection.empty())
        m_section = m_selection.front().section;
    update();
    Q_EMIT selectionChanged();
}

// The selected controls stay selected; only the highlighted band changes.
void LayoutCanvas::selectSection(int section) {
    m_section = section;
    update();
    Q_EMIT selectionChanged();
}

double LayoutCanvas::snap(double twips) const {
    // With a grid of 120 twips, 170 becomes 120 and 190 becomes 240. With snapping off, values are
    // still rounded to whole twips.
    return m_snap ? std::round(twips / m_grid) * m_grid : std::round(twips);
}

QPointF LayoutCanvas::toTwips(int section, const QPoint& point) const {
    const QPoint origin = bodyRect(section).topLeft();
    return QPointF(point - origin) * twipsPerPixel();
}

int LayoutCanvas::sectionAt(const QPoint& point) const {
    for (int i = 0; i < int(m_bandTop.size()); ++i) {
        const QRect body = bodyRect(i);
        // The title strip belongs to its band, and so does the separator pixel below the body, so
        // the bands leave no gap between them. Points in the left margin belong to no section.
        if (point.x() >= body.left() && point.x() <= body.right() && point.y() >= m_bandTop[i] &&
            point.y() <= body.bottom() + 1)
            return i;
    }
    return -1;
}

int LayoutCanvas::bandEdgeAt(const QPoint& point) const {
    for (int i = 0; i < int(m_bandTop.size()); ++i) {
        const QRect body = bodyRect(i);
        // This is the row of the separator line. If it lies at 124, presses from 120 to 128 take
        // the edge, including the top of the next band's title.
        const int bottom = body.top() + body.height();
        if (std::abs(point.y() - bottom) <= kEdge && point.x() >= kMargin - 8 &&
            point.x() <= body.right() + 8)
            return i;
    }
    return -1;
}

std::optional<ControlRef> LayoutCanvas::controlAt(const QPoint& point) const {
    if (!m_layout)
        return std::nullopt;
    const auto sections = m_layout->sections();
    // Within a section the search runs backwards, because later controls are painted over earlier
    // ones and the topmost should be hit.
    for (int s = 0; s < int(sections.size()); ++s)
        for (int i = int(sections[s]->controls.size()) - 1; i >= 0; --i) {
            // Two extra pixels on each side make thin lines easier to hit.
            const QRect r = controlRect({s, i}).adjusted(-2, -2, 2, 2);
            if (r.contains(point))
                return ControlRef{s, i};
        }
    return std::nullopt;
}

int LayoutCanvas::handleAt(const QPoint& point) const {
    if (m_selection.size() != 1)
        return -1;
    const QRect r = controlRect(m_selection.front());
    const QPoint points[] = {r.topLeft(),     QPoint(r.center().x(), r.top()),
                             r.topRight(),    QPoint(r.right(), r.center().y()),
                             r.bottomRight(), QPoint(r.center().x(), r.bottom()),
                             r.bottomLeft(),  QPoint(r.left(), r.center().y())};
    // The area is 9 pixels square, one more on each side than the 7 that are drawn. On a small
    // control the areas overlap and the lowest number wins.
    for (int i = 0; i < 8; ++i)
        if (QRect(points[i] - QPoint(kHandle / 2 + 1, kHandle / 2 + 1), QSize(kHandle + 2, kHandle + 2))
                .contains(point))
            return i;
    return -1;
}

// Copies the whole layout before the first change, so that finishEdit() can compare with it and
// hand it on.
void LayoutCanvas::beginEdit() {
    if (m_layout)
        m_before = *m_layout;
}

void LayoutCanvas::finishEdit(const QString& what) {
    // A press that moved nothing leaves the layouts equal and so reports no edit. The copy must
    // outlive the signal that carries it, hence the reset afterwards.
    if (m_before && m_layout && !(*m_layout == *m_before))
        Q_EMIT edited(*m_before, what);
    m_before.reset();
    relayout();
}

QString LayoutCanvas::uniqueName(ControlKind kind) const {
    // Indexed by the value of ControlKind, so the stems must keep the enum's order, and a new kind
    // needs a stem in its place.
    static const char* const stems[] = {"Label", "Field", "Check", "Line", "Shape", "Picture", "SubReport"};
    const QString stem = QLatin1String(stems[int(kind)]);
    // Takes the first free number: with Label1 and Label3 in the layout, the next label is Label2.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!m_layout->findControl(name))
            return name;
    }
}

// The order of the tests settles overlaps: the add tool, then a handle, a band edge, a control and
// last the empty surface. The first match decides what the following moves and the release do.
void LayoutCanvas::mousePressEvent(QMouseEvent* event) {
    if (!m_layout || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    m_pressAt = at;
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    m_startRects.clear();
    // Outside the bands the add tool has no section to add to, so the press is treated as an
    // ordinary one.
    if (m_addKind && sectionAt(at) >= 0) {
        m_drag = Drag::Add;
        m_dragSection = sectionAt(at);
        m_rubber = QRect(at, at);
        return;
    }
    if (const int handle = handleAt(at); handle >= 0) {
        m_drag = Drag::Resize;
        m_handle = handle;
        m_startRects.push_back(control(m_selection.front()).rect);
        beginEdit();
        return;
    }
    // The lower edge of a band comes before a control that touches it.
    if (const int edge = bandEdgeAt(at); edge >= 0) {
        m_drag = Drag::BandHeight;
        m_dragSection = edge;
        m_startHeight = m_layout->sections()[edge]->height;
        beginEdit();
        return;
    }
    if (const auto hit = controlAt(at)) {
        auto found = std::find(m_selection.begin(), m_selection.end(), *hit);
        if (adding) {
            if (found != m_selection.end()) {
                // Taking a control out of the selection starts no drag, so the controls that
                // remain do not move.
                m_selection.erase(found);
                update();
                Q_EMIT selectionChanged();
                return;
            }
            m_selection.push_back(*hit);
        } else if (found == m_selection.end()) {
            m_selection = {*hit};
        }
        m_section = hit->section;
        // These run parallel to m_selection, index by index; mouseMoveEvent() relies on both
        // keeping their order during the drag.
        for (const ControlRef& ref : m_selection)
            m_startRects.push_back(control(ref).rect);
        m_drag = Drag::Move;
        beginEdit();
        update();
        Q_EMIT selectionChanged();
        return;
    }
    // With Ctrl or Shift held, the old selection stays and the rubber band adds to it.
    if (!adding)
        m_selection.clear();
    m_section = sectionAt(at);
    m_drag = Drag::Rubber;
    m_rubber = QRect(at, at);
    update();
    Q_EMIT selectionChanged();
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!m_layout)
        return;
    // Measured from the press and applied to the starting rectangles, so that rounding and
    // snapping do not add up from one move to the next.
    const QPointF delta = QPointF(at - m_pressAt) * twipsPerPixel();
    switch (m_drag) {
        case Drag::None: {
            if (const int handle = handleAt(at); handle >= 0)
                setCursor(handleCursor(handle));
            else if (bandEdgeAt(at) >= 0)
                setCursor(Qt::SplitVCursor);
            else if (controlAt(at))
                setCursor(Qt::SizeAllCursor);
            else
                setCursor(m_addKind ? Qt::CrossCursor : Qt::ArrowCursor);
            return;
        }
        case Drag::Move: {
            const double width = m_layout->page.printWidth();
            for (size_t i = 0; i < m_selection.size(); ++i) {
                Control& c = control(m_selection[i]);
                const double height = m_layout->sections()[m_selection[i].section]->height;
                const QRectF& start = m_startRects[i];
                const double left =
                    std::clamp(snap(start.left() + delta.x()), 0.0, std::max(0.0, width - start.width()));
                const double top =
                    std::clamp(snap(start.top() + delta.y()), 0.0, std::max(0.0, height - start.height()));
                c.rect.moveTo(left, top);
            }
            update();
            return;
        }
        case Drag::Resize: {
            Control& c = control(m_selection.front());
            QRectF r = m_startRects.front();
            // A line may shrink to nothing in one direction, which is how it becomes exactly
            // horizontal or vertical.
            const double minimum = isLine(c) ? 0 : kMinSize;
            // Corner handles take part in two of these four tests: 0, for instance, moves both
            // left and top. An edge stops at the minimum distance from its opposite, so the
            // control cannot turn inside out.
            if (m_handle == 0 || m_handle == 6 || m_handle == 7)
                r.setLeft(std::min(snap(r.left() + delta.x()), r.right() - minimum));
            if (m_handle >= 2 && m_handle <= 4)
                r.setRight(std::max(snap(r.right() + delta.x()), r.left() + minimum));
            if (m_handle <= 2)
                r.setTop(std::min(snap(r.top() + delta.y()), r.bottom() - minimum));
            if (m_handle >= 4 && m_handle <= 6)
                r.setBottom(std::max(snap(r.bottom() + delta.y()), r.top() + minimum));
            // setLeft() and setTop() hold the opposite edge still, so a control pulled past the
            // band's corner is cut off at 0 and not shifted.
            r.setLeft(std::max(0.0, r.left()));
            r.setTop(std::max(0.0, r.top()));
            c.rect = r;
            update();
            return;
        }
        case Drag::BandHeight: {
            Section* section = m_layout->sections()[m_dragSection];
            // The band cannot be made shorter than the lowest bottom edge among its controls.
            double lowest = 0;
            for (const Control& c : section->controls)
                lowest = std::max(lowest, c.rect.bottom());
            section->height = std::clamp(snap(m_startHeight + delta.y()), lowest, m_layout->page.height());
            // The bands below move with this edge, so their tops are worked out again during the
            // drag.
            relayout();
            return;
        }
        case Drag::Rubber:
        case Drag::Add:
            // Normalized because the drag may go up or left of the press, which would give a
            // negative size.
            m_rubber = QRect(m_pressAt, at).normalized();
            update();
            return;
    }
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_layout || event->button() != Qt::LeftButton)
        return;
    // Reset before the work below, so that slots called by its signals find no drag in progress.
    const Drag drag = std::exchange(m_drag, Drag::None);
    switch (drag) {
        case Drag::None:
            return;
        case Drag::Move:
            finishEdit(QStringLiteral("Move"));
            return;
        case Drag::Resize:
            finishEdit(QStringLiteral("Size"));
            return;
        case Drag::BandHeight:
            finishEdit(QStringLiteral("Section Height"));
            return;
        case Drag::Rubber: {
            // A press without movement leaves a rectangle of one pixel, as QRect counts both
            // corners. Up to 2 pixels either way counts as a click and selects nothing further.
            if (m_rubber.width() > 2 || m_rubber.height() > 2) {
                const auto sections = m_layout->sections();
                for (int s = 0; s < int(sections.size()); ++s)
                    for (int i = 0; i < int(sections[s]->controls.size()); ++i)
                        if (m_rubber.intersects(controlRect({s, i})) &&
                            std::find(m_selection.begin(), m_selection.end(), ControlRef{s, i}) ==
                                m_selection.end())
                            m_selection.push_back({s, i});
                if (!m_selection.empty())
                    m_section = m_selection.front().section;
            }
            m_rubber = {};
            update();
            Q_EMIT selectionChanged();
            return;
        }
        case Drag::Add: {
            // The copy is taken now because dragging out a new control changes only m_rubber, not
            // the layout.
            beginEdit();
            Section* section = m_layout->sections()[m_dragSection];
            const ControlKind kind = *m_addKind;
            const QPointF from = toTwips(m_dragSection, m_rubber.topLeft());
            // A drag that begins in the title strip has a negative y and starts at the band's top.
            // At 15 twips a pixel and a grid of 120, a point 10 pixels in gives 150 and snaps to
            // 120.
            QRectF r(snap(std::max(0.0, from.x())), snap(std::max(0.0, from.y())), 0, 0);
            const QSizeF dragged = QSizeF(m_rubber.size()) * twipsPerPixel();
            const bool clicked = m_rubber.width() < 4 && m_rubber.height() < 4;
            // A click gives a default size of one inch by 270 twips; a drag gives its own, snapped
            // but not under kMinSize.
            r.setWidth(clicked ? 1440 : std::max(kMinSize, snap(dragged.width())));
            // A new line starts out horizontal however it was dragged; the handles can slope it
            // later.
            r.setHeight(kind == ControlKind::Line ? 0
                        : clicked                 ? 270
                                                  : std::max(kMinSize, snap(dragged.height())));
            if (kind == ControlKind::Subreport && clicked)
                r.setSize({6 * 1440.0, 540});
            Control c;
            c.kind = kind;
            c.name = uniqueName(kind);
            c.rect = r;
            if (kind == ControlKind::Label || kind == ControlKind::CheckBox)
                c.text = c.name;
            if (kind == ControlKind::Field)
                c.text = c.name;
            // Appended last, so the new control is painted on top and its index is the size less
            // one, as the selection below expects.
            section->controls.push_back(c);
            // The band grows to hold the control but does not shrink for it.
            section->height = std::max(section->height, r.bottom());
            m_selection = {{m_dragSection, int(section->controls.size()) - 1}};
            m_section = m_dragSection;
            m_rubber = {};
            // Comes before selectionChanged, so that the band positions already match the taller
            // section when listeners look.
            finishEdit(QStringLiteral("Add"));
            Q_EMIT selectionChanged();
            Q_EMIT controlAdded();
            return;
        }
    }
}

bool LayoutCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_layout) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto hit = controlAt(help->pos())) {
            const Control& c = *controlOf(*hit);
            QString tip = c.name;
            if (!c.dataField.isEmpty())
                tip += QStringLiteral(": ") + c.dataField;
            else if (!c.text.isEmpty() && c.text != c.name)
                tip += QStringLiteral(": ") + c.text;
            QToolTip::showText(help->globalPos(), tip, this);
        } else {
            QToolTip::hideText();
        }
        // Reports the event as handled even over empty surface, so no other tooltip is looked for.
        return true;
    }
    // Escape first clears a selection here, before the window's own Escape (its Exit) is asked.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_drag == Drag::None &&
            !m_selection.empty()) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press, which
            // keyPressEvent() uses to clear the selection.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Takes twips and does not snap, so a control off the grid keeps its offset. The whole selection
// moves as one edit, and each control is held inside its own band.
void LayoutCanvas::moveSelection(double dx, double dy) {
    if (!m_layout || m_selection.empty())
        return;
    beginEdit();
    const double width = m_layout->page.printWidth();
    for (const ControlRef& ref : m_selection) {
        Control& c = control(ref);
        const double height = m_layout->sections()[ref.section]->height;
        c.rect.moveTo(std::clamp(c.rect.left() + dx, 0.0, std::max(0.0, width - c.rect.width())),
                      std::clamp(c.rect.top() + dy, 0.0, std::max(0.0, height - c.rect.height())));
    }
    finishEdit(QStringLiteral("Move"));
}

// Left and top stay where they are, so controls grow and shrink at the right and bottom. The
// minimum is the same as for a drag with the mouse.
void LayoutCanvas::resizeSelection(double dw, double dh) {
    if (!m_layout || m_selection.empty())
        return;
    beginEdit();
    for (const ControlRef& ref : m_selection) {
        Control& c = control(ref);
        const double minimum = isLine(c) ? 0 : kMinSize;
        c.rect.setWidth(std::max(minimum, c.rect.width() + dw));
        c.rect.setHeight(std::max(minimum, c.rect.height() + dh));
    }
    finishEdit(QStringLiteral("Size"));
}

void LayoutCanvas::keyPressEvent(QKeyEvent* event) {
    const bool fine = event->modifiers() & Qt::ControlModifier;
    const bool size = event->modifiers() & Qt::ShiftModifier;
    // Ctrl makes the step 15 twips, one pixel at 96 dpi and zoom 1. Shift changes size instead of
    // position, so Ctrl+Shift+Right widens by 15 and Shift+Up lowers the height by one grid step.
    const double step = fine ? 15 : m_grid;
    double dx = 0, dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        case Qt::Key_Escape:
            if (m_drag == Drag::None && !m_selection.empty()) {
                setSelection({});
                return;
            }
            // The base class ignores the key, which lets it travel on to the parent widget. The
            // same goes for arrows without a selection, so a surrounding scroll area can use them.
            QWidget::keyPressEvent(event);
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (m_selection.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (size)
        resizeSelection(dx, dy);
    else
        moveSelection(dx, dy);
}

// Draws a design view, not the printed result: bound controls show their column names. With frame
// set, the control comes from frameOf() and appears in grey without its background.
void LayoutCanvas::paintControl(QPainter& painter, const Control& c, const QRect& r, bool frame) const {
    const double s = 1.0 / twipsPerPixel();
    const QColor ink =
        frame ? QColor(0x9a, 0xa0, 0xaa) : (c.foreColor.isValid() ? c.foreColor : QColor(Qt::black));
    if (c.backColor.isValid() && c.backColor.alpha() > 0 && !frame)
        painter.fillRect(r, c.backColor);
    QFont font(c.font.family);
    // Points become twips and then pixels: 10 points are 200 twips, or 13 pixels at 15 twips each.
    // Qt does not accept a pixel size below 1, hence the minimum.
    font.setPixelSize(std::max(1, int(std::lround(c.font.size * TwipsPerPoint * s))));
    font.setBold(c.font.bold);
    font.setItalic(c.font.italic);
    font.setUnderline(c.font.underline);
    painter.setFont(font);
    const Qt::Alignment align = c.align == Align::Center  ? Qt::AlignHCenter
                                : c.align == Align::Right ? Qt::AlignRight
                                                          : Qt::AlignLeft;
    const int flags = int(align) | Qt::AlignTop | (c.wordWrap ? Qt::TextWordWrap : 0);
    const QPen outline(frame ? QColor(0xd0, 0xd4, 0xda) : QColor(0xb4, 0xbc, 0xc8), 1, Qt::DotLine);
    switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::Field: {
            painter.setPen(outline);
            // drawRect() paints one pixel beyond the given width and height, so the rectangle is
            // reduced to keep the outline inside.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            QString text = c.kind == ControlKind::Field && !c.dataField.isEmpty() ? c.dataField : c.text;
            // Page number and page count have no value in the designer; "#" and "##" stand in when
            // there is neither a column nor a text.
            if (c.pageField == PageField::PageNumber && text.isEmpty())
                text = QStringLiteral("#");
            if (c.pageField == PageField::PageCount && text.isEmpty())
                text = QStringLiteral("##");
            if (c.kind == ControlKind::Field && text.isEmpty())
                text = c.name;
            painter.setPen(c.kind == ControlKind::Field && !frame ? ink.darker(100) : ink);
            // A text that does not fit its box on one line (a field's column name, mostly) ends in
            // an ellipsis rather than being cut off mid-letter; the tooltip shows it whole.
            const QRect inside = r.adjusted(1, 0, -1, 0);
            const QFontMetrics metrics = painter.fontMetrics();
            // Wrapped text is shortened too if the box is lower than two lines, as wrapping would
            // then hide the rest.
            if (metrics.horizontalAdvance(text) > inside.width() &&
                (!c.wordWrap || inside.height() < 2 * metrics.height()))
                text = metrics.elidedText(text, Qt::ElideRight, inside.width());
            painter.drawText(inside, flags, text);
            if (c.kind == ControlKind::Field && !frame) {
                // A small blue mark in the corner tells a field from a label, which has the same
                // outline.
                painter.fillRect(QRect(r.left(), r.top(), 3, std::min(r.height(), 3)),
                                 QColor(0x3d, 0x7e, 0xc4));
            }
            return;
        }
        case ControlKind::CheckBox: {
            painter.setPen(outline);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            // The box is 180 twips, 12 pixels at 15 twips each, but no higher than the control
            // allows and at least 4 pixels.
            const int box = std::min(r.height() - 2, int(std::lround(180 * s)));
            painter.setPen(QPen(ink, 1));
            const QRect square(r.left() + 2, r.top() + 1, std::max(box, 4), std::max(box, 4));
            painter.drawRect(square);
            if (c.checked)
                painter.drawLine(square.topLeft(), square.bottomRight());
            painter.drawText(r.adjusted(square.width() + 6, 0, 0, 0), flags,
                             c.dataField.isEmpty() ? c.text : c.dataField);
            return;
        }
        case ControlKind::Line:
            painter.setPen(QPen(ink, std::max(1.0, c.lineWidth * s)));
            // controlRect() gives a horizontal line a height of 1, so subtracting one puts both
            // ends on the same row.
            painter.drawLine(r.topLeft(),
                             QPoint(r.left() + r.width() - 1, r.top() + std::max(0, r.height() - 1)));
            return;
        case ControlKind::Box:
            painter.setPen(QPen(ink, std::max(1.0, c.lineWidth * s)));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            return;
        case ControlKind::Picture:
            painter.fillRect(r, QColor(0xf2, 0xf4, 0xf7));
            painter.setPen(QPen(QColor(0x9a, 0xa4, 0xb4), 1));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.drawLine(r.topLeft(), r.bottomRight());
            painter.drawLine(r.bottomLeft(), r.topRight());
            painter.setPen(ink);
            painter.drawText(r, Qt::AlignCenter,
                             c.dataField.isEmpty() ? QStringLiteral("Picture") : c.dataField);
            return;
        case ControlKind::Subreport: {
            painter.fillRect(r, frame ? QColor(0xf0, 0xf0, 0xf0) : QColor(0xfb, 0xf6, 0xe6));
            painter.setPen(QPen(QColor(0xc8, 0xa8, 0x50), 1, Qt::DashLine));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            painter.setPen(ink);
            QFont small = painter.font();
            small.setPixelSize(std::max(9, int(std::lround(8 * TwipsPerPoint * s))));
            painter.setFont(small);
            // arg() with two strings fills both places in one pass, so a "%1" or "%2" inside the
            // name is not replaced.
            painter.drawText(r.adjusted(4, 1, -4, -1), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Subreport %1: %2").arg(c.name, c.reportFile));
            return;
        }
    }
}

void LayoutCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (!m_layout)
        return;
    const auto sections = m_layout->sections();
    const double s = 1.0 / twipsPerPixel();
    for (int i = 0; i < int(sections.size()); ++i) {
        const Section* section = sections[i];
        const QRect body = bodyRect(i);
        const QRect title(kMargin, m_bandTop[i], body.width(), kTitle);
        // Skips bands outside the area to repaint. The test is widened to the left for the colour
        // strip and downwards for the separator line, which lie outside title and body.
        if (!title.united(body).adjusted(-kMargin, 0, 0, 2).intersects(event->rect()))
            continue;
        const bool current = i == m_section;
        painter.fillRect(QRect(kMargin - 8, title.top(), 6, kTitle + body.height()),
                         kindColour(section->kind));
        painter.fillRect(title, current ? QColor(0xc9, 0xd8, 0xf0) : QColor(0xd6, 0xdb, 0xe3));
        painter.setPen(QColor(0x2b, 0x33, 0x40));
        QFont titleFont = font();
        titleFont.setBold(true);
        painter.setFont(titleFont);
        QString caption = section->name + QStringLiteral("  ·  ") + kindName(section->kind);
        if (const Group* group = groupOf(*m_layout, section);
            group && section->kind == SectionKind::GroupHeader)
            caption += group->field.isEmpty() ? QStringLiteral("  ·  all rows")
                                              : QStringLiteral("  ·  group on ") + group->field;
        if (!section->visible)
            caption += QStringLiteral("  ·  hidden");
        painter.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);

        painter.fillRect(body, section->backColor.isValid() ? section->backColor : QColor(Qt::white));
        // Dots closer than 6 pixels would blur into a tint. A grid of 120 twips is 8 pixels apart
        // at zoom 1 and 96 dpi and is drawn; at zoom 0.5 it is 4 and is left out.
        if (m_grid * s >= 6) {
            std::vector<QPoint> dots;
            for (double y = 0; y * s < body.height(); y += m_grid)
                for (double x = 0; x * s < body.width(); x += m_grid)
                    dots.emplace_back(body.left() + int(x * s), body.top() + int(y * s));
            painter.setPen(QColor(0xc4, 0xca, 0xd4));
            painter.drawPoints(dots.data(), int(dots.size()));
        }
        painter.save();
        // Controls that reach beyond their band are cut off there; save() and restore() keep the
        // clip from affecting the next band.
        painter.setClipRect(body.adjusted(0, 0, 1, 1));
        // Painted before the band's own controls, so they lie underneath. They are not in this
        // layout, so controlRect() cannot place them and the rectangle is worked out here.
        for (const Control& c : frameOf(i)) {
            const QRect r(body.left() + int(c.rect.left() * s), body.top() + int(c.rect.top() * s),
                          std::max(1, int(c.rect.width() * s)), std::max(1, int(c.rect.height() * s)));
            paintControl(painter, c, r, true);
        }
        // Painted in index order, so the last control ends up on top, matching the backward search
        // in controlAt().
        for (int c = 0; c < int(section->controls.size()); ++c)
            paintControl(painter, section->controls[c], controlRect({i, c}), false);
        painter.restore();
        painter.setPen(QPen(QColor(0x8c, 0x96, 0xa6), 1));
        // Drawn in the pixel that relayout() reserves below the body, the same row that
        // bandEdgeAt() measures from.
        painter.drawLine(body.left(), body.top() + body.height(), body.right(), body.top() + body.height());
    }

    const QColor accent(0x1f, 0x6f, 0xd1);
    // Drawn after the bands and outside their clip, so that neither a later band nor a band's edge
    // hides the marks.
    for (const ControlRef& ref : m_selection) {
        const QRect r = controlRect(ref);
        painter.setPen(QPen(accent, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(-1, -1, 0, 0));
    }
    if (m_selection.size() == 1) {
        const QRect r = controlRect(m_selection.front());
        // The points must stay the same, and in the same order, as in handleAt(), or presses would
        // take a different handle from the one shown.
        const QPoint points[] = {r.topLeft(),     QPoint(r.center().x(), r.top()),
                                 r.topRight(),    QPoint(r.right(), r.center().y()),
                                 r.bottomRight(), QPoint(r.center().x(), r.bottom()),
                                 r.bottomLeft(),  QPoint(r.left(), r.center().y())};
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(accent);
        for (const QPoint& p : points)
            painter.drawRect(QRect(p - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle)));
    }
    // The release handler empties m_rubber, and a null rectangle means that no rubber band is
    // shown.
    if (!m_rubber.isNull()) {
        painter.setPen(QPen(accent, 1, Qt::DotLine));
        painter.setBrush(QColor(0x1f, 0x6f, 0xd1, 30));
        painter.drawRect(m_rubber);
    }
}

}  // namespace zv::report
