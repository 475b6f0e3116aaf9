/*
 * Shows the converter's settings in two grids and a few boxes, opens and saves them as files, and
 * runs the conversion and the import beside the window. The settings live in three places: the
 * widgets, m_settings, from which the conversion works, and m_unchanged, against which closeEvent
 * compares the widgets. startWork runs a job on a thread, a timer shows its counters, and
 * finishWork, queued back to the window's thread, joins it and calls the follow-up. The follow-up
 * of a good conversion starts the import in the same way. m_work holds the one work in progress.
 */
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <system_error>
#include <thread>

#include "foundation/settings.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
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

// Runs a command; a failure shows its description over the program's title and the window stays.
bool guarded(const std::function<void()>& body) {
    // The result tells the caller whether the body ran to its end, so that a sequence such as
    // write, then remember as saved, can stop after a failure the user has already been shown.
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
    // The name becomes the object name of the scroll bars it creates, and the range is asked for
    // by column when a cell is opened, so one delegate can serve columns with different limits.
    SpinnerDelegate(QString name, std::function<std::pair<int, int>(int column)> range, QObject* parent)
        : QStyledItemDelegate(parent), m_name(std::move(name)), m_range(std::move(range)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* bar = new QScrollBar(Qt::Vertical, parent);
        bar->setObjectName(m_name);
        const auto [low, high] = m_range(index.column());
        // Set before valueChanged is connected: raising the minimum from 0 to 1 moves a new bar's
        // value, and with the connection in place that move would be committed into the cell.
        bar->setRange(low, high);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFocusPolicy(Qt::StrongFocus);
        // createEditor is const but commitData is a non-const signal, hence the cast. Emitting it
        // makes the view call setModelData, which is how a step reaches the cell while the bar
        // stays open.
        auto* self = const_cast<SpinnerDelegate*>(this);
        connect(bar, &QScrollBar::valueChanged, self, [self, bar] { Q_EMIT self->commitData(bar); });
        return bar;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* bar = static_cast<QScrollBar*>(editor);
        const int value = index.data().toInt();
        // A STOP of 0 (FILL and END) opens on the spinner's own value, which is at least 1.
        if (value >= bar->minimum()) {
            // Without the blocker, setValue would emit valueChanged and commit the value straight
            // back into the cell it has just come from.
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
        // QRect's right() is the last column inside the cell, hence the + 1. In a cell covering
        // 100 to 169, a bar 17 wide starts at 153 and ends at 169. A cell narrower than a scroll
        // bar is filled by it.
        editor->setGeometry(option.rect.right() - width + 1, option.rect.top(), width, option.rect.height());
    }

private:
    QString m_name;
    std::function<std::pair<int, int>(int)> m_range;
};

// The item has no owner until appendRow hands it to a model. The editable flag decides whether the
// view opens a spinner on the cell.
QStandardItem* cell(const QString& text, bool editable) {
    auto* item = new QStandardItem(text);
    item->setEditable(editable);
    return item;
}

// A blank text or one that is not a number counts as 0.
int cellNumber(const QStandardItemModel* model, int row, int column) {
    return model->item(row, column)->text().trimmed().toInt();
}

}  // namespace

// The conversion or import that runs beside the window.
struct ConverterWindow::Work {
    // Shared by both threads while the work runs: the job moves the counters and looks at the
    // cancel flag, the window reads the counters and sets the flag.
    WorkProgress progress;
    std::optional<Error> failure;  // written by the work's thread, read once it has ended
    After after;
    // Declared last so that it is destroyed first: a jthread joins in its destructor, and the
    // thread still uses the progress and failure members above until then.
    std::jthread thread;
};

ConverterWindow::ConverterWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ConverterTitle);
    buildWindow();
    // Taken from the widgets and not from m_settings, because the two differ in a new window: the
    // grid starts with START 1 and STOP at the row's size, while a new record holds 0 in both.
    // Comparing with the record would ask about saving in a window nobody has touched.
    m_unchanged = windowSettings();
}

// The thread's body uses the window's address for its final call, so the thread has to be over
// before the window is destroyed.
ConverterWindow::~ConverterWindow() {
    stopWork();
}

