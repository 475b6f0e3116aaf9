/*
 * Collects a format, a target and the format's settings, and writes the pages in Pages with them.
 * The order in formats() ties the window together: the same index selects the entry in the format
 * list, the panel in the stack and the name box in m_files. Changing the format runs
 * formatChanged, which shows the panel and carries the name over. OK runs btnOK_Click, which takes
 * the path from targetPath and the settings from options, exports, and leaves the window open with
 * a status line.
 */
#include "reportengine/viewer/export_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/status_line.h"
#include "platform/ui/window_frame.h"
#include "reportengine/viewer/ok_cancel.h"

namespace zv::report {

namespace {

// The entries are fixed texts of this window, separate from exportCaption, which btnOK_Click uses
// in its message.
QString listEntry(ExportFormat format) {
    switch (format) {
        case ExportFormat::Rtf:
            return QStringLiteral("Rich Text Format (RTF)");
        case ExportFormat::Pdf:
            return QStringLiteral("Portable Document Format (PDF)");
        case ExportFormat::Excel:
            return QStringLiteral("Microsoft Excel Worksheet (XLSX)");
        case ExportFormat::Html:
            return QStringLiteral("HTML");
        case ExportFormat::Tiff:
            return QStringLiteral("Tagged Image Format (TIF)");
        case ExportFormat::Text:
            return QStringLiteral("Text");
    }
    return {};
}

// HTML has no filter, because its panel asks for a prefix and folders and has no button that calls
// browse.
QString saveFilter(ExportFormat format) {
    switch (format) {
        case ExportFormat::Rtf:
            return QStringLiteral("Rich Text Format (*.rtf);;All Files (*)");
        case ExportFormat::Pdf:
            return QStringLiteral("Portable Document Format (*.pdf);;All Files (*)");
        case ExportFormat::Excel:
            return QStringLiteral("Microsoft Excel Workbook (*.xlsx);;All Files (*)");
        case ExportFormat::Tiff:
            return QStringLiteral("Tagged Image Format (*.tif);;All Files (*)");
        case ExportFormat::Text:
            return QStringLiteral("Text Document (*.txt);;All Files (*)");
        case ExportFormat::Html:
            break;
    }
    return {};
}

// Starts with nothing selected. The index is reset after the entries are added, because a combo
// box selects its first entry by itself when it is filled. options() has a meaning for "none
// selected" in the lists it reads.
QComboBox* list(const QString& name, const QStringList& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    return box;
}

QCheckBox* check(const QString& name, const QString& caption, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QLineEdit* box(const QString& name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

// Changing this order means changing the constructor too, which adds the panels and numbers
// m_files in the same order: RTF 0, PDF 1, Excel 2, HTML 3, TIFF 4, text 5.
const std::vector<ExportFormat>& ExportWindow::formats() {
    static const std::vector<ExportFormat> order = {ExportFormat::Rtf,   ExportFormat::Pdf,
                                                    ExportFormat::Excel, ExportFormat::Html,
                                                    ExportFormat::Tiff,  ExportFormat::Text};
    return order;
}

// Builds the part that the single-file formats share: a name box with its button. The box is
// handed back through fileBox, and the panel's layout is a QFormLayout, which the constructor
// relies on when it adds more rows. Object names end in the format's extension in capitals.
QWidget* ExportWindow::filePanel(ExportFormat format, const QString& label, QLineEdit** fileBox) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel") + exportExtension(format).toUpper());
    auto* form = new QFormLayout(panel);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);  // spare room below, not between the rows
    *fileBox = box(QStringLiteral("Filename") + exportExtension(format).toUpper(), QString(), panel);
    auto* browseButton = new QPushButton(QStringLiteral("..."), panel);
    browseButton->setObjectName(QStringLiteral("btnBrowse") + exportExtension(format).toUpper());
    browseButton->setAccessibleName(QStringLiteral("Choose the file"));
    browseButton->setAutoDefault(false);
    // Captures the format and not the box; browse looks the box up in m_files when the button is
    // pressed, long after the constructor has filled it.
    connect(browseButton, &QPushButton::clicked, this, [this, format] { browse(format); });
    auto* row = new QHBoxLayout;
    row->addWidget(*fileBox, 1);
    row->addWidget(browseButton);
    auto* caption = new QLabel(label, panel);
    caption->setBuddy(*fileBox);
    form->addRow(caption, row);
    return panel;
}

// Builds all the panels at once, so that options() can read every control whichever panel is
// showing, and what was entered on a panel survives a change of format.
ExportWindow::ExportWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::heading(QStringLiteral("lblBanner"),
                                 QStringLiteral("Select the export file format options"), this));

