#pragma once
// "Report": the name, description and layouts of one report. A custom report can be renamed and its
// layouts saved from the designer; a standard one only looked at. Closing it by its title bar is Exit.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "foundation/context.h"
#include "reportmanager/catalogue/catalogue_rules.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zv::ui {
class StatusLine;
}

namespace zv::reportmanager {

class PropertiesWindow final : public QWidget {
    Q_OBJECT
public:
    using DesignerOpener = std::function<void(const QString& layoutPath, bool standard)>;
    PropertiesWindow(AppContext& ctx, const QString& id, DesignerOpener openDesigner,
                     QWidget* parent = nullptr);

    // 1 when a required entry is missing (the user has been told), 0 otherwise.
    int Check_For_Error();
    void OK_Click();
    void ExitIt_Click();
    void workWithLayout(LayoutRole role);

    bool isStandard() const { return m_profile && m_profile->standard; }
    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* descriptionBox() const { return m_desc; }

Q_SIGNALS:
    void saved();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString procedure(const QString& name) const;
    void Form_Load(const QString& id);

    AppContext& m_ctx;
    DesignerOpener m_openDesigner;
    std::optional<ReportProfile> m_profile;
    QLineEdit* m_name;
    QPlainTextEdit* m_desc;
    QLabel* m_custom;
    std::array<QLineEdit*, 4> m_files{};
    std::array<QPushButton*, 4> m_work{};
    QPushButton* m_ok;
};

}  // namespace zv::reportmanager
