#pragma once
// "Organization Zivavid Options" (District): the district's one settings row on five tabs. OK
// writes every column and ends the program; Exit ends it without writing.

#include <QWidget>

#include "foundation/context.h"
#include "setup/district/district_store.h"

class QSlider;

namespace zv::setup {

class DistrictWindow final : public QWidget {
    Q_OBJECT
public:
    explicit DistrictWindow(AppContext& ctx, QWidget* parent = nullptr);

    bool isNewRow() const { return m_isNew; }  // chkNEW: the table was empty
    void cmdOK_Click();
    void cmdExit_Click();
    // What OK would write, as the boxes stand.
    DistrictValues valuesToSave() const;

Q_SIGNALS:
    void finished(bool saved);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void Build_DropDowns();
    void Form_Load();
    void fill(const DistrictRow& row);
    void refuse(QWidget* control, const QString& title, const QString& text);
    void scoreLeft(const QString& boxName);
    template <class T>
    T* get(const char* name) const;

    AppContext& m_ctx;
    bool m_isNew = false;
    bool m_done = false;
    QSet<QString> m_columns;
};

}  // namespace zv::setup