    auto* top = new QFormLayout;
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cboExportFormat"));
    for (ExportFormat format : formats())
        m_format->addItem(listEntry(format));
    // Nothing is chosen at first, so that the user has to pick a format; btnOK_Click asks for one
    // otherwise. The change signal is connected further down and does not fire for this.
    m_format->setCurrentIndex(-1);
    auto* formatLabel = new QLabel(QStringLiteral("Export &Format:"), this);
    formatLabel->setBuddy(m_format);
    top->addRow(formatLabel, m_format);
    outer->addLayout(top);

    // Panels must be added in the order of formats(), since formatChanged uses the index of the
    // format list directly as the index of the panel.
    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("ExportOptions"));
    // RTF
    m_panels->addWidget(filePanel(ExportFormat::Rtf, QStringLiteral("Filename:"), &m_files[0]));
    // PDF
    {
        QWidget* panel = filePanel(ExportFormat::Pdf, QStringLiteral("Filename:"), &m_files[1]);
        // The cast holds because filePanel gives its panel a QFormLayout.
        auto* form = static_cast<QFormLayout*>(panel->layout());
        // options() does not read this list; the note beside it and the tooltip tell which version
        // is written.
        m_pdfVersion = list(QStringLiteral("PdfVersion"),
                            {QStringLiteral("0 - Acrobat 2.1"), QStringLiteral("1 - Acrobar 3.x"),
                             QStringLiteral("2 - Acrobat 4.x")},
                            panel);
        // The entries must stay plain numbers, because options() converts the selected text to an
        // int.
        m_jpgQuality = list(
            QStringLiteral("JpgQuality"),
            {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100")}, panel);
        m_noEmbed = new QListWidget(panel);
        m_noEmbed->setObjectName(QStringLiteral("NoEmbedFonts"));
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        for (const QString& family : families) {
            // The item joins the list through its parent argument, and the list owns it from then
            // on.
            auto* item = new QListWidgetItem(family, m_noEmbed);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_noEmbed->setFixedHeight(110);
        m_noEmbed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The PDF writer embeds every font it draws with and makes no file earlier than its own
        // version: the window says so rather than taking choices that would not reach the file.
        const QString written =
            QStringLiteral(
                "Each is written as PDF %1, the earliest version the PDF writer makes; every "
                "Acrobat from 5.0 on reads it.")
                .arg(pdfVersionWritten());
        m_pdfVersion->setToolTip(written);
        auto* versionNote = new QLabel(QStringLiteral("(written as PDF %1)").arg(pdfVersionWritten()), panel);
        versionNote->setObjectName(QStringLiteral("PdfVersionNote"));
        versionNote->setToolTip(written);
        auto* versionRow = new QWidget(panel);
        auto* versionLayout = new QHBoxLayout(versionRow);
        versionLayout->setContentsMargins(0, 0, 0, 0);
        versionLayout->addWidget(m_pdfVersion, 1);
        versionLayout->addWidget(versionNote);
        versionRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_noEmbed->setEnabled(false);
        m_noEmbed->setToolTip(
            QStringLiteral("The PDF writer embeds every font it uses, so that the file looks the same on any "
                           "computer; it cannot leave fonts out."));
        m_jpgQuality->setToolTip(QStringLiteral("The quality of the pictures on the pages, stored as JPEG."));
        form->addRow(QStringLiteral("Acrobat Version:"), versionRow);
        // addRow made the row's container the label's buddy; the list inside it is the control
        // that the label speaks of. The label exists and is a QLabel because addRow was given a
        // text.
        qobject_cast<QLabel*>(form->labelForField(versionRow))->setBuddy(m_pdfVersion);
        form->addRow(QStringLiteral("JPG Quality:"), m_jpgQuality);
        form->addRow(QStringLiteral("No Embedding Fonts:"), m_noEmbed);
        // The label is greyed along with its list, which does not happen by itself.
        form->labelForField(m_noEmbed)->setEnabled(false);
        m_panels->addWidget(panel);
    }
    // Workbook
    {
        QWidget* panel = filePanel(ExportFormat::Excel, QStringLiteral("Filename:"), &m_files[2]);
        auto* form = static_cast<QFormLayout*>(panel->layout());
        // As with the PDF version, options() leaves this choice aside and the tooltip names the
        // format that is written.
        m_xlsVersion = list(QStringLiteral("XlsVersion"),
                            {QStringLiteral("2.x"), QStringLiteral("3.x"), QStringLiteral("4.x"),
                             QStringLiteral("5.x"), QStringLiteral("7.x"), QStringLiteral("8.x")},
                            panel);
        // The three lengths are in twips, 1440 to the inch, so the column width of 1011 is about
        // 0.7 inch. options() checks them through twipsIn.
        m_borderSpace = box(QStringLiteral("BorderSpace"), QStringLiteral("59"), panel);
        m_colWidth = box(QStringLiteral("MinColWidth"), QStringLiteral("1011"), panel);
        m_rowHeight = box(QStringLiteral("MinRowHeight"), QStringLiteral("128"), panel);
        form->addRow(QStringLiteral("Version:"), m_xlsVersion);
        form->addRow(QStringLiteral("Border Space:"), m_borderSpace);
        form->addRow(QStringLiteral("Min. col. width:"), m_colWidth);
        form->addRow(QStringLiteral("Min. row height:"), m_rowHeight);
        auto* checks = new QGridLayout;
        // options() reads these boxes by position, from 0 for AutoRowHeight to 5 for
        // TrimEmptySpace. A new order here must be followed there, and names and captions must
        // stay in step.
        const char* const names[] = {"AutoRowHeight",  "DoubleBoundaries", "GeneratePageBreaks",
                                     "MultipleSheets", "ShowMarginSpace",  "TrimEmptySpace"};
        const char* const captions[] = {"Auto Row Height",      "Double Boundaries",
                                        "Generate Page Breaks", "Generate Multiple Sheets",
                                        "Show Margin Space",    "Trim Empty Space"};
        for (int i = 0; i < 6; ++i) {
            m_xlsChecks[i] = check(QLatin1String(names[i]), QLatin1String(captions[i]), true, panel);
            // Two to a row: box 3, MultipleSheets, lands in row 1, column 1.
            checks->addWidget(m_xlsChecks[i], i / 2, i % 2);
        }
        m_xlsVersion->setToolTip(
            QStringLiteral("The workbook is written in the format of Excel 2007 and "
                           "later (.xlsx), which every version from 2007 on opens."));
        form->addRow(checks);
        m_panels->addWidget(panel);
    }
    // HTML
    {
        // Built by hand and not by filePanel, because HTML takes a prefix and folders in place of
        // one file name. The prefix box still sits in m_files, so code that works by format finds
        // it like the others.
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("PanelHTM"));
        auto* form = new QFormLayout(panel);
        form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_files[3] = box(QStringLiteral("FilePrefix"), QString(), panel);
        form->addRow(QStringLiteral("File Prefix:"), m_files[3]);
        // Adds a folder box with its button and returns the box. It captures by reference, which
        // is fine as it runs only within this constructor.
        const auto folderRow = [&](const QString& name, const QString& label, const QString& title) {
            QLineEdit* folder = box(name, QString(), panel);
            auto* button = new QPushButton(QStringLiteral("..."), panel);
            button->setObjectName(name + QStringLiteral("Button"));
            button->setAccessibleName(title);
            button->setAutoDefault(false);
            // This handler outlives the constructor, so it holds its own copies of the box pointer
            // and the title.
            connect(button, &QPushButton::clicked, this,
                    [this, folder, title] { browseFolder(folder, title); });
            auto* row = new QHBoxLayout;
            row->addWidget(folder, 1);
            row->addWidget(button);
            form->addRow(label, row);
            return folder;
        };
        m_htmlFolder = folderRow(QStringLiteral("HTMLFolder"), QStringLiteral("HTML Folder:"),
                                 QStringLiteral("Select the HTML pages folder"));
        m_imagesFolder = folderRow(QStringLiteral("ImagesFolder"), QStringLiteral("Images Folder:"),
                                   QStringLiteral("Select the HTML images folder"));
        m_htmlTitle = box(QStringLiteral("HTMLTitle"), QString(), panel);
        m_charset = box(QStringLiteral("Charset"), QString(), panel);
        m_htmlFormat = list(QStringLiteral("HTMLFormat"),
                            {QStringLiteral("0 - HTML 3.2"), QStringLiteral("1 - Dynamic HTML")}, panel);
        // The entries must follow the values of ExportOptions::TocFormat, because options() casts
        // the index to it.
        m_tocFormat = list(QStringLiteral("TOCFormat"),
                           {QStringLiteral("0 - None"), QStringLiteral("1 - Simple HTML"),
                            QStringLiteral("2 - Dynamic HTML"), QStringLiteral("3 - XML")},
                           panel);
        form->addRow(QStringLiteral("Title:"), m_htmlTitle);
        form->addRow(QStringLiteral("Charset:"), m_charset);
        form->addRow(QStringLiteral("HTML Format:"), m_htmlFormat);
        form->addRow(QStringLiteral("TOC Format:"), m_tocFormat);
        auto* checks = new QGridLayout;
        m_createCss = check(QStringLiteral("CreateCSS"), QStringLiteral("Create CSS"), false, panel);
        m_createFrames = check(QStringLiteral("CreateFrames"), QStringLiteral("Create Frames"), false, panel);
        // Besides its option, this box decides the extension in targetPath: .mht when ticked, .htm
        // otherwise.
        m_createMime =
            check(QStringLiteral("CreateMIME"), QStringLiteral("Create MIME Archive"), false, panel);
        m_createMime->setToolTip(QStringLiteral("Everything in one web archive file, the prefix with .mht"));
        checks->addWidget(m_createCss, 0, 0);
        checks->addWidget(m_createFrames, 0, 1);
        checks->addWidget(m_createMime, 1, 0);
        m_singlePage =
            check(QStringLiteral("SinglePage"), QStringLiteral("Single Page Output"), false, panel);
        checks->addWidget(m_singlePage, 1, 1);
        form->addRow(checks);
        m_panels->addWidget(panel);
    }
    // TIFF
    m_panels->addWidget(filePanel(ExportFormat::Tiff, QStringLiteral("Filename:"), &m_files[4]));
    // Text
    {
        QWidget* panel = filePanel(ExportFormat::Text, QStringLiteral("Filename:"), &m_files[5]);
        auto* form = static_cast<QFormLayout*>(panel->layout());
        m_delimiter = box(QStringLiteral("TextDelimiter"), QStringLiteral(","), panel);
        m_delimiter->setMaximumWidth(80);
        form->addRow(QStringLiteral("Text Delimiter:"), m_delimiter);
        m_suppressEmpty =
            check(QStringLiteral("SuppressEmptyLines"), QStringLiteral("Supress Empty Lines"), false, panel);
        m_unicode = check(QStringLiteral("Unicode"), QStringLiteral("Unicode"), false, panel);
        form->addRow(m_suppressEmpty);
        form->addRow(m_unicode);
        m_panels->addWidget(panel);
    }
    m_panels->setCurrentIndex(5);  // the Text panel stands there until a format is chosen
    outer->addWidget(m_panels, 1);
    // Connected after the format list is filled and reset, so formatChanged does not run while the
    // window is being built; it uses m_status, which is created only below.
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportWindow::formatChanged);
    // textEdited answers to typing alone, not to setText. Typing a new name hides the message
    // about the last export, and m_status is looked up only then, so it may be created after this.
    for (QLineEdit* name : m_files)
        connect(name, &QLineEdit::textEdited, this, [this] { m_status->hideNow(); });

    m_status = new ui::StatusLine(QStringLiteral("Status"), this);
    outer->addWidget(m_status);
    addOkCancel(*this, *outer, [this] { btnOK_Click(); });
    resize(560, 460);
}

