/*
 * Builds an editor for one row of a code table from the table's description, checks the entries
 * and saves them. The build step makes a control for each field and files it under the field's
 * column; loading, reading back and checking all go through that map. OK checks, saves and leaves;
 * Exit, the close box and Esc leave without saving. Every way out ends in leave, which closes the
 * windows opened from here, drops child rows of a code that was never saved and emits left once. A
 * new row's child rows wait under a provisional code until then.
 */
#include "setup/codetables/code_edit_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/error_handler.h"
#include "foundation/file_dialog.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"
#include "setup/codetables/code_table_rules.h"
#include "setup/codetables/code_table_store.h"
#include "setup/codetables/color_dialog.h"
#include "setup/codetables/colour_swatch.h"

namespace zv::setup {

namespace {

constexpr int TwipsPerPixel = 15;

// An empty box, or text that is no time, gives no time: the check reports both.
QVariant timeValue(const ui::TimeEdit* box) {
    const auto t = box->time();
    return !box->isEmpty() && t ? QVariant(text::isoTime(*t)) : QVariant();
}

// A locked box stays readable and can be clicked to copy its text, but Tab skips it. The colours
// come from the style's standard palette in both cases, so unlocking restores the normal look.
void setLocked(QLineEdit* box, bool locked) {
    box->setReadOnly(locked);
    box->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette p = box->palette();
    const QPalette standard = box->style()->standardPalette();
    p.setColor(QPalette::Base, locked ? standard.color(QPalette::Button) : standard.color(QPalette::Base));
    p.setColor(QPalette::Text,
               locked ? standard.color(QPalette::ButtonText) : standard.color(QPalette::Text));
    box->setPalette(p);
}

}  // namespace

// No existing row means a new one. Loading needs the controls, so it follows build.
CodeEditWindow::CodeEditWindow(AppContext& ctx, const CodeTable& table, std::optional<CodeRow> existing,
                               QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_table(table) {
    setObjectName(table.editWindow);
    setWindowTitle(table.thing);
    build();
    trap(m_ctx, QStringLiteral("Form_Load of Module: %1.").arg(m_table.editWindow), [&] { load(existing); });
}

// Every kind of field must put its control into m_fields under its column. The other methods fetch
// it with at(), which throws for a missing column, and cast it by the field's kind, so the control
// made here and the casts in load and currentRow must change together.
void CodeEditWindow::build() {
    ui::FormBuilder form(this);
    form.title(QStringLiteral("TitleBar"), m_table.thing);
    m_key = form.text(m_table.keyBox, m_table.keyLabelText(), m_table.keyLength);
    if (m_table.hasDescription) {
        m_desc = form.text(QStringLiteral("Desc"), QStringLiteral("Description:"), 50);
        m_desc->setMinimumWidth(6135 / TwipsPerPixel);
    }
    const auto& fields = m_table.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        switch (f.kind) {
            case FieldKind::Number: {
                // A box, and the boxes of the same row after it, with column heads above when given.
                std::vector<const Field*> group{&f};
                // Advancing i here keeps the outer loop from building these fields again. With A,
                // then B and C marked sameRow, then D, the group is A, B, C and the loop goes on
                // with D. The label, headings, note and box width are taken from A alone.
                while (i + 1 < fields.size() && fields[i + 1].sameRow) {
                    group.push_back(&fields[++i]);
                }
                // 73 pixels for a whole number and 100 for others. The column heads use the same
                // width, so they stand above their boxes.
                const int boxWidth = (f.wholeNumber ? 1095 : 1500) / TwipsPerPixel;
                if (!f.headings.isEmpty()) {
                    auto* heads = new QWidget(this);
                    auto* line = new QHBoxLayout(heads);
                    line->setContentsMargins(0, 0, 0, 0);
                    for (const QString& text : f.headings) {
                        auto* head = new QLabel(text, heads);
                        head->setFixedWidth(boxWidth);
                        head->setAlignment(Qt::AlignCenter);
                        line->addWidget(head);
                    }
                    line->addStretch(1);
                    form.row(QString(), {heads});
                }
                auto* boxes = new QWidget(this);
                auto* line = new QHBoxLayout(boxes);
                line->setContentsMargins(0, 0, 0, 0);
                for (const Field* g : group) {
                    QLineEdit* box = ui::textBox(g->name, 20);
                    box->setFixedWidth(boxWidth);
                    box->setAlignment(Qt::AlignRight);
                    line->addWidget(box);
                    m_fields[g->column] = box;
                    // The signal comes from typing only, not from setText, so filling the box does
                    // not touch its mark. The mark goes as soon as the user starts to correct the
                    // entry.
                    connect(box, &QLineEdit::textEdited, box, [box] { ui::clearInvalid(box); });
                }
                if (!f.note.isEmpty()) {
                    line->addWidget(new QLabel(f.note, boxes));
                }
                line->addStretch(1);
                form.row(f.label, {boxes});
                // The label's buddy is the first box, not the row around it.
                for (QLabel* label : findChildren<QLabel*>()) {
                    if (label->buddy() == boxes) {
                        label->setBuddy(m_fields.at(f.column));
                    }
                }
                break;
            }
            case FieldKind::File: {
                // The path cannot be typed; it changes through the two buttons beside it.
                QLineEdit* box = ui::lockedBox(f.name);
                box->setFocusPolicy(Qt::NoFocus);
                box->setMinimumWidth(4500 / TwipsPerPixel);
                auto* browse = new QPushButton(QStringLiteral("Browse"), this);
                browse->setObjectName(f.browseName);
                browse->setAutoDefault(false);
                auto* clear = new QPushButton(QStringLiteral("Clear"), this);
                clear->setObjectName(f.clearName);
                clear->setAutoDefault(false);
                form.row(f.label, {box, browse, clear});
                // The lambda keeps a reference to the field, so the table's field list must stay
                // in place as long as the window lives.
                connect(browse, &QPushButton::clicked, this, [this, &f] {
                    trap(m_ctx,
                         QStringLiteral("%1_Click of Module: %2.").arg(f.browseName, m_table.editWindow),
                         [&] { browseFile(f); });
                });
                // Clear needs no trap: it only empties the box.
                connect(clear, &QPushButton::clicked, box, [box] { box->setText(QStringLiteral(" ")); });
                m_fields[f.column] = box;
                break;
            }
            case FieldKind::Flag:
                m_fields[f.column] = form.field(QString(), new ui::CheckBox(f.name, f.label));
                break;
            case FieldKind::Choice: {
                auto* frame = new QGroupBox(f.label, this);
                frame->setObjectName(f.name);
                auto* line = new QHBoxLayout(frame);
                auto* group = new QButtonGroup(frame);
                // The position of an option is its button id and also the value stored for it: the
                // third option is stored as 2. Changing the order of the options would change the
                // meaning of rows already saved.
                for (int o = 0; o < f.options.size(); ++o) {
                    auto* option = new QRadioButton(f.options.at(o), frame);
                    // value() gives an empty name when there are fewer names than options.
                    option->setObjectName(f.optionNames.value(o));
                    group->addButton(option, o);
                    line->addWidget(option);
                }
                m_fields[f.column] = form.wide(frame);
                m_choices[f.column] = group;
                break;
            }
            case FieldKind::Colour: {
                auto* swatch = form.field(f.label, new ColourSwatch(f.name));
                // The column is copied into the lambda, and the handler finds the swatch through
                // it.
                connect(swatch, &ColourSwatch::chooseRequested, this,
                        [this, column = f.column] { BarColor_DblClick(column); });
                m_fields[f.column] = swatch;
                break;
            }
            case FieldKind::Lookup: {
                auto* combo = new ui::MultiColumnCombo(f.name);
                combo->lineEdit()->setMaxLength(20);
                combo->setMinimumWidth(2055 / TwipsPerPixel);
                auto* desc = ui::lockedBox(f.descriptionName);
                desc->setFocusPolicy(Qt::NoFocus);
                desc->setMinimumWidth(3975 / TwipsPerPixel);
                form.row(f.label, {combo, desc});
                // The description is taken from the second column of the picked row, so no query
                // is needed.
                connect(combo, &ui::MultiColumnCombo::rowPicked, this, [this, combo, desc](int row) {
                    trap(m_ctx,
                         QStringLiteral("%1_ClickItem of Module: %2.")
                             .arg(combo->objectName(), m_table.editWindow),
                         [&] { desc->setText(combo->cell(row, 1).trimmed()); });
                });
                // An emptied code must not leave the description of the former one beside it.
                connect(combo, &ui::MultiColumnCombo::editingFinished, this, [this, combo, desc] {
                    trap(m_ctx,
                         QStringLiteral("%1_LostFocus of Module: %2.")
                             .arg(combo->objectName(), m_table.editWindow),
                         [&] {
                             if (combo->text().trimmed().isEmpty()) {
                                 desc->clear();
                             }
                         });
                });
                m_fields[f.column] = combo;
                m_lookupDescriptions[f.column] = desc;
                break;
            }
            case FieldKind::Time:
                m_fields[f.column] = form.time(f.name, f.label);
                break;
        }
    }
    // Without an Active column m_active stays null, and load and currentRow test for that.
    if (m_table.hasActive) {
        m_active = form.check(QStringLiteral("Active"), QStringLiteral("Active:"));
    }
    // The empty last row takes the spare height, so the fields stay together at the top.
    form.layout()->setRowStretch(form.layout()->rowCount(), 1);

    ui::ButtonRow* buttons = form.buttons();
    QPushButton* ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    m_status = new ui::StatusLine(QStringLiteral("Status"), buttons);
    // Adding the status line here puts it between OK and the extra buttons, and its stretch pushes
    // those and Exit to the right.
    static_cast<QHBoxLayout*>(buttons->layout())->addWidget(m_status, 1);
    for (const ExtraButton& extra : m_table.buttons) {
        QPushButton* button = buttons->add(extra.name, extra.caption);
        m_extraButtons.push_back({button, extra.enabledForNew});
        // The callback and its name are copied into the lambda. The callback gets this editor,
        // through which it reaches the context, the current entries and the key for child rows.
        connect(button, &QPushButton::clicked, this, [this, clicked = extra.clicked, name = extra.name] {
            trap(m_ctx, QStringLiteral("%1_Click of Module: %2.").arg(name, m_table.editWindow),
                 [&] { clicked(*this); });
        });
    }
    QPushButton* exit = buttons->add(QStringLiteral("Exit_Run"), QStringLiteral("Exit"));
    // Enter means OK. Exit gives up its automatic default so that it does not take Enter over when
    // it has the focus.
    ui::setDefaultButton(ok);
    exit->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CodeEditWindow::OK_Click);
    connect(exit, &QPushButton::clicked, this, &CodeEditWindow::Exit_Run_Click);
    // The width is 8370 / 15 = 558 pixels; the height is set by each table.
    resize(8370 / TwipsPerPixel, m_table.editHeightTwips / TwipsPerPixel);
}

