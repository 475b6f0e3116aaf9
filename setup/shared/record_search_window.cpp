/*
 * Runs a search window whose names, words, query and actions come from a RecordSearch descriptor.
 * Find fills the list; Edit and Delete act on the highlighted row through the key in its first
 * column. The list is a snapshot: after a saved edit, a completed delete or an edit that finds its
 * row gone, the search runs again with the criteria then in the box. The button handlers do their
 * work inside trap(), under their own procedure name.
 */
#include "setup/shared/record_search_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/window_frame.h"
#include "setup/shared/record_search_store.h"

namespace zv::setup {

namespace {

// A twip is 1/1440 inch, so 15 make one pixel at 96 dpi: a button of 1095 by 420 twips becomes 73
// by 28 pixels.
constexpr int TwipsPerPixel = 15;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(1095 / TwipsPerPixel, 420 / TwipsPerPixel);
    b->setAutoDefault(false);
    return b;
}

void say(const sys::Message& m) {
    sys::showMessage(m.text, m.title, m.buttons, m.icon);
}

}  // namespace

// No search runs here; the list stays empty until Find Now is used.
RecordSearchWindow::RecordSearchWindow(AppContext& ctx, const RecordSearch& search, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_search(search) {
    setObjectName(search.window);
    setWindowTitle(search.caption);
    build();
}

// For the window "frmSelEmp" and the name "cmdEdit_Click" this gives "cmdEdit_Click of Module:
// frmSelEmp."
QString RecordSearchWindow::procedure(const QString& name) const {
    return QStringLiteral("%1 of Module: %2.").arg(name, m_search.window);
}

void RecordSearchWindow::build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(m_search.title, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    ui::styleHeading(title);
    top->addWidget(title);
    top->addStretch(1);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("lblNumSelected"));
    m_count = ui::lockedBox(QStringLiteral("txtNumSelected"));
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setFixedWidth(975 / TwipsPerPixel);
    m_countLabel->setBuddy(m_count);
    top->addWidget(m_countLabel);
    top->addWidget(m_count);
    outer->addLayout(top);

    auto* criteriaLine = new QHBoxLayout;
    auto* criteriaLabel = new QLabel(m_search.criteriaLabel, this);
    m_criteria = ui::textBox(m_search.criteriaBox);
    criteriaLabel->setBuddy(m_criteria);
    criteriaLine->addWidget(criteriaLabel);
    criteriaLine->addWidget(m_criteria, 1);
    outer->addLayout(criteriaLine);

    m_list = new ui::MultiColumnList(m_search.list, this);
    // Rows keep the query's order. runEditor() restores the highlight by position, which would
    // point at an unrelated row if the user had sorted the list differently.
    m_list->setSortable(false);
    connect(m_list, &ui::MultiColumnList::rowActivated, this,
            [this] { trap(m_ctx, procedure(m_search.doubleClickProcedure), [&] { cmdEdit_Click(); }); });
    outer->addWidget(m_list, 1);

    auto* rowButtons = new QHBoxLayout;
    auto* add = button(QStringLiteral("cmdNew"), QStringLiteral("&New"), this);
    auto* edit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), this);
    auto* del = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    rowButtons->addWidget(add);
    rowButtons->addWidget(edit);
    rowButtons->addWidget(del);
    rowButtons->addStretch(1);
    outer->addLayout(rowButtons);

    auto* bottom = new QHBoxLayout;
    auto* find = button(QStringLiteral("cmdSearch"), QStringLiteral("&Find Now"), this);
    auto* reset = button(QStringLiteral("cmdRESET"), QStringLiteral("&Reset"), this);
    auto* exit = button(QStringLiteral("cmdEXIT"), QStringLiteral("E&xit"), this);
    bottom->addWidget(find);
    bottom->addWidget(reset);
    bottom->addStretch(1);
    bottom->addWidget(exit);
    outer->addLayout(bottom);
    ui::setDefaultButton(find);  // Enter runs Find Now
    m_criteria->setFocus();
    connect(find, &QPushButton::clicked, this, &RecordSearchWindow::cmdSearch_Click);
    connect(reset, &QPushButton::clicked, this, &RecordSearchWindow::cmdReset_Click);
    connect(add, &QPushButton::clicked, this, &RecordSearchWindow::cmdNew_Click);
    connect(edit, &QPushButton::clicked, this, &RecordSearchWindow::cmdEdit_Click);
    connect(del, &QPushButton::clicked, this, &RecordSearchWindow::cmdDelete_Click);
    connect(exit, &QPushButton::clicked, this, &RecordSearchWindow::cmdExit_Click);
    resize(9000 / TwipsPerPixel, 6600 / TwipsPerPixel);
}

