#pragma once
// RunLogInquiry, "Run Log ": the run activity log, narrowed by the beginning of a run id, an activity code
// and a range of log dates. Opened modal by the run editor's "Log"; it starts with the whole log.
//
//     RunLogInquiryWindow w(ctx);
//     w.exec();

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zv {
class AppContext;
}
namespace zv::ui {
class DateEdit;
class MultiColumnCombo;
class MultiColumnList;
}  // namespace zv::ui

namespace zv::runs {

class RunLogInquiryWindow final : public QDialog {
    Q_OBJECT
public:
    explicit RunLogInquiryWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~RunLogInquiryWindow() override;

    // Find All; an activity code that is not a number is refused and the list is kept.
    void Search_Click();

    QLineEdit& runId() { return *m_runId; }
    ui::DateEdit& begDate() { return *m_begDate; }
    ui::DateEdit& endDate() { return *m_endDate; }
    ui::MultiColumnCombo& activityCode() { return *m_cmbActivityCode; }
    ui::MultiColumnList& logList() { return *m_logList; }
    QString activityDescription() const;

private:
    AppContext& m_ctx;
    QLineEdit* m_runId = nullptr;
    ui::DateEdit* m_begDate = nullptr;
    ui::DateEdit* m_endDate = nullptr;
    ui::MultiColumnCombo* m_cmbActivityCode = nullptr;
    QLineEdit* m_actDesc = nullptr;
    ui::MultiColumnList* m_logList = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace zv::runs
