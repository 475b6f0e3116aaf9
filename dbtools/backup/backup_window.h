#pragma once
// "Backup Q.O.R. Zivavid Database" (frmBackup): writes QORBACK.ZIP into the chosen folder, stamps
// LASTBACKUP and remembers the folder. A good backup shows no message; a failed one says why and
// keeps the earlier archive, the stamp and the stored folder as they were.

#include <QWidget>

#include "foundation/context.h"

class QLineEdit;
class QPushButton;

namespace zv::dbtools {

class BackupWindow final : public QWidget {
    Q_OBJECT
public:
    explicit BackupWindow(AppContext& ctx, QWidget* parent = nullptr);
    void OK_Click();
    void Browse_Click();
    void Exit_Click();

private:
    void build();
    void Form_Load();

    AppContext& m_ctx;
    QLineEdit* m_backPath = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace zv::dbtools