// Shows the panel of the new format and moves the name across. With the extensions pdf and rtf,
// "out.pdf" becomes "out.rtf". From a single-file format to HTML, "/a/out.pdf" becomes folder "/a"
// and prefix "out"; the way back joins them again and adds the new extension.
void ExportWindow::formatChanged(int index) {
    if (index < 0)
        return;
    m_panels->setCurrentIndex(index);
    m_status->hideNow();
    // The name typed for the format shown before goes with the new one: its own extension is
    // exchanged for the new format's, and the HTML pages take its folder and name as their prefix.
    const int before = std::exchange(m_shownFormat, index);
    if (before < 0 || before == index)
        return;
    const ExportFormat from = formats()[before];
    const ExportFormat to = formats()[index];
    // An empty name stops here and leaves the new format's box with whatever it held before.
    QString name = m_files[before]->text().trimmed();
    if (name.isEmpty())
        return;
    if (from == ExportFormat::Html) {
        const QString folder = m_htmlFolder->text().trimmed();
        // The prefix has no extension to remove; the HTML folder, if given, goes in front of it.
        name = (folder.isEmpty() ? name : sys::joinPath(folder, name)) + u'.' + exportExtension(to);
    } else {
        const QString extension = u'.' + exportExtension(from);
        // Only the old format's own extension is removed, in either case: "out.dat" keeps its
        // ending and gets the new one after it. A name that is nothing but the extension is left
        // whole.
        if (name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size())
            name = name.left(name.size() - extension.size());
        if (to == ExportFormat::Html) {
            const QFileInfo info(name);
            // A folder already entered is not overwritten. The slash is checked because QFileInfo
            // gives "." as the path of a bare name, which would otherwise land in the folder box.
            if (name.contains(u'/') && m_htmlFolder->text().trimmed().isEmpty())
                m_htmlFolder->setText(info.path());
            name = info.fileName();
        } else {
            name += u'.' + exportExtension(to);
        }
    }
    m_files[index]->setText(name);
}

