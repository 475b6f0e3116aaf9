#include "studentimport/converter/converter_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/settings.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/system/windows_1252.h"
#include "platform/ui/colours.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_frame.h"
#include "studentimport/converter/conversion.h"
#include "studentimport/converter/pupilsync_import.h"

namespace zv::studentimport {

namespace {

const QString ProgramTitle = QStringLiteral("Feedmorph");
const QString SettingsFilter = QStringLiteral("Convert Files (*.con);;All Files (*)");
enum DestColumn { FieldColumn = 0, PositionColumn = 1, StartColumn = 2, StopColumn = 3 };

void tell(const QString& text, sys::Icon icon = sys::Icon::None, const QString& title = ProgramTitle) {
    sys::showMessage(text, title, sys::Buttons::Ok, icon);
}

struct WaitPointer {
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
};

// Runs a command; a failure shows its description over the program's title and the window stays.
bool guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const Error& e) {
        tell(e.description());
    } catch (const std::exception& e) {
        tell(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// The spinners of both grids: a small vertical scroll bar at the right edge of the clicked cell, in
// the cell's range, whose lower arrow raises the value and whose upper arrow lowers it; each step is
// written into the cell at once. The grids themselves take no typing.
class SpinnerDelegate final : public QStyledItemDelegate {
public:
    SpinnerDelegate(QString name, std::function<std::pair<int, int>(int column)> range, QObject* parent)
        : QStyledItemDelegate(parent), m_name(std::move(name)), m_range(std::move(range)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* bar = new QScrollBar(Qt::Vertical, parent);
        bar->setObjectName(m_name);
        const auto [low, high] = m_range(index.column());
        bar->setRange(low, high);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFocusPolicy(Qt::StrongFocus);
        auto* self = const_cast<SpinnerDelegate*>(this);
        connect(bar, &QScrollBar::valueChanged, self, [self, bar] { Q_EMIT self->commitData(bar); });
        return bar;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* bar = static_cast<QScrollBar*>(editor);
        const int value = index.data().toInt();
        // A STOP of 0 (FILL and END) opens on the spinner's own value, which is at least 1.
        if (value >= bar->minimum()) {
            const QSignalBlocker quiet(bar);
            bar->setValue(value);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, QString::number(static_cast<QScrollBar*>(editor)->value()));
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        const int width =
            std::min(option.rect.width(), editor->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        editor->setGeometry(option.rect.right() - width + 1, option.rect.top(), width, option.rect.height());
    }

private:
    QString m_name;
    std::function<std::pair<int, int>(int)> m_range;
};

QStandardItem* cell(const QString& text, bool editable) {
    auto* item = new QStandardItem(text);
    item->setEditable(editable);
    return item;
}

int cellNumber(const QStandardItemModel* model, int row, int column) {
    return model->item(row, column)->text().trimmed().toInt();
}

}  // namespace

ConverterWindow::ConverterWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ConverterTitle);
    buildWindow();
}

void ConverterWindow::buildWindow() {
    auto* central = new QWidget(this);
    auto* rows = new QVBoxLayout(central);
    rows->addWidget(ui::heading(QStringLiteral("lblHeading"), ConverterTitle, central));
    auto* columns = new QHBoxLayout;
    rows->addLayout(columns, 1);

    auto* source = new QGroupBox(QStringLiteral("Source"), central);
    source->setObjectName(QStringLiteral("frameSource"));
    auto* sourceLayout = new QGridLayout(source);
    m_sourceFile = new QLineEdit(QStringLiteral(" "), source);
    m_sourceFile->setObjectName(QStringLiteral("txtSourceFile"));
    auto* srcBrowse = new QPushButton(QStringLiteral("&Browse"), source);
    srcBrowse->setObjectName(QStringLiteral("cmdSrcBrowse"));
    srcBrowse->setToolTip(QStringLiteral("Browse for Source Files"));
    m_fixed = new QRadioButton(QStringLiteral("&Fixed"), source);
    m_fixed->setObjectName(QStringLiteral("optFixed"));
    m_delim = new QRadioButton(QStringLiteral("&Delimited"), source);
    m_delim->setObjectName(QStringLiteral("optDelim"));
    m_delimChoice = new QComboBox(source);
    m_delimChoice->setObjectName(QStringLiteral("cmbDelim"));
    m_delimChoice->addItems(
        {QStringLiteral("Comma"), QStringLiteral("Space"), QStringLiteral("Tab"), QStringLiteral("Other")});
    m_delimText = new QLineEdit(source);
    m_delimText->setObjectName(QStringLiteral("txtDelim"));
    m_delimText->setMaxLength(DelimTextLength);
    m_src = new QStandardItemModel(0, 2, this);
    m_src->setHorizontalHeaderLabels({QStringLiteral("FIELD"), QStringLiteral("SIZE")});
    for (int f = 1; f <= SourceFieldCount; ++f) {
        m_src->appendRow({cell(QString::number(f), false), cell(QStringLiteral("0"), true)});
    }
    m_srcView = new QTableView(source);
    m_srcView->setObjectName(QStringLiteral("fgSrc"));
    m_srcView->setModel(m_src);
    m_srcView->verticalHeader()->hide();
    m_srcView->setColumnWidth(0, ui::twipsToPixels(700));
    m_srcView->setColumnWidth(1, ui::twipsToPixels(700));
    m_srcView->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                               QAbstractItemView::DoubleClicked);
    m_srcView->setItemDelegateForColumn(1, new SpinnerDelegate(
                                               QStringLiteral("scrEntry2"),
                                               [](int) {
                                                   return std::pair{0, 256};
                                               },
                                               this));
    m_srcView->setMinimumWidth(ui::twipsToPixels(1800));
    m_srcView->horizontalHeader()->setStretchLastSection(true);
    m_srcView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    sourceLayout->addWidget(m_sourceFile, 0, 0, 1, 2);
    sourceLayout->addWidget(srcBrowse, 0, 2);
    sourceLayout->addWidget(m_fixed, 1, 0);
    sourceLayout->addWidget(m_delim, 2, 0);
    sourceLayout->addWidget(m_delimChoice, 2, 1, 1, 2);
    sourceLayout->addWidget(m_delimText, 3, 1, 1, 2);
    sourceLayout->addWidget(m_srcView, 4, 0, 1, 3);
    sourceLayout->setRowStretch(4, 1);

