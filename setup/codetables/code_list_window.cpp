/*
 * Shows the rows of one code table in a list and starts adding, editing, deleting and printing
 * from it. Find_Click reads the rows, and fill puts them on the screen and into m_rows in the same
 * order, so a list row number is also an index into m_rows. Editing hides the list and opens one
 * CodeEditWindow; its left signal brings the list back through editorLeft, which reads the rows
 * again when something was saved or the list is stale. Closing the window or pressing Exit quits
 * the application.
 */
#include "setup/codetables/code_list_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/colours.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/window_frame.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_table_store.h"
#include "setup/shared/row_click.h"

namespace zv::setup {

namespace {

// 1440 twips make an inch, so 15 per pixel stands for 96 pixels per inch; a button of 975 by 495
// twips becomes 65 by 33 pixels.
constexpr int TwipsPerPixel = 15;

sys::Answer ask(const sys::Message& m) {
    return sys::showMessage(m.text, m.title, m.buttons, m.icon);
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(975 / TwipsPerPixel, 495 / TwipsPerPixel);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CodeListWindow::CodeListWindow(AppContext& ctx, const CodeTable& table, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_table(table) {
    setObjectName(table.listWindow);
    setWindowTitle(QStringLiteral("Work With %1").arg(table.things));
    build();
    // build must come first: Find_Click writes to m_list and m_count, which it creates.
    trap(m_ctx, procedure("Form_Load"), [&] { Find_Click(); });
}

CodeListWindow::~CodeListWindow() {
    // openEditor gives the editor no parent, so Qt's parent ownership does not destroy it;
    // deleting null does nothing.
    delete m_editor;
}

// Builds the place name passed to trap: Form_Load gives "Form_Load of Module: " followed by the
// list window's name and a full stop.
QString CodeListWindow::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(name), m_table.listWindow);
}

void CodeListWindow::build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(m_table.things, this);
    title->setObjectName(QStringLiteral("TitleBar"));
    ui::styleHeading(title);
    top->addWidget(title);
    top->addStretch();
    m_count = ui::lockedBox(QStringLiteral("TotSel"));
    m_count->setParent(this);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setFixedWidth(975 / TwipsPerPixel);
    auto* countLabel = new QLabel(m_table.countLabelText(), this);
    countLabel->setObjectName(QStringLiteral("Label3"));
    countLabel->setBuddy(m_count);
    top->addWidget(countLabel);
    top->addWidget(m_count);
    outer->addLayout(top);

