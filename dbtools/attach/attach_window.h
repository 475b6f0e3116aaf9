#pragma once
// "Attach Q.O.R. Zivavid Software to Databases" (Attach): points the installation at its field-trip
// and routing database files. It holds no connection while it waits for the person.

#include <QTimer>
#include <QWidget>

#include "foundation/context.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::dbtools {

class AttachWindow final : public QWidget {
    Q_OBJECT
public:
    explicit AttachWindow(AppContext& ctx, QWidget* parent = nullptr);
    void Attach_Click();
    void Trip_Browse_Click();
    void Zivavid_Browse_Click();
    void ExitAttach_Click();
    QTimer& statusTimer() { return m_timer; }

private:
    void build();
    void Form_Load();
    void browse(QLineEdit* box, const QString& title);
    void setStatus(const QColor& colour, const QString& text);

    AppContext& m_ctx;
    QLineEdit* m_tripPath = nullptr;
    QLineEdit* m_zivavidPath = nullptr;
    QPushButton* m_attach = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_timer;
};

}  // namespace zv::dbtools
