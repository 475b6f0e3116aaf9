#pragma once
// "Copy a Report to Customize": a new short name and name for a copy of the chosen report. Closing
// it by its title bar is Cancel.

#include <QWidget>

#include "foundation/context.h"

class QLabel;
class QLineEdit;

namespace zv::reportmanager {

class CopyWindow final : public QWidget {
    Q_OBJECT
public:
    CopyWindow(AppContext& ctx, QString sourceId, const QString& sourceName, QWidget* parent = nullptr);

    // True when the typed entries must be refused; it has told the user why.
    bool NewShortBad();
    void Create_Click();
    void Cancel_Click();

    QLineEdit* newName() const { return m_newName; }
    QLineEdit* newShort() const { return m_newShort; }

Q_SIGNALS:
    void created(const QString& id);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_ctx;
    QString m_sourceId;  // SelRpt
    QLineEdit* m_newName;
    QLineEdit* m_newShort;
};

}  // namespace zv::reportmanager