void RecordSearchWindow::cmdSearch_Click() {
    trap(m_ctx, procedure(QStringLiteral("cmdSearch_Click")), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::vector<QStringList> rows;
        // The rows are fetched before the list is touched, so a failed query leaves the previous
        // list and count on screen.
        try {
            rows = searchRows(m_ctx.connection(Database::Trip), m_search, m_criteria->text());
        } catch (...) {
            // Qt stacks override cursors, so each one set needs its own restore; without this one
            // the wait cursor would outlast the failed search.
            QApplication::restoreOverrideCursor();
            throw;
        }
        fillList(std::move(rows));
        m_countLabel->setText(m_search.countCaption);
        // Counted from the list, since `rows` has been moved from by now.
        m_count->setText(QString::number(m_list->rowCount()));
        QApplication::restoreOverrideCursor();
    });
}

void RecordSearchWindow::fillList(std::vector<QStringList> rows) {
    m_list->clear();
    if (rows.empty()) {
        return;  // no rows, no headings
    }
    ui::ListColumns columns;
    for (const SearchColumn& c : m_search.columns) {
        columns.push_back({c.caption, c.widthTwips});
    }
    m_list->setColumns(columns);
    m_list->setRows(std::move(rows));
    // Every search ends without a highlight, so a caller that wants the old position back must
    // read it before searching.
    m_list->setCurrentRow(-1);
}

// Empties the box and the list without a query; Find Now on the empty box would list the whole
// table.
void RecordSearchWindow::cmdReset_Click() {
    trap(m_ctx, procedure(QStringLiteral("cmdReset_Click")), [&] {
        m_criteria->clear();
        m_list->clear();
    });
}

int RecordSearchWindow::rowCount() const {
    return m_list->rowCount();
}

// The list's current row need not be selected. Such a row counts as none, so that Edit and Delete
// act only on a row that is highlighted.
int RecordSearchWindow::currentRow() const {
    const int row = m_list->currentRow();
    return row >= 0 && m_list->isSelected(row) ? row : -1;
}

// A position that no longer exists clears the highlight: row 4 of a list that has shrunk to four
// rows (0 to 3) becomes -1.
void RecordSearchWindow::selectRow(int row) {
    m_list->setCurrentRow(row >= 0 && row < m_list->rowCount() ? row : -1);
}

// Empty when no row is highlighted and also when the key cell is blank; Edit and Delete treat both
// as no selection.
QString RecordSearchWindow::selectedKey() const {
    const int row = currentRow();
    return row < 0 ? QString() : m_list->cell(row, 0).trimmed();
}

void RecordSearchWindow::cmdNew_Click() {
    trap(m_ctx, procedure(QStringLiteral("cmdNew_Click")), [&] { runEditor(std::nullopt); });
}

void RecordSearchWindow::cmdEdit_Click() {
    trap(m_ctx, procedure(QStringLiteral("cmdEdit_Click")), [&] {
        const QString key = selectedKey();
        if (key.isEmpty()) {
            say(m_search.editWithoutSelection);
            return;
        }
        runEditor(key);
    });
}

void RecordSearchWindow::runEditor(const std::optional<QString>& key) {
    // The pointer owns the dialog even though this window is its Qt parent: the dialog is deleted
    // on return instead of staying until the window goes, yet lives long enough to be asked
    // savedSomething().
    std::unique_ptr<RecordEditor> editor(m_search.editor(m_ctx, key, this));
    if (!editor) {
        // Deleted on another desktop: the list is stale.
        const int position = currentRow();
        cmdSearch_Click();
        selectRow(position);
        return;
    }
    // The result of exec() is ignored because Exit closes with accept() too, saved or not.
    editor->exec();
    if (editor->savedSomething()) {
        // The same position, not necessarily the same row; none when the position is gone.
        const int position = currentRow();
        cmdSearch_Click();
        selectRow(position);
    }
}

void RecordSearchWindow::cmdDelete_Click() {
    trap(m_ctx, procedure(QStringLiteral("cmdDelete_Click")), [&] {
        const QString key = selectedKey();
        if (key.isEmpty()) {
            say(m_search.deleteWithoutSelection);
            return;
        }
        // The checks belong to remove(); this window asks for no confirmation and only shows what
        // came back.
        const DeleteResult result = m_search.remove(m_ctx, key);
        switch (result.kind) {
            case DeleteResult::Refused:
                say(result.refusal);
                return;
            case DeleteResult::Gone:
                return;  // deleted elsewhere since the search: nothing to say
            case DeleteResult::Deleted:
                sys::showMessage(m_search.deletedText, m_ctx.title, sys::Buttons::Ok, sys::Icon::None);
                // No position is restored after a delete, unlike after an edit, so a second click
                // on Delete cannot take the row that moved up.
                cmdSearch_Click();
                return;
        }
    });
}

void RecordSearchWindow::cmdExit_Click() {
    trap(m_ctx, procedure(QStringLiteral("cmdExit_Click")), [&] { close(); });
}

// Closing is never refused, whether it comes from Exit or from the window frame.
void RecordSearchWindow::closeEvent(QCloseEvent* event) {
    event->accept();
}

}  // namespace zv::setup