    auto* dest = new QGroupBox(QStringLiteral("Destination"), central);
    dest->setObjectName(QStringLiteral("frameDest"));
    auto* destLayout = new QGridLayout(dest);
    m_destFile = new QLineEdit(QStringLiteral(" "), dest);
    m_destFile->setObjectName(QStringLiteral("txtDestFile"));
    auto* destBrowse = new QPushButton(QStringLiteral("B&rowse"), dest);
    destBrowse->setObjectName(QStringLiteral("Command1"));
    destBrowse->setToolTip(QStringLiteral("Browse for Destination Files"));
    m_dest = new QStandardItemModel(0, 4, this);
    m_dest->setHorizontalHeaderLabels({QStringLiteral("FIELD"), QStringLiteral("POSITION"),
                                       QStringLiteral("START"), QStringLiteral("STOP")});
    for (const LayoutRow& row : standardLayout()) {
        m_dest->appendRow({cell(QString::fromLatin1(row.caption), false), cell(QStringLiteral("0"), true),
                           cell(QStringLiteral("1"), true), cell(QString::number(row.size), true)});
    }
    m_destView = new QTableView(dest);
    m_destView->setObjectName(QStringLiteral("fgDest"));
    m_destView->setModel(m_dest);
    m_destView->verticalHeader()->hide();
    m_destView->setColumnWidth(FieldColumn, ui::twipsToPixels(2600));
    m_destView->setColumnWidth(PositionColumn, ui::twipsToPixels(1100));
    m_destView->setColumnWidth(StartColumn, ui::twipsToPixels(900));
    m_destView->horizontalHeader()->setStretchLastSection(true);
    m_destView->setEditTriggers(m_srcView->editTriggers());
    m_destView->setItemDelegate(new SpinnerDelegate(
        QStringLiteral("scrEntry"),
        [](int column) {
            return column == PositionColumn ? std::pair{0, SourceFieldCount} : std::pair{1, 255};
        },
        this));
    // Scrolling a grid hides its spinner.
    for (QTableView* view : {m_srcView, m_destView}) {
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [view] {
            if (QWidget* spinner = view->indexWidget(view->currentIndex())) {
                Q_EMIT view->itemDelegateForIndex(view->currentIndex())->closeEditor(spinner);
            }
        });
    }
    m_destView->setMinimumWidth(ui::twipsToPixels(6200));
    m_destView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    auto* convert = new QPushButton(QStringLiteral("&Configure and Import"), central);
    convert->setObjectName(QStringLiteral("cmdConvert"));
    destLayout->addWidget(m_destFile, 0, 0);
    destLayout->addWidget(destBrowse, 0, 1);
    destLayout->addWidget(m_destView, 1, 0, 1, 2);
    auto* convertRow = new QHBoxLayout;
    convertRow->addStretch();
    convertRow->addWidget(convert);
    destLayout->addLayout(convertRow, 2, 0, 1, 2);

    columns->addWidget(source, 3);
    columns->addWidget(dest, 5);
    setCentralWidget(central);
    resize(ui::twipsToPixels(15000), ui::twipsToPixels(8400));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* open = file->addAction(QStringLiteral("&Open"), this, &ConverterWindow::openSettings);
    open->setObjectName(QStringLiteral("mnuOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    QAction* save = file->addAction(QStringLiteral("&Save"), this, [this] { saveSettings(); });
    save->setObjectName(QStringLiteral("mnuSave"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* saveAs = file->addAction(QStringLiteral("Save &As..."), this, [this] { saveSettingsAs(); });
    saveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    QMenu* conv = menuBar()->addMenu(QStringLiteral("&Convert"));
    conv->setObjectName(QStringLiteral("mnuConvert"));
    QAction* import = conv->addAction(QStringLiteral("&Configure and Import to PUPILSYNC.mdb"), this,
                                      &ConverterWindow::configureAndImport);
    import->setObjectName(QStringLiteral("mnuImport"));
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    QAction* only =
        conv->addAction(QStringLiteral("&Import to PUPILSYNC.mdb Only"), this, &ConverterWindow::importOnly);
    only->setObjectName(QStringLiteral("mnuPUPILSYNC_IMPORT"));

    connect(srcBrowse, &QPushButton::clicked, this, [this] { browse(m_sourceFile); });
    connect(destBrowse, &QPushButton::clicked, this, [this] { browse(m_destFile); });
    connect(convert, &QPushButton::clicked, this, &ConverterWindow::configureAndImport);
    connect(m_fixed, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            setFixedMode(true);
        }
    });
    connect(m_delim, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            setFixedMode(false);
        }
    });
    connect(m_delimChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_delimText->setVisible(index == static_cast<int>(Delimiter::Other)); });

    m_delimChoice->setCurrentIndex(0);
    m_delimText->setVisible(false);
    m_fixed->setChecked(true);
    setFixedMode(true);
    setTabOrder(m_sourceFile, srcBrowse);
    setTabOrder(srcBrowse, m_fixed);
    setTabOrder(m_fixed, m_delim);
    setTabOrder(m_delim, m_delimChoice);
    setTabOrder(m_delimChoice, m_delimText);
    setTabOrder(m_delimText, m_srcView);
    setTabOrder(m_srcView, m_destFile);
    setTabOrder(m_destFile, destBrowse);
    setTabOrder(destBrowse, m_destView);
    setTabOrder(m_destView, convert);
}

