#pragma once
// The rulers beside the design surface: inches across the printable width above it, and down each
// band beside it, each band's ruler starting at its own top. The selected controls' extent is
// shaded, so a person sees where they stand while moving them.

#include <QWidget>

namespace zv::report {

class LayoutCanvas;

class LayoutRuler final : public QWidget {
    Q_OBJECT
public:
    LayoutRuler(Qt::Orientation orientation, LayoutCanvas* canvas, QWidget* parent = nullptr);
    static constexpr int Thickness = 22;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A point of the canvas, in this ruler's pixels.
    QPoint fromCanvas(const QPoint& point) const;
    void paintScale(QPainter& painter, int from, int length, double pixelsPerTwip) const;

    Qt::Orientation m_orientation;
    LayoutCanvas* m_canvas;
};

}  // namespace zv::report
