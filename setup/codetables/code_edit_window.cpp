#include "setup/codetables/code_edit_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_table_store.h"
#include "setup/codetables/color_dialog.h"
#include "setup/codetables/colour_swatch.h"

namespace zv::setup {

namespace {

constexpr int TwipsPerPixel = 15;

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Times are typed and shown "7:05:00 AM"; an empty box is no time.
QVariant timeValue(const QLineEdit* box) {
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        return {};
    }
    const auto t = text::parseTime(text);
    return t ? QVariant(text::isoTime(*t)) : QVariant();
}

}  // namespace

CodeEditWindow::CodeEditWindow(AppContext& ctx, const CodeTable& table, std::optional<CodeRow> existing,
                               QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_table(table) {
    setObjectName(table.editWindow);
    setWindowTitle(table.thing);
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
    trap(m_ctx, QStringLiteral("Form_Load of Module: %1.").arg(m_table.editWindow), [&] { load(existing); });
}

void CodeEditWindow::build() {
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(m_table.thing, this);
    title->setObjectName(QStringLiteral("TitleBar"));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPointSizeF(26.25);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: blue;"));
    top->addWidget(title);
    top->addStretch();
    m_status = new QLineEdit(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setMinimumWidth(3735 / TwipsPerPixel);
    m_status->hide();
    top->addWidget(m_status);
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 1800 / TwipsPerPixel);
    int row = 0;
    m_key = new QLineEdit(this);
    m_key->setObjectName(m_table.keyBox);
    m_key->setMaxLength(m_table.keyLength);
    m_key->setMinimumWidth((m_table.renamable ? 5775 : 2775) / TwipsPerPixel);
    grid->addWidget(buddyLabel(m_table.keyLabelText(), m_key, this), row, 0);
    grid->addWidget(m_key, row, 1, 1, m_table.renamable ? 2 : 1, Qt::AlignLeft);
    ++row;
    if (m_table.hasDescription) {
        m_desc = new QLineEdit(this);
        m_desc->setObjectName(QStringLiteral("Desc"));
        m_desc->setMaxLength(50);
        m_desc->setMinimumWidth(6135 / TwipsPerPixel);
        grid->addWidget(buddyLabel(QStringLiteral("Description:"), m_desc, this), row, 0);
        grid->addWidget(m_desc, row, 1, 1, 2);
        ++row;
    }
    for (const Field& f : m_table.fields) {
        const QString column = f.column;
        switch (f.kind) {
            case FieldKind::Flag: {
                auto* box = new QCheckBox(f.label, this);
                box->setObjectName(f.name);
                grid->addWidget(box, row, 1, 1, 2);
                m_fields[column] = box;
                break;
            }
            case FieldKind::Choice: {
                auto* frame = new QGroupBox(f.label, this);
                frame->setObjectName(f.name);
                auto* line = new QHBoxLayout(frame);
                auto* group = new QButtonGroup(frame);
                for (int i = 0; i < f.options.size(); ++i) {
                    auto* option = new QRadioButton(f.options.at(i), frame);
                    option->setObjectName(f.optionNames.value(i));
                    group->addButton(option, i);
                    line->addWidget(option);
                }
                grid->addWidget(frame, row, 0, 1, 3);
                m_fields[column] = frame;
                m_choices[column] = group;
                break;
            }
            case FieldKind::Colour: {
                auto* swatch = new ColourSwatch(this);
                swatch->setObjectName(f.name);
                connect(swatch, &ColourSwatch::chooseRequested, this,
                        [this, column] { BarColor_DblClick(column); });
                grid->addWidget(buddyLabel(f.label, swatch, this), row, 0);
                grid->addWidget(swatch, row, 1, Qt::AlignLeft);
                m_fields[column] = swatch;
                break;
            }
            case FieldKind::Lookup: {
                auto* combo = new QComboBox(this);
                combo->setObjectName(f.name);
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->lineEdit()->setMaxLength(20);
                combo->setMinimumWidth(2055 / TwipsPerPixel);
                auto* model = new QStandardItemModel(0, 2, combo);
                combo->setModel(model);
                auto* view = new QTreeView(combo);
                view->setRootIsDecorated(false);
                view->header()->hide();
                view->setMinimumWidth(4500 / TwipsPerPixel);
                combo->setView(view);
                view->setColumnWidth(0, 1500 / TwipsPerPixel);
                auto* desc = new QLineEdit(this);
                desc->setObjectName(f.descriptionName);
                desc->setReadOnly(true);
                desc->setFocusPolicy(Qt::NoFocus);
                desc->setMinimumWidth(3975 / TwipsPerPixel);
                connect(combo, qOverload<int>(&QComboBox::activated), this,
                        [this, combo, desc, column](int i) {
                            trap(m_ctx,
                                 QStringLiteral("%1_ClickItem of Module: %2.")
                                     .arg(combo->objectName(), m_table.editWindow),
                                 [&] { desc->setText(combo->model()->index(i, 1).data().toString()); });
                            Q_UNUSED(column);
                        });
                combo->installEventFilter(this);
                grid->addWidget(buddyLabel(f.label, combo, this), row, 0);
                grid->addWidget(combo, row, 1);
                grid->addWidget(desc, row, 2);
                m_fields[column] = combo;
                m_lookupDescriptions[column] = desc;
                break;
            }
            case FieldKind::Time: {
                auto* box = new QLineEdit(this);
                box->setObjectName(f.name);
                box->setPlaceholderText(QStringLiteral("h:mm AM"));
                box->setMaxLength(11);
                box->setMinimumWidth(1815 / TwipsPerPixel);
                grid->addWidget(buddyLabel(f.label, box, this), row, 0);
                grid->addWidget(box, row, 1, Qt::AlignLeft);
                m_fields[column] = box;
                break;
            }
        }
        ++row;
    }
    if (m_table.hasActive) {
        m_active = new QCheckBox(this);
        m_active->setObjectName(QStringLiteral("Active"));
        auto* activeLine = new QHBoxLayout;
        activeLine->addStretch();
        activeLine->addWidget(buddyLabel(QStringLiteral("Active:"), m_active, this));
        activeLine->addWidget(m_active);
        grid->addLayout(activeLine, row, 1, 1, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setMinimumSize(1215 / TwipsPerPixel, 615 / TwipsPerPixel);
    buttons->addWidget(ok);
    for (const ExtraButton& extra : m_table.buttons) {
        auto* button = new QPushButton(extra.caption, this);
        button->setObjectName(extra.name);
        button->setAutoDefault(false);
        button->setMinimumHeight(615 / TwipsPerPixel);
        const auto clicked = extra.clicked;
        connect(button, &QPushButton::clicked, this, [this, clicked, name = extra.name] {
            trap(m_ctx, QStringLiteral("%1_Click of Module: %2.").arg(name, m_table.editWindow),
                 [&] { clicked(*this); });
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("Exit_Run"));
    exit->setAutoDefault(false);
    exit->setMinimumSize(1215 / TwipsPerPixel, 615 / TwipsPerPixel);
    buttons->addWidget(exit);
    outer->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CodeEditWindow::OK_Click);
    connect(exit, &QPushButton::clicked, this, &CodeEditWindow::Exit_Run_Click);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(5000);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        trap(m_ctx, QStringLiteral("Timer1_Timer of Module: %1.").arg(m_table.editWindow), [&] {
            m_status->setStyleSheet(QStringLiteral("background: yellow; color: black;"));
            m_status->hide();
        });
    });
    resize(8370 / TwipsPerPixel, m_table.editHeightTwips / TwipsPerPixel);
}

void CodeEditWindow::load(const std::optional<CodeRow>& existing) {
    m_isNew = !existing.has_value();
    const CodeRow row = existing.value_or(CodeRow{});
    m_openedKey = row.key;
    if (m_isNew) {
        m_key->setText(m_table.renamable ? QString() : QString());
        if (m_desc) {
            m_desc->setText(QString());
        }
        if (m_active) {
            m_active->setChecked(true);
        }
    } else {
        m_key->setText(row.key);
        if (m_desc) {
            m_desc->setText(row.description.trimmed());
        }
        if (m_active) {
            m_active->setChecked(row.active);
        }
    }
    const bool locked = !m_isNew && !m_table.renamable;
    m_key->setReadOnly(locked);
    if (locked) {
        m_key->setFocusPolicy(Qt::NoFocus);
    }
    for (const Field& f : m_table.fields) {
        const QVariant v = m_isNew ? f.newValue : row.value(f.column);
        QWidget* w = m_fields.at(f.column);
        switch (f.kind) {
            case FieldKind::Flag:
                static_cast<QCheckBox*>(w)->setChecked(v.toBool());
                break;
            case FieldKind::Choice: {
                QButtonGroup* group = m_choices.at(f.column);
                group->setExclusive(false);
                for (QAbstractButton* b : group->buttons()) {
                    b->setChecked(!v.isNull() && group->id(b) == v.toInt());
                }
                group->setExclusive(true);
                break;
            }
            case FieldKind::Colour:
                static_cast<ColourSwatch*>(w)->setStored(storedColour(v));
                break;
            case FieldKind::Lookup: {
                auto* combo = static_cast<QComboBox*>(w);
                auto* model = static_cast<QStandardItemModel*>(combo->model());
                model->removeRows(0, model->rowCount());
                for (const auto& [code, description] :
                     activeCodes(m_ctx.connection(Database::Zivavid), f.lookupTable, f.lookupKey)) {
                    model->appendRow({new QStandardItem(code), new QStandardItem(description.trimmed())});
                }
                const QString code = v.toString().trimmed();
                combo->setCurrentIndex(-1);
                combo->setEditText(code);
                QString description;
                if (!code.isEmpty()) {
                    description =
                        describeCode(m_ctx.connection(Database::Zivavid), f.lookupTable, f.lookupKey, code)
                            .value_or(QStringLiteral("NOT FOUND"))
                            .trimmed();
                }
                m_lookupDescriptions.at(f.column)->setText(description);
                break;
            }
            case FieldKind::Time: {
                const auto t = text::timeFromIso(v.toString());
                static_cast<QLineEdit*>(w)->setText(t ? text::timeText(*t) : QString());
                break;
            }
        }
    }
    resetColours();
    m_timer1.start();
}

CodeRow CodeEditWindow::currentRow() const {
    CodeRow row;
    row.key = m_key->text();
    if (m_desc) {
        row.description = m_desc->text();
    }
    row.active = m_active ? m_active->isChecked() : true;
    for (const Field& f : m_table.fields) {
        QWidget* w = m_fields.at(f.column);
        QVariant v;
        switch (f.kind) {
            case FieldKind::Flag:
                v = static_cast<QCheckBox*>(w)->isChecked();
                break;
            case FieldKind::Choice: {
                const int id = m_choices.at(f.column)->checkedId();
                v = id >= 0 ? QVariant(id) : QVariant();
                break;
            }
            case FieldKind::Colour:
                v = static_cast<ColourSwatch*>(w)->stored();
                break;
            case FieldKind::Lookup:
                v = static_cast<QComboBox*>(w)->currentText();
                break;
            case FieldKind::Time:
                v = timeValue(static_cast<QLineEdit*>(w));
                break;
        }
        row.values[f.column] = v;
    }
    return row;
}

QWidget* CodeEditWindow::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void CodeEditWindow::resetColours() {
    const bool locked = !m_isNew && !m_table.renamable;
    setBoxColour(m_key, locked ? buttonFace() : QColor(Qt::white));
    if (m_desc) {
        setBoxColour(m_desc, Qt::white);
    }
    for (const Field& f : m_table.fields) {
        if (f.kind == FieldKind::Time || (f.kind == FieldKind::Lookup && !m_stayMarked.contains(f.name))) {
            setBoxColour(m_fields.at(f.column), Qt::white);
        }
    }
}

void CodeEditWindow::showProblem(const Problem& problem) {
    for (const QString& name : problem.marked) {
        if (QWidget* w = control(name)) {
            setBoxColour(w, QColor(255, 0, 0));
        }
        if (problem.stayMarked && !m_stayMarked.contains(name)) {
            m_stayMarked << name;
        }
    }
    if (!problem.marked.isEmpty()) {
        if (QWidget* w = control(problem.marked.first())) {
            w->setFocus();
        }
    }
    sys::showMessage(problem.text, problem.title, sys::Buttons::Ok, sys::Icon::Information);
}

bool CodeEditWindow::Check_For_Error() {
    bool passed = false;
    trap(m_ctx, QStringLiteral("Check_For_Error of Module: %1.").arg(m_table.editWindow), [&] {
        resetColours();
        const auto problem = checkRow(m_table, currentRow(), m_isNew, m_openedKey, describer(m_ctx, m_table));
        if (problem) {
            showProblem(*problem);
        }
        passed = !problem;
    });
    return passed;
}

void CodeEditWindow::OK_Click() {
    if (m_saving || m_leaving) {
        return;
    }
    trap(m_ctx, QStringLiteral("OK_Click of Module: %1.").arg(m_table.editWindow), [&] {
        if (!Check_For_Error()) {
            return;
        }
        m_saving = true;
        const CodeRow row = currentRow();
        const SaveOutcome outcome = saveRow(m_ctx, m_table, row, m_isNew, m_openedKey, sys::now());
        m_saving = false;
        switch (outcome) {
            case SaveOutcome::Conflict:
                // Another desktop took the code between the check and the write: the check now says so.
                Check_For_Error();
                return;
            case SaveOutcome::Gone:
                sys::showMessage(rowGone(m_table).text, rowGone(m_table).title, sys::Buttons::Ok,
                                 sys::Icon::Warning);
                leave(false, true);
                return;
            case SaveOutcome::Saved:
                break;
        }
        m_status->setText(savedText(m_table, row.key));
        m_status->setStyleSheet(QStringLiteral("background: rgb(0, 255, 0); color: black;"));
        m_status->show();
        m_timer1.start();
        m_isNew = false;
        leave(true, true);
    });
}

void CodeEditWindow::Exit_Run_Click() {
    trap(m_ctx, QStringLiteral("Exit_Run_Click of Module: %1.").arg(m_table.editWindow),
         [&] { leave(false, false); });
}

void CodeEditWindow::BarColor_DblClick(const QString& fieldColumn) {
    auto* swatch = static_cast<ColourSwatch*>(m_fields.at(fieldColumn));
    CColorDialog dialog;
    dialog.Color =
        static_cast<qint32>(swatch->stored() < 0 ? storedFromQColor(buttonFace()) : swatch->stored());
    dialog.Flags = 3;
    if (dialog.Show()) {
        swatch->setStored(dialog.Color);
    }
}

void CodeEditWindow::leave(bool saved, bool stale) {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    m_timer1.stop();
    hide();
    Q_EMIT left(saved, stale);
}

void CodeEditWindow::closeEvent(QCloseEvent* event) {
    // The frame's close box is Exit.
    if (!m_leaving) {
        Exit_Run_Click();
    }
    event->accept();
}

void CodeEditWindow::reject() {
    Exit_Run_Click();
}

bool CodeEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            for (const Field& f : m_table.fields) {
                if (f.kind == FieldKind::Lookup && m_fields.at(f.column) == combo) {
                    trap(m_ctx, QStringLiteral("%1_LostFocus of Module: %2.").arg(f.name, m_table.editWindow),
                         [&] {
                             if (combo->currentText().trimmed().isEmpty()) {
                                 m_lookupDescriptions.at(f.column)->clear();
                             }
                         });
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zv::setup