void ConverterWindow::setFixedMode(bool fixed) {
    m_fixedMode = fixed;
    m_srcView->closePersistentEditor(m_srcView->currentIndex());
    m_destView->closePersistentEditor(m_destView->currentIndex());
    m_delimChoice->setEnabled(!fixed);
    m_delimText->setEnabled(!fixed);
    const QColor inactive = ui::colourFromValue(ui::SystemInactiveBorder);
    const QColor back = fixed ? QColor(Qt::white) : inactive;
    const QColor fore = ui::readableTextOn(back);
    m_srcView->setEnabled(fixed);
    for (int f = 0; f < SourceFieldCount; ++f) {
        m_src->item(f, 1)->setBackground(back);
        m_src->item(f, 1)->setForeground(fore);
    }
    // In delimited mode only the POSITION column takes a spinner.
    for (int r = 0; r < LayoutRowCount; ++r) {
        for (int c : {StartColumn, StopColumn}) {
            QStandardItem* item = m_dest->item(r, c);
            item->setBackground(back);
            item->setForeground(fore);
            item->setEditable(fixed);
        }
    }
}

void ConverterWindow::loadImportUi() {
    for (int r = 0; r < LayoutRowCount; ++r) {
        m_dest->item(r, PositionColumn)->setText(QString::number(m_settings.position[r]));
        m_dest->item(r, StartColumn)->setText(QString::number(m_settings.start[r]));
        m_dest->item(r, StopColumn)->setText(QString::number(m_settings.stop[r]));
    }
    for (int f = 0; f < SourceFieldCount; ++f) {
        m_src->item(f, 1)->setText(QString::number(m_settings.sourceSize[f]));
    }
    m_sourceFile->setText(sys::fromWindows1252(m_settings.sourceFile));
    m_destFile->setText(sys::fromWindows1252(m_settings.destFile));
    // The names keep their trailing blanks; show their beginning.
    m_sourceFile->setCursorPosition(0);
    m_destFile->setCursorPosition(0);
    (m_settings.isFixedWidth() ? m_fixed : m_delim)->setChecked(true);
    setFixedMode(m_settings.isFixedWidth());
    m_delimChoice->setCurrentIndex(m_settings.delimChoice);
    m_delimText->setVisible(m_settings.delimChoice == static_cast<int>(Delimiter::Other));
    m_delimText->setText(m_settings.delimTextAsTyped());
}