void CodeEditWindow::load(const std::optional<CodeRow>& existing) {
    m_isNew = !existing.has_value();
    const CodeRow row = existing.value_or(CodeRow{});
    // Kept exactly as opened, because the check and the save identify the stored row by it even
    // after the key box has been edited. It is empty for a new row.
    m_openedKey = row.key;
    ui::showStoredText(m_key, row.key);
    if (m_desc) {
        ui::showStoredText(m_desc, row.description.trimmed());
    }
    if (m_active) {
        // A new row starts as active whatever the empty CodeRow holds.
        m_active->setChecked(m_isNew || row.active);
    }
    // The key can be typed for a new row, and for a stored one only where the table allows
    // renaming.
    setLocked(m_key, !m_isNew && !m_table.renamable);
    for (const Field& f : m_table.fields) {
        const QVariant v = m_isNew ? f.newValue : row.value(f.column);
        QWidget* w = m_fields.at(f.column);
        switch (f.kind) {
            case FieldKind::Flag:
                static_cast<ui::CheckBox*>(w)->setChecked(v.toBool());
                break;
            case FieldKind::Choice: {
                QButtonGroup* group = m_choices.at(f.column);
                // An exclusive group does not let its checked button be unchecked, so the rule is
                // lifted while the buttons are set. That way a null value can leave all of them
                // off.
                group->setExclusive(false);
                for (QAbstractButton* b : group->buttons()) {
                    // A stored 2 checks the button with id 2; a number that no option has checks
                    // none.
                    b->setChecked(!v.isNull() && group->id(b) == v.toInt());
                }
                group->setExclusive(true);
                break;
            }
            case FieldKind::Colour:
                static_cast<ColourSwatch*>(w)->setStored(storedColour(v));
                break;
            case FieldKind::Lookup: {
                auto* combo = static_cast<ui::MultiColumnCombo*>(w);
                if (f.fillList) {
                    f.fillList(m_ctx, *this);
                }
                const QString code = v.toString().trimmed();
                ui::fitLengthToStored(combo->lineEdit(), code);
                combo->setText(code);
                QString description;
                // Only a code that is given is looked up. An unknown one shows NOT FOUND, while an
                // empty one leaves the description empty.
                if (!code.isEmpty()) {
                    description =
                        describeCode(m_ctx.connection(Database::Zivavid), f.lookupTable, f.lookupKey, code)
                            .value_or(QStringLiteral("NOT FOUND"))
                            .trimmed();
                }
                m_lookupDescriptions.at(f.column)->setText(description);
                break;
            }
            case FieldKind::Time:
                static_cast<ui::TimeEdit*>(w)->setTime(text::timeFromIso(v.toString()));
                break;
            case FieldKind::Number:
            case FieldKind::File:
                ui::showStoredText(static_cast<QLineEdit*>(w), v.toString());
                break;
        }
    }
    // A button whose work needs a stored row stays off for a new one.
    for (const auto& [button, enabledForNew] : m_extraButtons) {
        button->setEnabled(!m_isNew || enabledForNew);
    }
    // Comes last so that a freshly loaded row starts unmarked.
    resetColours();
}

