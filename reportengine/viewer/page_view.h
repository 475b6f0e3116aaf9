#pragma once
// One page of a document on screen, at a zoom factor, on a grey desk.

#include <QWidget>

#include "reportengine/document.h"

namespace zv::report {

class PageView final : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void setPage(const Document* document, int page);
    void setZoom(double zoom);  // 1.0: the paper's real size on the screen
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pixelsPerTwip() const;

    const Document* m_document = nullptr;
    int m_page = -1;
    double m_zoom = 1.0;
};

}  // namespace zv::report
