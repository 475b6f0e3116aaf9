#pragma once
// The status part of a report window: the locked status text ProgText and the bars ProgressBar1
// (over the runs) and ProgressBar2 (within a step). The window is repainted as the preparation
// goes, at most once a whole percent, since the preparation runs inside the Print click.

#include <QWidget>

#include "reports/preparation/status_window.h"

class QLineEdit;
class QProgressBar;

namespace zv::reports {

class PrepStatusPanel final : public QWidget, public StatusWindow {
    Q_OBJECT
public:
    explicit PrepStatusPanel(QWidget* parent = nullptr);

    void setStatusText(const QString& text, const QColor& background = {}) override;
    void setOverallProgress(double percent) override;
    void setStepProgress(double percent) override;
    void setBarsVisible(bool overall, bool step) override;
    // Hides the text and both bars.
    void hideAll();

    QLineEdit* text() const { return m_text; }
    QProgressBar* overall() const { return m_overall; }
    QProgressBar* step() const { return m_step; }

private:
    void setBar(QProgressBar* bar, double percent);
    void repaintWindow();

    QLineEdit* m_text;
    QProgressBar* m_overall;
    QProgressBar* m_step;
};

}  // namespace zv::reports
