#pragma once
// The two small windows of the time lines: "Time Line Print Options", which edits the chart's print
// settings, and "Run Inquiry", which shows one run, read only.
//
//     PrintOptionsWindow options(m_print, this);
//     if (options.exec() == QDialog::Accepted) m_print = options.settings();

#include <QDialog>

#include "platform/ui/schedule_chart.h"
#include "runs/timeline/timeline_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zv::runs::timeline {

class PrintOptionsWindow final : public QDialog {
    Q_OBJECT
public:
    PrintOptionsWindow(const ui::SchedulePrintOptions& current, QWidget* parent);
    // What OK writes back: the four texts, the three switches and the alignment.
    ui::SchedulePrintOptions settings() const;

private:
    ui::SchedulePrintOptions m_current;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_subTitle = nullptr;
    QLineEdit* m_footer = nullptr;
    QLineEdit* m_page = nullptr;
    QComboBox* m_align = nullptr;
    QCheckBox* m_bars = nullptr;
    QCheckBox* m_weekend = nullptr;
    QCheckBox* m_alt = nullptr;
};

class RunInquiryWindow final : public QDialog {
    Q_OBJECT
public:
    RunInquiryWindow(const RunInquiry& run, QWidget* parent);
};

}  // namespace zv::runs::timeline
