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
};

}  // namespace zv::ui