// Selecting the entry sets off formatChanged when the index changes, so the panel and the name
// follow as if the user had chosen it.
void ExportWindow::chooseFormat(ExportFormat format) {
    const auto& order = formats();
    m_format->setCurrentIndex(int(std::find(order.begin(), order.end(), format) - order.begin()));
}

// The format must be one of formats(), since the position found is used as an index without a
// check. For HTML this is the prefix box.
QLineEdit* ExportWindow::fileBox(ExportFormat format) const {
    const auto& order = formats();
    return m_files[std::find(order.begin(), order.end(), format) - order.begin()];
}

void ExportWindow::browse(ExportFormat format) {
    const auto chosen = sys::files().choose({.kind = sys::FileQuestion::Kind::Save,
                                             .title = QStringLiteral("Export File"),
                                             .fileName = fileBox(format)->text().trimmed(),
                                             .filter = saveFilter(format)});
    // Cancelling keeps the name. setText does not count as typing, so a status message stays in
    // place.
    if (chosen && !chosen->isEmpty())
        fileBox(format)->setText(*chosen);
}

// Starts from the folder in the box and writes the answer back there; a cancelled question changes
// nothing.
void ExportWindow::browseFolder(QLineEdit* folder, const QString& title) {
    const auto chosen = sys::files().choose(
        {.kind = sys::FileQuestion::Kind::Folder, .title = title, .initialDir = folder->text().trimmed()});
    if (chosen && !chosen->isEmpty())
        folder->setText(*chosen);
}

