#pragma once
// "Add / Remove Grade Groups on a School" (frmSchool_Agetier): the district's active grade groups
// on the left, the school's on the right. Every change is written at once. One school, bound when
// the window opens.

#include <QDialog>

#include "foundation/context.h"

class QLineEdit;

namespace zv::ui {
class MultiColumnList;
}

namespace zv::places {

class SchoolGradeGroupsWindow final : public QDialog {
    Q_OBJECT
public:
    SchoolGradeGroupsWindow(AppContext& ctx, QString school, const QString& schoolName,
                            QWidget* parent = nullptr);

    const QString& school() const { return m_school; }
    const QString& rememberedExisting() const { return m_selAgetier; }
    const QString& rememberedAssigned() const { return m_selAssigned; }

    void Add_Click();
    void AddAll_Click();
    void Remove_Click();
    void RemoveAll_Click();
    void cmdRidekinds_Click();
    void Build_SelAgetier_List();

private:
    QString trapName(const char* procedure) const;

    AppContext& m_ctx;
    QString m_school;
    QString m_selAgetier;   // txtSelAgetier
    QString m_selAssigned;  // SelAssigned_Agetier
    QLineEdit* txtSchool = nullptr;
    QLineEdit* txtSchoolName = nullptr;
    ui::MultiColumnList* cmbAGETIER = nullptr;
    ui::MultiColumnList* SelAgetierList = nullptr;
};

}  // namespace zv::places
