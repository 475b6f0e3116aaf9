#pragma once
// Tabs whose captions the windows set by code, with pages that carry names.

#include <QTabWidget>

namespace zv::ui {

class Tabs final : public QTabWidget {
    Q_OBJECT
public:
    explicit Tabs(const QString& name, QWidget* parent = nullptr);

    // A new page at the end, named `name`, with `caption` shown as written ("Stops & Runs").
    QWidget* addPage(const QString& name, const QString& caption);
    void setCaption(int index, const QString& caption);
    QString caption(int index) const;

    void showTab(int index) { setCurrentIndex(index); }
    int shownTab() const { return currentIndex(); }

    // From now on the tabs are as tall as the page they show, not as their tallest page, so that
    // the room a short page leaves goes to what stands below them (a criteria pane over a list).
    void fitShownPage();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The tab control's own hint with the tallest page's height replaced by the shown page's.
    QSize fitted(QSize hint, QSize (QWidget::*pageHint)() const) const;

    bool m_fitShownPage = false;
};

}  // namespace zv::ui
