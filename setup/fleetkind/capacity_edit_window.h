#pragma once
// "Vehicle Type Special Need Capacity" (frmFleetkind_SpecNeed): one special need of a vehicle type
// and how many passengers with it the type carries. Closes after a save.

#include <QDialog>

#include "foundation/context.h"

class QLineEdit;

namespace zv::ui {
class MultiColumnCombo;
class StatusLine;
}  // namespace zv::ui

namespace zv::setup {

struct Problem;

class CapacityEditWindow final : public QDialog {
    Q_OBJECT
public:
    // `careflag` empty: a new row of the type.
    CapacityEditWindow(AppContext& ctx, const QString& fleetkind, const QString& description,
                       const QString& careflag, bool typeSaved, QWidget* parent = nullptr);

    bool isNew() const { return m_isNew; }
    // 0 passed; 1 blank, 2 not a special need, 3 already given to the type, 4 not a whole number.
    int Check_For_Error();
    void OK_Click();
    void Exit_Run_Click();

Q_SIGNALS:
    void left(bool saved);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build(const QString& description);
    void load(const QString& careflag);
    void refuse(int code, const QString& title, const QString& text, QWidget* control);
    void leave(bool saved);
    QString procedure(const char* name) const;

    AppContext& m_ctx;
    QString m_fleetkind;
    bool m_isNew = true;
    bool m_typeSaved = false;
    bool m_leaving = false;
    ui::MultiColumnCombo* m_careflag = nullptr;
    QLineEdit* m_capacity = nullptr;
    ui::StatusLine* m_status = nullptr;
};

}  // namespace zv::setup