void ConverterWindow::buildWindow() {
    auto* central = new QWidget(this);
    auto* body = new QVBoxLayout(central);
    body->addWidget(ui::heading(QStringLiteral("lblHeading"), ConverterTitle, central));
    auto* columns = new QHBoxLayout;
    body->addLayout(columns, 1);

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
    // Field f stands in grid row f - 1, the same index it has in sourceSize. The record's 51st
    // size gets no row.
    for (int f = 1; f <= SourceFieldCount; ++f) {
        m_src->appendRow({cell(QString::number(f), false), cell(QStringLiteral("0"), true)});
    }
    m_srcView = new QTableView(source);
    m_srcView->setObjectName(QStringLiteral("fgSrc"));
    m_srcView->setModel(m_src);
    m_srcView->verticalHeader()->hide();
    m_srcView->setColumnWidth(0, ui::twipsToPixels(700));
    m_srcView->setColumnWidth(1, ui::twipsToPixels(700));
    // CurrentChanged opens the spinner as soon as a cell is entered. The other two triggers bring
    // it back on a cell that is still current after its spinner was closed, for example by
    // scrolling.
    m_srcView->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                               QAbstractItemView::DoubleClicked);
    // A view does not own its delegates, so the window is given as parent and deletes them.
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
    // Grid row r is layout row r, the index used for position, start and stop in the record. A new
    // row reads POSITION 0, which means blanks, and would take characters 1 to its full size once
    // a position is chosen.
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
            // POSITION may be 0, for a row without a source, up to field 50. START and STOP count
            // characters from 1.
            return column == PositionColumn ? std::pair{0, SourceFieldCount} : std::pair{1, 255};
        },
        this));
    // Scrolling a grid hides its spinner.
    for (QTableView* view : {m_srcView, m_destView}) {
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [view] {
            if (QWidget* spinner = view->indexWidget(view->currentIndex())) {
                // Closing does not commit, and nothing is lost by that: the spinner has already
                // written its steps into the cell.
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
    // The progress of a conversion or an import, with its Cancel, shown while one runs.
    m_progressRow = new QWidget(central);
    auto* progressLayout = new QHBoxLayout(m_progressRow);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_progressText = new QLabel(m_progressRow);
    m_progressText->setObjectName(QStringLiteral("lblProgress"));
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setObjectName(QStringLiteral("prgWork"));
    // Thousandths of the work, not bytes: the bar counts in int, while file sizes are 64-bit.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_progressRow);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    progressLayout->addWidget(m_progressText);
    progressLayout->addWidget(m_progress, 1);
    progressLayout->addWidget(m_cancel);
    m_progressRow->hide();
    body->addWidget(m_progressRow);
    m_progressTimer = new QTimer(this);
    // The window asks for the counters ten times a second, so the working thread never has to
    // touch a widget.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &ConverterWindow::showProgress);
    connect(m_cancel, &QPushButton::clicked, this, &ConverterWindow::cancelWork);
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
    // These are disabled while work runs. Save, Save As, Exit and the grids stay usable, which
    // does no harm to a running job because it works on its own copies of the settings or file
    // names.
    m_commands = {convert};
    m_commandActions = {open, import, only};

    connect(srcBrowse, &QPushButton::clicked, this, [this] { browse(m_sourceFile); });
    connect(destBrowse, &QPushButton::clicked, this, [this] { browse(m_destFile); });
    connect(convert, &QPushButton::clicked, this, &ConverterWindow::configureAndImport);
    // Switching the mode makes both radio buttons emit toggled, one going off and one coming on.
    // Acting on the one that comes on runs setFixedMode once, with the new mode.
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
    // The combo box has stood at its first entry since addItems, so setting index 0 signals no
    // change and the handler above does not run. The box is therefore hidden by hand.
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

// Changes what can be edited and how it looks, but not the numbers: START, STOP and the sizes keep
// their values in delimited mode, come back when the user returns to fixed width, and are saved in
// either mode.
void ConverterWindow::setFixedMode(bool fixed) {
    m_fixedMode = fixed;
    // A spinner left open could go on changing a cell that the new mode locks.
    m_srcView->closePersistentEditor(m_srcView->currentIndex());
    m_destView->closePersistentEditor(m_destView->currentIndex());
    m_delimChoice->setEnabled(!fixed);
    m_delimText->setEnabled(!fixed);
    const QColor inactive = ui::colourFromValue(ui::SystemInactiveBorder);
    const QColor back = fixed ? QColor(Qt::white) : inactive;
    // The text colour is derived from the background, as the inactive colour comes from the system
    // and may be light or dark.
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

// Copies the record into the widgets, the reverse of windowSettings. It assumes a record whose
// delimiter choice is 0 to 3, which settingsFromFileBytes has made sure of for one read from a
// file.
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
    // Called directly because setChecked emits nothing when the button is already on, as when one
    // fixed-width file is opened after another. The delimiter box below is shown or hidden by hand
    // for the same reason.
    setFixedMode(m_settings.isFixedWidth());
    m_delimChoice->setCurrentIndex(m_settings.delimChoice);
    m_delimText->setVisible(m_settings.delimChoice == static_cast<int>(Delimiter::Other));
    m_delimText->setText(m_settings.delimTextAsTyped());
}

// Builds a record from what the widgets show without touching m_settings. It is not const, because
// it takes the current cell away from both grids, and their open spinners with it.
ConvertSettings ConverterWindow::windowSettings() {
    // Moving off a cell commits a spinner that is still open.
    m_destView->setCurrentIndex({});
    m_srcView->setCurrentIndex({});
    ConvertSettings s = m_settings;  // source field 51 and the reserved word are carried along
    for (int r = 0; r < LayoutRowCount; ++r) {
        // The spinners' limits, at most 256, fit 16 bits easily, and a number loaded from a
        // settings file was 16 bits wide to begin with.
        s.position[r] = static_cast<std::int16_t>(cellNumber(m_dest, r, PositionColumn));
        s.start[r] = static_cast<std::int16_t>(cellNumber(m_dest, r, StartColumn));
        s.stop[r] = static_cast<std::int16_t>(cellNumber(m_dest, r, StopColumn));
    }
    for (int f = 0; f < SourceFieldCount; ++f) {
        s.sourceSize[f] = static_cast<std::int16_t>(cellNumber(m_src, f, 1));
    }
    // The setters pad to the record's full length, so the single blank of a new window and 255
    // blanks give equal records, and an untouched box does not count as a change.
    s.setSourcePath(m_sourceFile->text());
    s.setDestPath(m_destFile->text());
    s.fixedWidth = m_fixed->isChecked() ? -1 : 0;
    s.delimChoice = static_cast<std::int16_t>(m_delimChoice->currentIndex());
    s.setDelimText(m_delimText->text());
    return s;
}

// The conversion works from m_settings, so what is edited in the window reaches it through this
// call, which Save and Save As make.
void ConverterWindow::loadImportData() {
    m_settings = windowSettings();
}

// Tries the folders in order: district-export beside the configuration, the program folder already
// known to the context, the one named in route.ini if it exists, and last the configuration folder
// itself.
QString ConverterWindow::startFolder() const {
    const QString installation = configFolder();
    const QString exports = sys::resolveCaseBlind(installation + QStringLiteral("district-export"));
    if (QFileInfo(exports).isDir()) {
        return exports + QLatin1Char('/');
    }
    if (!m_ctx.paths.progPath.trimmed().isEmpty()) {
        return m_ctx.paths.progPath;
    }
    // Before the first import has read route.ini: its program folder, read without a word.
    try {
        // This runs merely to open a file dialog, so a missing or unreadable route.ini must not
        // stop the user: the error is swallowed and the last choice is used.
        const auto ini =
            sys::IniFile::load(sys::resolveCaseBlind(installation + QStringLiteral("route.ini")));
        if (const auto prog = ini.value(QStringLiteral("AppPaths"), QStringLiteral("progpath"));
            prog && QFileInfo(prog->trimmed()).isDir()) {
            return prog->trimmed();
        }
    } catch (const Error&) {
        // No installation to start in: its folder, if any.
    }
    return installation;
}

void ConverterWindow::openSettings() {
    const auto chosen = sys::files().choose({sys::FileQuestion::Kind::Open,
                                             QStringLiteral("Open"),
                                             startFolder(),
                                             m_currentFile,
                                             SettingsFilter,
                                             {}});
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    guarded([&] {
        // readSettingsFile throws before anything is assigned, so after a bad file the old record,
        // file name, widgets and title all remain.
        m_settings = readSettingsFile(*chosen);
        m_currentFile = *chosen;
        loadImportUi();
        // Read back from the widgets, since they may return a record slightly different from the
        // file's. A fixedWidth of 1 counts as fixed-width, for example, but comes back as -1, and
        // comparing with the file's own record would report a change nobody made.
        m_unchanged = windowSettings();
        setWindowTitle(QStringLiteral("[%1]     Q.O.R. Data Converter").arg(*chosen));
    });
}

// Writes m_settings, so the caller must have run loadImportData first. The snapshot for closeEvent
// moves on only after a successful write; after a failure the settings still count as unsaved.
bool ConverterWindow::writeSettings(const QString& path) {
    const bool written = guarded([&] { writeSettingsFile(path, m_settings); });
    if (written) {
        m_unchanged = windowSettings();
    }
    return written;
}

// False means that nothing was saved, whether through an error or a cancelled Save As. closeEvent
// relies on this to keep the window open.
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
                                             startFolder(),
                                             m_currentFile,
                                             SettingsFilter,
                                             {}});
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    if (!writeSettings(*chosen)) {
        return false;
    }
    // The new name is adopted after the write has succeeded; until then a plain Save keeps going
    // to the former file.
    m_currentFile = *chosen;
    setWindowTitle(QStringLiteral("[%1]     Q.O.R. Data Converter").arg(*chosen));
    return true;
}