void ConverterWindow::loadImportData() {
    // Moving off a cell commits a spinner that is still open.
    m_destView->setCurrentIndex({});
    m_srcView->setCurrentIndex({});
    for (int r = 0; r < LayoutRowCount; ++r) {
        m_settings.position[r] = static_cast<std::int16_t>(cellNumber(m_dest, r, PositionColumn));
        m_settings.start[r] = static_cast<std::int16_t>(cellNumber(m_dest, r, StartColumn));
        m_settings.stop[r] = static_cast<std::int16_t>(cellNumber(m_dest, r, StopColumn));
    }
    for (int f = 0; f < SourceFieldCount; ++f) {
        m_settings.sourceSize[f] = static_cast<std::int16_t>(cellNumber(m_src, f, 1));
    }
    m_settings.setSourcePath(m_sourceFile->text());
    m_settings.setDestPath(m_destFile->text());
    m_settings.fixedWidth = m_fixed->isChecked() ? -1 : 0;
    m_settings.delimChoice = static_cast<std::int16_t>(m_delimChoice->currentIndex());
    m_settings.setDelimText(m_delimText->text());
}

void ConverterWindow::openSettings() {
    const auto chosen = sys::files().choose({sys::FileQuestion::Kind::Open,
                                             QStringLiteral("Open"),
                                             m_ctx.paths.progPath,
                                             m_currentFile,
                                             SettingsFilter,
                                             {}});
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    guarded([&] {
        m_settings = readSettingsFile(*chosen);
        m_currentFile = *chosen;
        loadImportUi();
        setWindowTitle(QStringLiteral("[%1]     Q.O.R. Data Converter").arg(*chosen));
    });
}

bool ConverterWindow::writeSettings(const QString& path) {
    return guarded([&] { writeSettingsFile(path, m_settings); });
}