// Empty when no format is chosen or the name is blank; btnOK_Click rules out the first case before
// it calls this. For HTML, the folder "/a" and the prefix "out" give "/a/out.htm", or "/a/out.mht"
// for a web archive.
QString ExportWindow::targetPath() const {
    const int index = m_format->currentIndex();
    if (index < 0)
        return {};
    const ExportFormat format = formats()[index];
    const QString name = fileBox(format)->text().trimmed();
    if (name.isEmpty())
        return {};
    if (format != ExportFormat::Html)
        return name;  // as typed: no extension is added
    // The pages go into the HTML folder, or the program's folder when none is given; a web archive
    // is one file.
    return sys::joinPath(
        htmlFolder(), name + (m_createMime->isChecked() ? QStringLiteral(".mht") : QStringLiteral(".htm")));
}

// A blank folder counts as not set and gives way to the folder of the executable.
QString ExportWindow::programFolder() const {
    return m_programFolder.trimmed().isEmpty() ? sys::executableFolder() : m_programFolder.trimmed();
}

// Used for the target path, so an empty HTML folder box sends the pages to the program folder.
QString ExportWindow::htmlFolder() const {
    const QString folder = m_htmlFolder->text().trimmed();
    return folder.isEmpty() ? programFolder() : folder;
}