    m_list = new ui::MultiColumnList(QStringLiteral("ItemList"), this);
    m_list->setSortable(false);
    // The order of the heads (key, description, fields with a list head, status) must match the
    // order in which fill builds each line.
    ui::ListColumns columns{{m_table.thing, 3000}};
    if (m_table.hasDescription) {
        columns.push_back({QStringLiteral("Description"), 3500});
    }
    for (const Field& f : m_table.fields) {
        if (!f.listHead.isEmpty()) {
            columns.push_back({f.listHead});
        }
    }
    if (m_table.hasActive) {
        columns.push_back({QStringLiteral("Status")});
    }
    m_list->setColumns(columns);
    // The description takes the room the window gives; the other columns fit their texts, so the
    // status never hides behind a scroll bar.
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(!m_table.hasDescription);
    // With a description, one listed field and a status, column 1 stretches and columns 2 and 3
    // fit their texts. Without a description the last column is skipped here, because
    // setStretchLastSection already gives it the spare room.
    for (int c = 1; c < m_list->columnCount(); ++c) {
        if (m_table.hasDescription && c == 1) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        } else if (c + 1 < m_list->columnCount() || m_table.hasDescription) {
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    if (m_table.hasDescription) {
        m_list->setColumnWidthTwips(0, 2400);
    }
    m_list->installEventFilter(this);
    connect(m_list, &ui::MultiColumnList::rowClicked, this, [this](int row) { ItemList_Click(row); });
    connect(m_list, &ui::MultiColumnList::rowActivated, this,
            [this] { trap(m_ctx, procedure("ItemList_DblClick"), [&] { Edit_Click(); }); });
    outer->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = button(QStringLiteral("Add"), QStringLiteral("&New"), this);
    auto* edit = button(QStringLiteral("Edit"), QStringLiteral("&Edit"), this);
    auto* del = button(QStringLiteral("Delete"), QStringLiteral("&Delete"), this);
    auto* print = button(QStringLiteral("Print"), QStringLiteral("&Print"), this);
    auto* exit = button(QStringLiteral("Exit"), QStringLiteral("E&xit"), this);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(del);
    buttons->addSpacing(20);
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    // Print does nothing where the table has no report.
    print->setEnabled(static_cast<bool>(m_table.print));
    connect(add, &QPushButton::clicked, this, &CodeListWindow::Add_Click);
    connect(edit, &QPushButton::clicked, this, &CodeListWindow::Edit_Click);
    connect(del, &QPushButton::clicked, this, &CodeListWindow::Delete_Click);
    connect(print, &QPushButton::clicked, this, &CodeListWindow::Print_Click);
    connect(exit, &QPushButton::clicked, this, &CodeListWindow::Exit_Click);

    resize(m_table.listWidthTwips / TwipsPerPixel, 4695 / TwipsPerPixel);
}

void CodeListWindow::Find_Click() {
    trap(m_ctx, procedure("Find_Click"), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_listSql = setup::listSql(m_table);
        std::vector<CodeRow> rows;
        try {
            rows = listRows(m_ctx, m_table);
        } catch (...) {
            // Override cursors stack, so the one set above must come off before the error goes on
            // to trap, or the wait cursor would stay.
            QApplication::restoreOverrideCursor();
            throw;
        }
        fill(std::move(rows));
        QApplication::restoreOverrideCursor();
    });
}

void CodeListWindow::fill(std::vector<CodeRow> rows) {
    ui::ListRows cells;
    cells.reserve(rows.size());
    std::vector<std::pair<int, QColor>> swatches;  // (column, colour) per row, in order
    for (const CodeRow& r : rows) {
        QStringList line{r.key};
        if (m_table.hasDescription) {
            line << r.description;
        }
        for (const Field& f : m_table.fields) {
            if (f.listHead.isEmpty()) {
                continue;
            }
            const QVariant v = r.value(f.column);
            if (f.kind == FieldKind::Time) {
                const auto t = text::timeFromIso(v.toString());
                line << (t ? text::timeText(*t) : QStringLiteral(" "));
            } else if (f.kind == FieldKind::Colour) {
                line << QString();
            } else {
                line << v.toString();
            }
        }
        if (m_table.hasActive) {
            line << (r.active ? QString() : QStringLiteral("InActive"));
        }
        cells.push_back(std::move(line));
    }
    m_list->setRows(std::move(cells));
    // Number of the first field column, after the key and the description if there is one. It
    // advances for each field with a list head: with a description, and a listed time before a
    // listed colour, the colour is painted in column 3.
    int column = m_table.hasDescription ? 2 : 1;
    for (const Field& f : m_table.fields) {
        if (f.listHead.isEmpty()) {
            continue;
        }
        if (f.kind == FieldKind::Colour) {
            for (size_t i = 0; i < rows.size(); ++i) {
                m_list->setCellBackground(
                    static_cast<int>(i), column,
                    ui::colourFromValue(static_cast<std::int32_t>(storedColour(rows[i].value(f.column)))));
            }
        }
        ++column;
    }
    // Moved only now because the colours above are still read from rows; from here on selectedCode
    // sees the new codes.
    m_rows = std::move(rows);
    m_count->setText(QString::number(m_list->rowCount()));
}

std::optional<QString> CodeListWindow::selectedCode() const {
    const int row = selectedRow();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return std::nullopt;
    }
    return m_rows[static_cast<size_t>(row)].key;
}

int CodeListWindow::selectedRow() const {
    const int row = m_list->currentRow();
    // The current row may lack the highlight; only a highlighted one counts as selected, and -1
    // means none.
    return row >= 0 && m_list->isSelected(row) ? row : -1;
}

void CodeListWindow::selectRow(int row) {
    m_list->setCurrentRow(row >= 0 && row < m_list->rowCount() ? row : -1);
}

int CodeListWindow::rowCount() const {
    return m_list->rowCount();
}

void CodeListWindow::refreshKeepingPosition() {
    trap(m_ctx, procedure("Form_Activate"), [&] {
        // Taken before the refill. If row 4 was selected and only 4 rows come back, selectRow
        // finds 4 out of range and clears the selection.
        const int position = selectedRow();
        Find_Click();
        // The same position, not necessarily the same code; none when the position is gone.
        selectRow(position);
    });
}

void CodeListWindow::ItemList_Click(int row) {
    // The highlight is the selection; the click only reads the row, which a refill may have taken.
    const auto body = [&] {
        if (row >= static_cast<int>(m_rows.size())) {
            throw Error(3021,  // no current record
                        QStringLiteral("The row is no longer in the list."));
        }
    };
    if (m_table.rowClickErrorBox) {
        trapRowClick(body);
    } else {
        trap(m_ctx, procedure("ItemList_Click"), body);
    }
}

void CodeListWindow::Add_Click() {
    trap(m_ctx, procedure("Add_Click"), [&] {
        m_addNew = true;
        Edit_Click();
    });
}