// Collects what the controls hold now, unchecked and with the text as typed. The check, the save
// and the extra buttons all read the entries through it, so they see the same values.
CodeRow CodeEditWindow::currentRow() const {
    CodeRow row;
    row.key = m_key->text();
    if (m_desc) {
        row.description = m_desc->text();
    }
    // A table without the Active column counts its rows as active.
    row.active = m_active ? m_active->isChecked() : true;
    for (const Field& f : m_table.fields) {
        QWidget* w = m_fields.at(f.column);
        QVariant v;
        switch (f.kind) {
            case FieldKind::Flag:
                v = static_cast<ui::CheckBox*>(w)->isTicked();
                break;
            case FieldKind::Choice: {
                // The id is -1 when no option is checked; it becomes a null value, which load
                // turns back into no choice.
                const int id = m_choices.at(f.column)->checkedId();
                v = id >= 0 ? QVariant(id) : QVariant();
                break;
            }
            case FieldKind::Colour:
                v = static_cast<ColourSwatch*>(w)->stored();
                break;
            case FieldKind::Lookup:
                v = static_cast<ui::MultiColumnCombo*>(w)->text();
                break;
            case FieldKind::Time:
                v = timeValue(static_cast<ui::TimeEdit*>(w));
                break;
            case FieldKind::Number:
            case FieldKind::File:
                // Numbers are passed on as text and not converted here, so the check can still
                // report an entry that is no number.
                v = static_cast<QLineEdit*>(w)->text();
                break;
        }
        row.values[f.column] = v;
    }
    return row;
}

