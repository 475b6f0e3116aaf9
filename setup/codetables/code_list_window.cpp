#include "setup/codetables/code_list_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "setup/codetables/code_edit_window.h"
#include "setup/codetables/code_list_model.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_table_store.h"

namespace zv::setup {

namespace {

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
    trap(m_ctx, procedure("Form_Load"), [&] { Find_Click(); });
}

CodeListWindow::~CodeListWindow() {
    delete m_editor;
}

QString CodeListWindow::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(name), m_table.listWindow);
}

void CodeListWindow::build() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(m_table.things, this);
    title->setObjectName(QStringLiteral("TitleBar"));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPointSizeF(26.25);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: blue;"));
    top->addWidget(title);
    top->addStretch();
    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("TotSel"));
    m_count->setReadOnly(true);
    m_count->setFocusPolicy(Qt::NoFocus);
    m_count->setAlignment(Qt::AlignRight);
    m_count->setFixedWidth(975 / TwipsPerPixel);
    auto* countLabel = new QLabel(m_table.countLabelText(), this);
    countLabel->setObjectName(QStringLiteral("Label3"));
    countLabel->setBuddy(m_count);
    top->addWidget(countLabel);
    top->addWidget(m_count);
    outer->addLayout(top);

    m_model = new CodeListModel(m_table, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ItemList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(false);
    m_list->verticalHeader()->hide();
    m_list->setAlternatingRowColors(false);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    // The description takes the room the window gives; the other columns keep their widths, so the
    // status never hides behind a scroll bar.
    QHeaderView* header = m_list->horizontalHeader();
    header->setDefaultSectionSize(1100 / TwipsPerPixel);
    header->setStretchLastSection(!m_table.hasDescription);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString head = m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (m_table.hasDescription && head == QLatin1String("Description")) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        } else if (const int twips = m_model->columnTwips(c)) {
            m_list->setColumnWidth(c, (m_table.hasDescription ? 2400 : twips) / TwipsPerPixel);
        } else if (c + 1 < m_model->columnCount() || m_table.hasDescription) {
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    m_list->installEventFilter(this);
    connect(m_list, &QTableView::doubleClicked, this,
            [this] { trap(m_ctx, procedure("ItemList_DblClick"), [&] { Edit_Click(); }); });
    outer->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = button(QStringLiteral("Add"), QStringLiteral("New"), this);
    auto* edit = button(QStringLiteral("Edit"), QStringLiteral("Edit"), this);
    auto* del = button(QStringLiteral("Delete"), QStringLiteral("Delete"), this);
    auto* print = button(QStringLiteral("Print"), QStringLiteral("Print"), this);
    auto* exit = button(QStringLiteral("Exit"), QStringLiteral("Exit"), this);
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
            QApplication::restoreOverrideCursor();
            throw;
        }
        m_model->setRows(std::move(rows));
        m_count->setText(QString::number(m_model->rowCount()));
        QApplication::restoreOverrideCursor();
    });
}

std::optional<QString> CodeListWindow::selectedCode() const {
    const int row = selectedRow();
    if (row < 0) {
        return std::nullopt;
    }
    return m_model->row(row).key;
}

int CodeListWindow::selectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CodeListWindow::selectRow(int row) {
    m_list->clearSelection();
    if (row >= 0 && row < m_model->rowCount()) {
        m_list->selectRow(row);
    }
}

int CodeListWindow::rowCount() const {
    return m_model->rowCount();
}

void CodeListWindow::refreshKeepingPosition() {
    trap(m_ctx, procedure("Form_Activate"), [&] {
        const int position = selectedRow();
        Find_Click();
        // The same position, not necessarily the same code; none when the position is gone.
        selectRow(position);
    });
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
    const QString focusName =
        (isNew || m_table.renamable || !m_table.hasDescription) ? m_table.keyBox : QStringLiteral("Desc");
    if (auto* w = m_editor->findChild<QWidget*>(focusName)) {
        w->setFocus();
    }
    hide();
}

void CodeListWindow::editorLeft(bool saved, bool stale) {
    if (m_editor) {
        m_editor->deleteLater();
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
        if (outcome.kind == DeleteOutcome::InUse) {
            // Shown once the transaction has ended.
            ask(inUseRefusal(m_table, *outcome.check));
            return;
        }
        Find_Click();
        selectRow(-1);
    });
}

void CodeListWindow::Print_Click() {
    trap(m_ctx, procedure("Print_Click"), [&] {
        if (m_table.print) {
            m_table.print(m_ctx, m_table, this);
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
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit_Click();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Delete_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Exit_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zv::setup
