#pragma once
// The design surface of a layout: its sections as bands one below the other, each with a title
// strip and a body whose height is dragged at its lower edge, and the controls on a grid. The canvas
// edits the layout it is given; after each finished edit it says what the layout was before, so the
// designer can undo it.

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

#include "reportengine/layout.h"

namespace zv::report {

// A control of the layout: its section (in print order) and its place in that section.
struct ControlRef {
    int section = -1;
    int index = -1;
    bool operator==(const ControlRef&) const = default;
    auto operator<=>(const ControlRef&) const = default;
};

// The controls that sections include from other files, by lower-case section name.
using FrameControls = QHash<QString, std::vector<Control>>;

class LayoutCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit LayoutCanvas(QWidget* parent = nullptr);

    // The layout to show and edit; `frame` holds the controls the sections include from other
    // files, drawn grey and not editable (may be empty).
    void setLayout(Layout* layout, FrameControls frame = {});
    void layoutReplaced();  // after undo, redo or a property change: keep what can be kept selected

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double gridTwips() const { return m_grid; }
    void setGridTwips(double twips);
    void setSnapToGrid(bool snap) { m_snap = snap; }
    bool snapToGrid() const { return m_snap; }

    // The kind a press on a band adds; empty: pointer (select, move, size).
    void setAddKind(std::optional<ControlKind> kind) { m_addKind = kind; }
    std::optional<ControlKind> addKind() const { return m_addKind; }

    const std::vector<ControlRef>& selection() const { return m_selection; }
    void setSelection(std::vector<ControlRef> selection);
    int currentSection() const { return m_section; }  // the section last clicked or holding the selection
    void selectSection(int section);

    // Geometry for tests and the designer: where a section's body and a control are drawn.
    QRect bodyRect(int section) const;
    QRect controlRect(const ControlRef& ref) const;
    double twipsPerPixel() const;
    // The controls a section includes from another file, as drawn in its band (none: empty).
    const std::vector<Control>& frameOf(int section) const;
    int sectionCount() const { return int(m_bandTop.size()); }
    const Layout* designedLayout() const { return m_layout; }
    QSize sizeHint() const override;

    // Moves the selection by whole twips (keyboard moves), or sizes it.
    void moveSelection(double dx, double dy);
    void resizeSelection(double dw, double dh);

Q_SIGNALS:
    void selectionChanged();
    // An edit has finished; `before` is the layout as it was, `what` names the edit ("Move").
    void edited(const zv::report::Layout& before, const QString& what);
    // A control was added with the add tool; the designer returns to the pointer.
    void controlAdded();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight, Rubber, Add };
    // Which of the eight handles of the single selection lies under a point: 0..7, or -1.
    int handleAt(const QPoint& point) const;
    std::optional<ControlRef> controlAt(const QPoint& point) const;
    int sectionAt(const QPoint& point) const;  // the body under the point, or -1
    int bandEdgeAt(const QPoint& point) const;
    double snap(double twips) const;
    QPointF toTwips(int section, const QPoint& point) const;
    void beginEdit();
    void finishEdit(const QString& what);
    void relayout();
    Control& control(const ControlRef& ref);
    const Control* controlOf(const ControlRef& ref) const;
    QString uniqueName(ControlKind kind) const;
    void paintControl(QPainter& painter, const Control& control, const QRect& rect, bool frame) const;

    Layout* m_layout = nullptr;
    FrameControls m_frame;
    double m_zoom = 1.0;
    double m_grid = 90;  // 1/16 inch
    bool m_snap = true;
    std::optional<ControlKind> m_addKind;
    std::vector<ControlRef> m_selection;
    int m_section = -1;
    std::vector<int> m_bandTop;  // pixel top of each band's title strip

    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    int m_handle = -1;
    int m_dragSection = -1;
    std::vector<QRectF> m_startRects;  // of the selection, at the press
    double m_startHeight = 0;
    QRect m_rubber;
    std::optional<Layout> m_before;
};

}  // namespace zv::report