void CodeListWindow::Edit_Click() {
    trap(m_ctx, procedure("Edit_Click"), [&] {
        if (m_editor) {
            return;
        }
        // The request from Add_Click is taken and cleared before the editor opens, so the next
        // Edit_Click works on the selected row again.
        const bool addNew = m_addNew;
        m_addNew = false;
        if (addNew) {
            openEditor(std::nullopt);
            return;
        }
        const auto code = selectedCode();
        if (!code || code->trimmed().isEmpty()) {
            ask(editWithoutSelection(m_table));
            return;
        }
        // Read again from the store instead of taken from m_rows, which holds the state of the
        // last refill.
        auto row = loadRow(m_ctx, m_table, *code);
        if (!row) {
            // Deleted here or on another desktop: the list is stale.
            Find_Click();
            selectRow(-1);
            ask(editWithoutSelection(m_table));
            return;
        }
        openEditor(std::move(row));
    });
}

void CodeListWindow::openEditor(std::optional<CodeRow> existing) {
    const bool isNew = !existing;
    m_editor = new CodeEditWindow(m_ctx, m_table, std::move(existing));
    m_listNeedsRefresh = false;
    connect(m_editor, &CodeEditWindow::left, this, &CodeListWindow::editorLeft);
    m_editor->show();
    // An existing row starts in Desc only when its table has a description and is not renamable;
    // every other case starts in the key box.
    const QString focusName =
        (isNew || m_table.renamable || !m_table.hasDescription) ? m_table.keyBox : QStringLiteral("Desc");
    if (auto* w = m_editor->findChild<QWidget*>(focusName)) {
        w->setFocus();
    }
    // Hidden and not closed, since closeEvent would quit the application.
    hide();
}

void CodeListWindow::editorLeft(bool saved, bool stale) {
    if (m_editor) {
        // The editor is still emitting left when this runs, so its deletion waits for the event
        // loop; deleting it here would destroy the sender in the middle of its own signal.
        m_editor->deleteLater();
        // Cleared before show, so an activation that follows finds no editor and event may
        // refresh.
        m_editor = nullptr;
    }
    if (saved || stale) {
        m_listNeedsRefresh = true;
    }
    show();
    if (m_listNeedsRefresh) {
        refreshKeepingPosition();
    }
}

void CodeListWindow::Delete_Click() {
    trap(m_ctx, procedure("Delete_Click"), [&] {
        const auto code = selectedCode();
        if (!code || code->trimmed().isEmpty()) {
            ask(deleteWithoutSelection(m_table));
            return;
        }
        if (ask(confirmRemoval(m_table)) != sys::Answer::Yes) {
            return;
        }
        if (isReserved(m_table, *code)) {
            ask(reservedRefusal(m_table));
            return;
        }
        const DeleteOutcome outcome = deleteCode(m_ctx, m_table, *code);
        // InUse must come with a check, because it is dereferenced here; any other outcome goes on
        // to the refill.
        if (outcome.kind == DeleteOutcome::InUse) {
            // Shown once the transaction has ended.
            ask(inUseRefusal(m_table, *outcome.check));
            return;
        }
        Find_Click();
        // After the refill another code may sit at the old position; with nothing selected, a
        // second Delete shows the no-selection message and does not hit that row.
        selectRow(-1);
    });
}

void CodeListWindow::Print_Click() {
    trap(m_ctx, procedure("Print_Click"), [&] {
        // The report receives the statement Find_Click last stored in m_listSql. The test covers
        // tables without a report, whose button is disabled as well.
        if (m_table.print) {
            m_table.print(m_ctx, m_table, m_listSql, this);
        }
    });
}

void CodeListWindow::Exit_Click() {
    trap(m_ctx, procedure("Exit_Click"), [&] {
        if (m_editor) {
            m_editor->hide();
        }
        QApplication::quit();
    });
}

bool CodeListWindow::event(QEvent* event) {
    // Reads the list again when the window becomes active after an edit that changed it, but not
    // while an editor is open. The flag stays set until openEditor resets it, so later activations
    // refresh too.
    if (event->type() == QEvent::WindowActivate && m_listNeedsRefresh && !m_editor) {
        refreshKeepingPosition();
    }
    return QWidget::event(event);
}

void CodeListWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Exit_Click();
}

bool CodeListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from the list itself; keys not handled here pass through to
        // it.
        if (key == Qt::Key_Delete) {
            Delete_Click();
            return true;
        }
        // In a main window Escape is left to the list, so that it does not quit the application.
        if (key == Qt::Key_Escape && !ui::isMainWindow(window())) {
            Exit_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zv::setup