namespace {

// A length box of the workbook panel: blank is 0; anything else must be a number of twips, rounded
// to whole ones, from 0 to `most`.
std::optional<int> twipsIn(const QLineEdit* box, const QString& caption, int most) {
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // Read with the C locale, so the decimal sign is a point whatever the system's language.
    const double value = QLocale::c().toDouble(text, &ok);
    // isfinite is needed because NaN would pass both comparisons. The range is checked before
    // rounding: with a limit of 1440, 1440.4 is refused, though it would round to 1440.
    if (!ok || !std::isfinite(value) || value < 0 || value > most) {
        sys::showMessage(QStringLiteral("\"%1\" holds \"%2\": enter a number of twips from 0 to %3 (1440 "
                                        "twips are an inch).")
                             .arg(caption, text, QLocale(QLocale::English).toString(most)),
                         QStringLiteral("Export"), sys::Buttons::Ok, sys::Icon::Warning);
        return std::nullopt;
    }
    // Fractions are accepted and rounded: 12.5 becomes 13.
    return qRound(value);
}

}  // namespace

// Reads the controls of all the panels, whichever format is chosen, so a wrong number on the
// workbook panel also holds up an export to PDF. The first wrong entry shows its message and ends
// the reading with an empty result.
std::optional<ExportOptions> ExportWindow::options() {
    ExportOptions options;
    // Not trimmed, so that a blank or a tab can serve as the delimiter.
    options.textDelimiter = m_delimiter->text();
    options.suppressEmptyLines = m_suppressEmpty->isChecked();
    options.unicode = m_unicode->isChecked();

    // 0 stands for no quality chosen; the entries themselves run from 25 to 100.
    options.jpegQuality = m_jpgQuality->currentIndex() < 0 ? 0 : m_jpgQuality->currentText().toInt();

    // A column is at most 255 characters wide and a row 409 points high.
    const auto border = twipsIn(m_borderSpace, QStringLiteral("Border Space:"), 1440);
    if (!border)
        return std::nullopt;
    const auto width = twipsIn(m_colWidth, QStringLiteral("Min. col. width:"), 26850);
    if (!width)
        return std::nullopt;
    // The limit is the row height named above in twips: 409 points of 20 twips each make 8180.
    const auto height = twipsIn(m_rowHeight, QStringLiteral("Min. row height:"), 8180);
    if (!height)
        return std::nullopt;
    options.borderSpace = *border;
    options.minColumnWidth = *width;
    options.minRowHeight = *height;
    // The positions are those of the names array in the constructor.
    options.autoRowHeight = m_xlsChecks[0]->isChecked();
    options.doubleBoundaries = m_xlsChecks[1]->isChecked();
    options.pageBreaks = m_xlsChecks[2]->isChecked();
    options.multipleSheets = m_xlsChecks[3]->isChecked();
    options.marginSpace = m_xlsChecks[4]->isChecked();
    options.trimEmptySpace = m_xlsChecks[5]->isChecked();

    const QString images = m_imagesFolder->text().trimmed();
    // An empty box means the program folder, even when an HTML folder has been entered.
    options.htmlImagesFolder = images.isEmpty() ? programFolder() : images;
    options.htmlCharset = m_charset->text().trimmed();
    if (!knownCharset(options.htmlCharset)) {
        sys::showMessage(
            QStringLiteral("The character set \"%1\" is not known. Enter one such as UTF-8, ISO-8859-1 or "
                           "windows-1252, or leave \"Charset:\" empty for UTF-8.")
                .arg(options.htmlCharset),
            QStringLiteral("Export"), sys::Buttons::Ok, sys::Icon::Warning);
        return std::nullopt;
    }
    // Only the first entry gives plain HTML; with nothing selected the index is -1 and the format
    // is Dynamic.
    options.htmlFormat = m_htmlFormat->currentIndex() == 0 ? ExportOptions::HtmlFormat::Plain
                                                           : ExportOptions::HtmlFormat::Dynamic;
    // The test for -1 has to come before the cast, as no selection is not a value of the list.
    options.tocFormat = m_tocFormat->currentIndex() < 0
                            ? ExportOptions::TocFormat::None
                            : ExportOptions::TocFormat(m_tocFormat->currentIndex());
    options.createCss = m_createCss->isChecked();
    options.createFrames = m_createFrames->isChecked();
    options.mimeArchive = m_createMime->isChecked();
    options.singlePage = m_singlePage->isChecked();
    return options;
}

