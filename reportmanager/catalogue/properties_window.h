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
    // Saves, shows "Report: ... saved." in green for its five seconds and then does what Exit does.
    void OK_Click();
    void ExitIt_Click();
    // The status line's timer: the line turns yellow again and hides, and a save's window closes.
    void Timer1_Timer();
    ui::StatusLine* statusLine() const { return m_status; }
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
    ui::StatusLine* m_status;
    bool m_saved = false;
};

}  // namespace zv::reportmanager
