#pragma once
// "Add / Remove Trip Types to Grade Groups" (frmAgetier_Ridekind): the trip types of one grade
// group and which of them new students get by default. Every button writes at once. The window is
// bound to one grade group for its life and closes with the grade-group editor that opened it.

#include <QWidget>

#include "foundation/context.h"

namespace zv::ui {
class MultiColumnList;
}

namespace zv::setup {

struct CodeTable;

class AgetierTripTypesWindow final : public QWidget {
    Q_OBJECT
public:
    AgetierTripTypesWindow(AppContext& ctx, const QString& agetier, const QString& description,
                           QWidget* parent = nullptr);

    const QString& agetier() const { return m_agetier; }
    // Opened again: both lists read afresh, nothing selected.
    void reopen(const QString& description);

    void Build_Ridekind_List();
    void Build_SelRidekind_List();
    void Add_Click();
    void AddAll_Click();
    void Remove_Click();
    void RemoveAll_Click();
    void Toggle_Click();
    void Exit_Click();

private:
    void build();
    QString procedure(const char* name) const;
    // The highlighted row's code of a list, or empty.
    static QString selectedCode(const ui::MultiColumnList& list);
    // Tells that a row of the table went meanwhile; nothing was written.
    static void showGone(const CodeTable& table);

    AppContext& m_ctx;
    QString m_agetier;
    ui::MultiColumnList* m_existing = nullptr;
    ui::MultiColumnList* m_assigned = nullptr;
};

}  // namespace zv::setup