bool ConverterWindow::saveSettings() {
    if (m_currentFile.isEmpty()) {
        return saveSettingsAs();
    }
    loadImportData();
    return writeSettings(m_currentFile);
}

bool ConverterWindow::saveSettingsAs() {
    loadImportData();
    const auto chosen = sys::files().choose({sys::FileQuestion::Kind::Save,
                                             QStringLiteral("Save As"),
                                             m_ctx.paths.progPath,
                                             m_currentFile,
                                             SettingsFilter,
                                             {}});
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    if (!writeSettings(*chosen)) {
        return false;
    }
    m_currentFile = *chosen;
    setWindowTitle(QStringLiteral("[%1]     Q.O.R. Data Converter").arg(*chosen));
    return true;
}

void ConverterWindow::browse(QLineEdit* box) {
    const auto chosen = sys::files().choose({sys::FileQuestion::Kind::Open,
                                             QStringLiteral("Browse"),
                                             m_ctx.paths.progPath,
                                             box->text().trimmed(),
                                             QStringLiteral("All Files (*)"),
                                             {}});
    // Cancel leaves the box as it was.
    if (chosen && !chosen->isEmpty()) {
        box->setText(*chosen);
    }
}

bool ConverterWindow::readSettings() {
    // The settings are read when an import runs, not at start: the conversion needs none.
    return guarded([&] { SetPaths(m_ctx); });
}

bool ConverterWindow::importFile(const QString& file) {
    return guarded([&] {
        const QString database = pupilsyncDatabase(m_ctx.paths.progPath);
        if (!sys::fileExists(database)) {
            throw Error(ErrFileNotFound, QStringLiteral("Oops, can't find the Student Update Database "
                                                        "(Pupilsync.mdb) in %1.")
                                             .arg(m_ctx.paths.progPath));
        }
        {
            WaitPointer wait;
            try {
                importStandardFile(file, database);
            } catch (const Error& e) {
                throw Error(e.number(),
                            QStringLiteral("%1\n\nNothing was imported: PUPILSYNC.mdb keeps the "
                                           "students of the last import.")
                                .arg(QFileInfo(file).fileName() + QStringLiteral(": ") + e.description()));
            }
        }
        tell(QStringLiteral("File has been imported into PUPILSYNC.mdb, You are now ready to run the student "
                            "update utility."),
             sys::Icon::Information, QStringLiteral("Ready to Run Student Update"));
    });
}

void ConverterWindow::configureAndImport() {
    const LayoutCheck check = checkLayout(m_settings);
    if (check.refusal) {
        tell(*check.refusal);
        return;
    }
    const bool converted = guarded([&] {
        {
            WaitPointer wait;
            convertFile(m_settings, check.layout);
        }
        tell(m_settings.sourcePath().trimmed() + QStringLiteral(" has been imported to ") +
             m_settings.destPath().trimmed());
    });
    // Import only a complete conversion, and the file it just wrote.
    if (converted && readSettings()) {
        importFile(m_settings.destPath().trimmed());
    }
}

void ConverterWindow::importOnly() {
    if (!readSettings()) {
        return;
    }
    const QString file = m_destFile->text().trimmed();
    if (file.isEmpty() || !sys::fileExists(sys::resolveCaseBlind(file))) {
        tell(QStringLiteral("Can not find the exported file, ") + m_destFile->text() +
                 QStringLiteral(
                     ", Please make sure the source file exists and if found in the correct directory, "
                     "then rerun the converter."),
             sys::Icon::Information, QStringLiteral("File Not Found"));
        return;
    }
    importFile(file);
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
    const sys::Answer answer =
        sys::showMessage(QStringLiteral("Do you want to save the configuration file?"),
                         QStringLiteral("Data Converter"), sys::Buttons::YesNoCancel, sys::Icon::Question);
    if (answer == sys::Answer::Cancel || (answer == sys::Answer::Yes && !saveSettings())) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace zv::studentimport
