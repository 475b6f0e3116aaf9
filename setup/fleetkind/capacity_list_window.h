#pragma once
// "Vehicle Types Special Needs Capacity" (frmSelFleetkind_SpecNeeds): the special-needs capacities
// of one vehicle type, bound to that type's code for the window's life. Opened from the vehicle-type
// editor, it closes with it.

#include <QPointer>
#include <QWidget>

#include "foundation/context.h"
#include "setup/fleetkind/capacity_edit_window.h"

class QLineEdit;

namespace zv::ui {
class MultiColumnList;
}

namespace zv::setup {

class CapacityListWindow final : public QWidget {
    Q_OBJECT
public:
    // `typeSaved`: the type is a saved row, not one still being entered.
    CapacityListWindow(AppContext& ctx, const QString& fleetkind, const QString& description, bool typeSaved,
                       QWidget* parent = nullptr);
    ~CapacityListWindow() override;

    const QString& fleetkind() const { return m_fleetkind; }
    void Find_Click();
    void Add_Click();
    void Edit_Click();
    void Delete_Click();
    void Exit_Click();
    // The highlighted row's special need, or empty.
    QString selectedCode() const;
    int rowCount() const;
    CapacityEditWindow* editor() const { return m_editor; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build(const QString& description);
    void openEditor(const QString& careflag);
    void editorLeft(bool saved);
    QString procedure(const char* name) const;

    AppContext& m_ctx;
    QString m_fleetkind;
    QString m_description;
    bool m_typeSaved = false;
    ui::MultiColumnList* m_list = nullptr;
    QLineEdit* m_count = nullptr;
    QPointer<CapacityEditWindow> m_editor;
};

}  // namespace zv::setup