void ConverterWindow::browse(QLineEdit* box) {
    const auto chosen = sys::files().choose({sys::FileQuestion::Kind::Open,
                                             QStringLiteral("Browse"),
                                             startFolder(),
                                             box->text().trimmed(),
                                             QStringLiteral("All Files (*)"),
                                             {}});
    // Cancel leaves the box as it was.
    if (chosen && !chosen->isEmpty()) {
        box->setText(*chosen);
    }
}

// Runs before importFile, which takes the program folder from the context's paths. A failure has
// been shown by the time false is returned, so callers simply stop.
bool ConverterWindow::readSettings() {
    // The settings are read when an import runs, not at start: the conversion needs none.
    return guarded([&] { SetPaths(m_ctx); });
}

// Runs job on a thread of its own and later calls after on the window's thread, where it may show
// messages or start the next work. No other work may be in progress: replacing m_work would
// destroy the old one and wait here for its thread.
void ConverterWindow::startWork(const QString& caption, Job job, After after) {
    auto work = std::make_unique<Work>();
    work->after = std::move(after);
    m_work = std::move(work);
    // The number ties the queued finishWork call to this work. A call left over from work that was
    // stopped carries an older number and is ignored.
    const quint64 token = ++m_workToken;
    for (QWidget* w : m_commands) {
        w->setEnabled(false);
    }
    for (QAction* a : m_commandActions) {
        a->setEnabled(false);
    }
    m_progressText->setText(caption);
    m_cancel->setEnabled(true);
    m_progress->setValue(0);
    m_progressRow->show();
    m_progressTimer->start();
    // A plain pointer is enough, since stopWork and finishWork both join the thread before they
    // let the Work go.
    Work* running = m_work.get();
    auto body = [this, running, token, job = std::move(job)] {
        // An exception that left a thread's function would end the program, so it is stored in the
        // work and handed to the follow-up.
        try {
            job(running->progress);
        } catch (const Error& e) {
            running->failure = e;
        } catch (const std::exception& e) {
            running->failure = Error(0, QString::fromLocal8Bit(e.what()));
        }
        // The end arrives on the window's thread; a window gone meanwhile has waited for it.
        QMetaObject::invokeMethod(
            this, [this, token] { finishWork(token); }, Qt::QueuedConnection);
    };
    try {
        // The thread gets a copy of body, so the original is still whole for the catch below when
        // no thread can be created.
        running->thread = std::jthread(body);
    } catch (const std::system_error&) {
        // The window stands still until the job is done. finishWork is queued even so, and
        // therefore runs after startWork has returned, just as with a thread.
        body();  // no thread to be had: the work runs here
    }
}