// Searches by object name, not by column, so the names in a Problem must be those given to the
// controls in build. The result is null when there is no such control.
QWidget* CodeEditWindow::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

void CodeEditWindow::resetColours() {
    // The key, the description and the times start each check unmarked; a marked look-up stays so
    // until it is edited.
    ui::clearInvalid(m_key);
    if (m_desc) {
        ui::clearInvalid(m_desc);
    }
    for (const Field& f : m_table.fields) {
        if (f.kind == FieldKind::Time || f.kind == FieldKind::Number) {
            ui::clearInvalid(m_fields.at(f.column));
        }
    }
}

// Marks every control named and puts the focus on the first before the message appears, so the
// user returns to the entry to correct. A name without a control is passed over.
void CodeEditWindow::showProblem(const Problem& problem) {
    for (const QString& name : problem.marked) {
        if (QWidget* w = control(name)) {
            ui::markInvalid(w);
        }
    }
    if (!problem.marked.isEmpty()) {
        if (QWidget* w = control(problem.marked.first())) {
            ui::focusControl(w);
        }
    }
    sys::showMessage(problem.text, problem.title, sys::Buttons::Ok, sys::Icon::Information);
}

bool CodeEditWindow::Check_For_Error() {
    // Stays false if the check itself fails with an error, so a row that could not be checked is
    // not saved.
    bool passed = false;
    trap(m_ctx, QStringLiteral("Check_For_Error of Module: %1.").arg(m_table.editWindow), [&] {
        resetColours();
        // The new-row flag and the opened key let the check tell a stored row's own code from one
        // that is already taken.
        const auto problem = checkRow(m_table, currentRow(), m_isNew, m_openedKey, describer(m_ctx, m_table));
        if (problem) {
            showProblem(*problem);
        }
        passed = !problem;
    });
    return passed;
}

// A click that arrives during a save or after leaving is ignored, so the row is not written twice.
// The window closes only when the row was saved or is found to be gone; after a failed check or a
// conflict it stays open with the entries as they are.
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
        // The opened key says which row to write and row.key what its code is to be; they differ
        // after a renaming. The pending key names the code under which a new row's child rows are
        // waiting.
        const SaveOutcome outcome =
            saveRow(m_ctx, m_table, row, m_isNew, m_openedKey, sys::now(), m_pendingChildKey);
        m_saving = false;
        switch (outcome) {
            case SaveOutcome::Conflict:
                // Another desktop took the code between the check and the write: the check now says so.
                Check_For_Error();
                return;
            case SaveOutcome::Gone: {
                const sys::Message gone = rowGone(m_table);
                sys::showMessage(gone.text, gone.title, gone.buttons, gone.icon);
                // Nothing was saved, but the second argument is true because the stored rows are
                // no longer as they were when the editor opened.
                leave(false, true);
                return;
            }
            case SaveOutcome::Saved:
                break;
        }
        // The window closes at once, so the status is hardly seen.
        m_status->flash(savedText(m_table, row.key), 5);
        m_isNew = false;
        m_pendingChildKey.clear();  // the child rows now belong to the saved code
        leave(true, true);
    });
}