// Checks pages, format, name and settings in that order, stopping at the first that fails with one
// message. True means that the file was written; the window stays open in either case, ready for
// another export.
bool ExportWindow::btnOK_Click() {
    // Removes the message of an earlier export first, so that it cannot stand there after a failed
    // one.
    m_status->hideNow();
    // Returns false so that each check can show its text and leave in one statement.
    const auto tell = [](const QString& text) {
        sys::showMessage(text, QStringLiteral("Export"), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    };
    if (Pages.empty())
        return tell(QStringLiteral("There are no pages to export: preview the report first."));
    if (m_format->currentIndex() < 0)
        return tell(QStringLiteral("Choose the Export Format first."));
    const ExportFormat format = formats()[m_format->currentIndex()];
    const QString path = targetPath();
    if (path.isEmpty()) {
        return tell(
            format == ExportFormat::Html
                ? QStringLiteral("Enter the File Prefix of the HTML pages first.")
                : QStringLiteral("Enter the Filename of the %1 file first.").arg(exportCaption(format)));
    }
    const std::optional<ExportOptions> chosen = options();
    if (!chosen)
        return false;
    // A copy, so that the HTML title below changes this export alone and Pages keeps its own title
    // for the next one.
    Document pages = Pages;
    if (format == ExportFormat::Html && !m_htmlTitle->text().trimmed().isEmpty())
        pages.title = m_htmlTitle->text().trimmed();
    try {
        exportDocument(pages, format, path, *chosen);
    } catch (const Error& error) {
        // The entries stay as they are after the message, so the user can correct them and press
        // OK again.
        sys::showMessage(QStringLiteral(" %1 - %2").arg(error.number()).arg(error.description()),
                         QStringLiteral("Error Exporting Document"), sys::Buttons::Ok, sys::Icon::Critical);
        return false;
    }
    // Shown with the system's own separators, while exportDocument was given the path as
    // targetPath built it.
    m_status->showText(QStringLiteral("The report was exported to %1.").arg(QDir::toNativeSeparators(path)));
    m_status->setToolTip(QDir::toNativeSeparators(path));
    return true;
}

}  // namespace zv::report