void ConverterWindow::showProgress() {
    if (!m_work) {
        return;
    }
    const qint64 total = m_work->progress.total.load();
    const qint64 done = m_work->progress.done.load();
    // With 3,000,000 of 12,000,000 bytes done this gives 250. A total of 0, before the job has set
    // it or for an empty file, shows an empty bar, and the cap holds the bar at its end if done
    // runs past total.
    m_progress->setValue(total > 0 ? static_cast<int>(std::min<qint64>(1000, done * 1000 / total)) : 0);
}

// Sets a flag and returns at once; the commands stay disabled until the job has noticed it and
// finishWork has run.
void ConverterWindow::cancelWork() {
    if (m_work) {
        m_work->progress.cancelled = true;
        // The work stops at its next line, or once another program lets go of the database.
        m_progressText->setText(QStringLiteral("Cancelling..."));
        m_cancel->setEnabled(false);
    }
}

void ConverterWindow::hideProgress() {
    m_progressTimer->stop();
    m_progressRow->hide();
    for (QWidget* w : m_commands) {
        w->setEnabled(true);
    }
    for (QAction* a : m_commandActions) {
        a->setEnabled(true);
    }
}

// Ends the work without its follow-up and blocks until the thread is over. The flag is set before
// the join, which would otherwise wait for the whole job.
void ConverterWindow::stopWork() {
    if (!m_work) {
        return;
    }
    m_work->progress.cancelled = true;
    if (m_work->thread.joinable()) {
        m_work->thread.join();
    }
    m_work.reset();
    // finishWork may already be queued by the thread just joined; the changed number makes it
    // return without doing anything.
    ++m_workToken;  // what was to follow it is dropped
    hideProgress();
}