// Drops the entries without asking. Nothing was written to the row, so both arguments are false.
void CodeEditWindow::Exit_Run_Click() {
    trap(m_ctx, QStringLiteral("Exit_Run_Click of Module: %1.").arg(m_table.editWindow),
         [&] { leave(false, false); });
}

// The chosen colour goes into the swatch only and reaches the database with OK. Cancelling the
// dialog leaves the swatch as it was.
void CodeEditWindow::BarColor_DblClick(const QString& fieldColumn) {
    auto* swatch = static_cast<ColourSwatch*>(m_fields.at(fieldColumn));
    CColorDialog dialog;
    dialog.Color = static_cast<qint32>(swatch->stored());
    dialog.Flags = 3;
    if (dialog.Show()) {
        swatch->setStored(dialog.Color);
    }
}

// The dialog starts in the program folder, not in that of the current file. Only the path is taken
// over; the file is not opened here, and a cancelled dialog changes nothing.
void CodeEditWindow::browseFile(const Field& f) {
    cFileDialog dialog;
    dialog.DefaultExt = f.defaultExt;
    dialog.DialogTitle = f.dialogTitle;
    dialog.Filter = f.fileFilter;
    dialog.FilterIndex = 0;
    dialog.Flags = 12292;
    dialog.MaxFileSize = 255;
    dialog.InitialDir = m_ctx.paths.progPath;
    if (dialog.Show(true)) {
        static_cast<QLineEdit*>(m_fields.at(f.column))->setText(dialog.FileName);
    }
}

// The list holds guarded pointers, so a window that deletes itself on closing leaves a null entry
// and not a dangling one.
void CodeEditWindow::adoptWindow(QWidget* window) {
    m_children.push_back(window);
}

// Gives the code under which child rows may be written, or an empty text when the entries of a new
// row fail the check; the caller must then stop.
QString CodeEditWindow::bindChildKey() {
    if (!m_isNew) {
        // The opened key and not the text in the box, since the stored child rows still hang on
        // the old code until a renaming is saved.
        return m_openedKey.trimmed();
    }
    // A new row's child rows are kept under a code that passes the checks, and follow it.
    if (!Check_For_Error()) {
        return {};
    }
    const QString key = m_key->text().trimmed();
    // If child rows were written under K5 and the user then changes the code to K6, the next call
    // moves them from K5 to K6. An unchanged code moves nothing.
    if (!m_pendingChildKey.isEmpty() && m_pendingChildKey != key) {
        moveChildRows(m_ctx, m_table, m_pendingChildKey, key);
    }
    // Set only after the move, so if that throws, the field still names the code under which the
    // rows lie.
    m_pendingChildKey = key;
    return key;
}

// The flag is set before anything else, so a second call returns at once and left is emitted a
// single time. The order matters: the child windows close before their rows are dropped, so none
// of them can still write under that code.
void CodeEditWindow::leave(bool saved, bool stale) {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    // The windows this editor opened belong to its row: they go with it.
    for (const QPointer<QWidget>& child : m_children) {
        if (child) {
            child->close();
        }
    }
    m_children.clear();
    // A row that was never saved must not leave child rows behind. For a stored row the pending
    // key is empty, and its child rows stay.
    if (!saved && !m_pendingChildKey.isEmpty()) {
        dropChildRows(m_ctx, m_table, m_pendingChildKey);
        m_pendingChildKey.clear();
    }
    // The window is only hidden here, not deleted, and the receiver of the signal finds it already
    // off the screen.
    hide();
    Q_EMIT left(saved, stale);
}

// When leave has already run there is nothing more to do than accept the event.
void CodeEditWindow::closeEvent(QCloseEvent* event) {
    // The frame's close box is Exit.
    if (!m_leaving) {
        Exit_Run_Click();
    }
    event->accept();
}

// QDialog calls this for Esc. Its own version would only hide the dialog, so the child windows
// would stay open, pending child rows would remain and left would not be emitted.
void CodeEditWindow::reject() {
    Exit_Run_Click();
}

}  // namespace zv::setup
