#pragma once
// "Add / Remove Trip Types to School's Grade Group" (frmSchoolAgetier_Ridekind): the district's
// active trip types on the left, those of one school's grade group with their two default flags on
// the right. Every change is written at once.

#include <QDialog>

#include "foundation/context.h"

namespace zv::ui {
class MultiColumnList;
}

namespace zv::places {

struct SchoolProblem;

class SchoolTripTypesWindow final : public QDialog {
    Q_OBJECT
public:
    SchoolTripTypesWindow(AppContext& ctx, QString school, const QString& schoolName, QString agetier,
                          const QString& agetierDescription, QWidget* parent = nullptr);

    const QString& rememberedExisting() const { return m_selRidekind; }
    const QString& rememberedAssigned() const { return m_selAssigned; }

    void Add_Click();
    void AddAll_Click();
    void Remove_Click();
    void RemoveAll_Click();
    void Toggle_Click();
    void Build_SelRidekind_List();

private:
    QString trapName(const char* procedure) const;
    static void showGone(const SchoolProblem& gone);

    AppContext& m_ctx;
    QString m_school;
    QString m_agetier;
    QString m_selRidekind;  // SelRidekind
    QString m_selAssigned;  // SelAssigned_Ridekind
    ui::MultiColumnList* lstRIDEKIND = nullptr;
    ui::MultiColumnList* SELlstRIDEKIND = nullptr;
};

}  // namespace zv::places