void ConverterWindow::finishWork(quint64 token) {
    if (!m_work || token != m_workToken) {
        return;
    }
    if (m_work->thread.joinable()) {
        // The call to finishWork is the last thing the thread queues, so this hardly waits. Work
        // that ran without a thread has nothing to join. After the join, failure and the job's
        // results can be read without a lock.
        m_work->thread.join();  // at its end already
    }
    // Moved out of m_work before the follow-up runs, because that may start the next work and fill
    // m_work again. The local pointer keeps this work, and the follow-up stored in it, alive
    // through the call.
    const std::unique_ptr<Work> work = std::move(m_work);
    m_progress->setValue(m_progress->maximum());
    hideProgress();
    // The user has closed the window meanwhile, so the follow-up is skipped: no message appears,
    // and a finished conversion does not go on to import. close() enters closeEvent again, this
    // time without work in progress.
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        Q_EMIT workEnded();
        close();
        return;
    }
    // Whatever ended work that was cancelled (another program's lock, say), the user asked for it.
    const bool cancelled = work->progress.cancelled && work->failure.has_value();
    work->after(cancelled ? std::nullopt : work->failure, cancelled);
    // When a conversion's follow-up has started the import, m_work is set again and the signal
    // waits, so the pair reports its end once.
    if (!m_work) {
        Q_EMIT workEnded();
    }
}

