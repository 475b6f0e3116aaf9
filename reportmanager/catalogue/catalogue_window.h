#pragma once
// "Work With Reports": the reports of the catalogue, found by group, name and custom flag, and the
// way to their copy, properties and deletion. The program's main window: the copy window stands over
// it as a dialog; it hides while the properties window is open and shows again when that closes.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/context.h"
#include "reportmanager/catalogue/copy_window.h"
#include "reportmanager/catalogue/properties_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
}  // namespace zv::ui

namespace zv::reportmanager {

// Opens a layout of the catalogue in the designer; `standard` layouts cannot be saved.
using DesignerOpener = std::function<void(const QString& layoutPath, bool standard)>;

class CatalogueWindow final : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~CatalogueWindow() override;

    void setDesignerOpener(DesignerOpener opener) { m_openDesigner = std::move(opener); }

    // The selected report: its ID and name; empty when none (or when its row is gone).
    QString selReport() const { return m_selReport; }
    QString selName() const { return m_selName; }
    void selectRow(int row);

    void Find_Click();
    void Reset_Click();
    void Add_Click();
    void Edit_Click();
    void Delete_Click();
    void Exit_Click();
    // Filling the group box, and the refresh after a saved report: each time the window shows.
    void Form_Activate();

    ui::MultiColumnList* list() const { return m_list; }
    CopyWindow* copyWindow() const { return m_copy; }
    PropertiesWindow* propertiesWindow() const { return m_properties; }

    // Set by the properties window when it saves, cleared when it opens.
    void setReportSaved(bool saved) { m_reportSaved = saved; }

Q_SIGNALS:
    // A report and its layout files are gone.
    void reportDeleted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString procedure(const QString& name) const;
    void build();
    void enableGroupBox();
    // The catalogue window again, after the copy or properties window closed.
    void comeBack();
    void openProperties();
    // Delete's questions and work, before the list is found again.
    void deleteSelectedReport();

    AppContext& m_ctx;
    DesignerOpener m_openDesigner;
    QString m_selReport;
    QString m_selName;
    bool m_reportSaved = false;

    ui::CheckBox* m_onlyCustom;
    ui::CheckBox* m_showAllGroups;
    ui::MultiColumnCombo* m_group;
    QLineEdit* m_searchName;
    QCheckBox* m_searchEntire;
    ui::MultiColumnList* m_list;
    QLineEdit* m_total;
    QPointer<CopyWindow> m_copy;
    QPointer<PropertiesWindow> m_properties;
};

}  // namespace zv::reportmanager