// Checks for the database before starting, so that a wrong program folder is reported by name and
// not as a failed import.
void ConverterWindow::importFile(const QString& file) {
    const QString database = pupilsyncDatabase(m_ctx.paths.progPath);
    if (!sys::fileExists(database)) {
        tell(QStringLiteral("Oops, can't find the Student Update Database (Pupilsync.mdb) in %1.")
                 .arg(m_ctx.paths.progPath));
        return;
    }
    // Shared by the two functions below: the job fills it on its thread, and the follow-up reads
    // it after finishWork has joined that thread.
    auto result = std::make_shared<ImportResult>();
    startWork(
        QStringLiteral("Importing %1 into PUPILSYNC.mdb...").arg(QFileInfo(file).fileName()),
        [file, database, result](WorkProgress& progress) {
            *result = importStandardFile(file, database, &progress);
        },
        [file, result](const std::optional<Error>& failure, bool cancelled) {
            if (cancelled) {
                tell(
                    QStringLiteral("The import was cancelled: PUPILSYNC.mdb keeps the students of the last "
                                   "import."));
                return;
            }
            if (failure) {
                tell(QStringLiteral("%1: %2\n\nNothing was imported: PUPILSYNC.mdb keeps the students of the "
                                    "last import.")
                         .arg(QFileInfo(file).fileName(), failure->description()));
                return;
            }
            QString text = QStringLiteral(
                "File has been imported into PUPILSYNC.mdb, You are now ready to run the student update "
                "utility.");
            // A successful import may still have left something out; the text is empty when there
            // is nothing to tell.
            if (const QString leftOut = leftOutText(*result); !leftOut.isEmpty()) {
                text += QStringLiteral("\n\n") + leftOut;
            }
            tell(text, sys::Icon::Information, QStringLiteral("Ready to Run Student Update"));
        });
}

void ConverterWindow::configureAndImport() {
    if (working()) {
        return;
    }
    // The layout is checked before any file is opened, so refused settings leave the destination
    // alone. m_settings is the record last taken over by Open or Save, not necessarily what the
    // grids show now.
    const LayoutCheck check = checkLayout(m_settings);
    if (check.refusal) {
        tell(*check.refusal);
        return;
    }
    // A copy for the job and its follow-up: a Save during the conversion replaces m_settings, and
    // the messages and the import must still name the files that were converted.
    const ConvertSettings settings = m_settings;
    startWork(
        QStringLiteral("Converting %1...").arg(QFileInfo(settings.sourcePath().trimmed()).fileName()),
        [settings, layout = check.layout](WorkProgress& progress) {
            convertFile(settings, layout, &progress);
        },
        [this, settings](const std::optional<Error>& failure, bool cancelled) {
            if (cancelled) {
                tell(
                    QStringLiteral("The conversion was cancelled: %1 is as it was, and nothing was imported.")
                        .arg(settings.destPath().trimmed()));
                return;
            }
            if (failure) {
                tell(failure->description());
                return;
            }
            tell(settings.sourcePath().trimmed() + QStringLiteral(" has been imported to ") +
                 settings.destPath().trimmed());
            // Import only a complete conversion, and the file it just wrote.
            if (readSettings()) {
                // Takes the destination from the copied settings, not from the box, which the user
                // may have edited while the conversion ran.
                importFile(settings.destPath().trimmed());
            }
        });
}

void ConverterWindow::importOnly() {
    if (working() || !readSettings()) {
        return;
    }
    // Unlike the conversion, this takes the name from the box as it stands, so a file can be
    // imported without saving the settings first.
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
    // A window closed while it works cancels the work and closes once it has ended, without a
    // word: the files are as they were, or, had it just ended, as it left them.
    if (working()) {
        // The event is refused for now so that the window stays responsive while the job winds
        // down; finishWork sees m_closeWhenDone and closes it.
        cancelWork();
        m_closeWhenDone = true;
        event->ignore();
        return;
    }
    // Nothing to save when the settings are as they were opened, saved or first shown.
    if (windowSettings() == m_unchanged) {
        event->accept();
        return;
    }
    const sys::Answer answer =
        sys::showMessage(QStringLiteral("Do you want to save the configuration file?"),
                         QStringLiteral("Data Converter"), sys::Buttons::YesNoCancel, sys::Icon::Question);
    // Yes closes the window only if the file was really written, so a failed write or a cancelled
    // Save As brings the user back with the edits intact. No goes on to close without saving.
    if (answer == sys::Answer::Cancel || (answer == sys::Answer::Yes && !saveSettings())) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace zv::studentimport
