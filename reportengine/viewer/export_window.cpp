#include "reportengine/viewer/export_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/window_frame.h"
#include "reportengine/viewer/ok_cancel.h"

namespace zv::report {

namespace {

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

const std::vector<ExportFormat>& ExportWindow::formats() {
    static const std::vector<ExportFormat> order = {ExportFormat::Rtf,   ExportFormat::Pdf,
                                                    ExportFormat::Excel, ExportFormat::Html,
                                                    ExportFormat::Tiff,  ExportFormat::Text};
    return order;
}

QWidget* ExportWindow::filePanel(ExportFormat format, const QString& label, QLineEdit** fileBox) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel") + exportExtension(format).toUpper());
    auto* form = new QFormLayout(panel);
    *fileBox = box(QStringLiteral("Filename") + exportExtension(format).toUpper(), QString(), panel);
    auto* browseButton = new QPushButton(QStringLiteral("..."), panel);
    browseButton->setObjectName(QStringLiteral("btnBrowse") + exportExtension(format).toUpper());
    browseButton->setAccessibleName(QStringLiteral("Choose the file"));
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, [this, format] { browse(format); });
    auto* row = new QHBoxLayout;
    row->addWidget(*fileBox, 1);
    row->addWidget(browseButton);
    auto* caption = new QLabel(label, panel);
    caption->setBuddy(*fileBox);
    form->addRow(caption, row);
    return panel;
}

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
    m_format->setCurrentIndex(-1);
    auto* formatLabel = new QLabel(QStringLiteral("Export &Format:"), this);
    formatLabel->setBuddy(m_format);
    top->addRow(formatLabel, m_format);
    outer->addLayout(top);

    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("ExportOptions"));
    // RTF
    m_panels->addWidget(filePanel(ExportFormat::Rtf, QStringLiteral("Filename:"), &m_files[0]));
    // PDF
    {
        QWidget* panel = filePanel(ExportFormat::Pdf, QStringLiteral("Filename:"), &m_files[1]);
        auto* form = static_cast<QFormLayout*>(panel->layout());
        m_pdfVersion = list(QStringLiteral("PdfVersion"),
                            {QStringLiteral("0 - Acrobat 2.1"), QStringLiteral("1 - Acrobar 3.x"),
                             QStringLiteral("2 - Acrobat 4.x")},
                            panel);
        m_jpgQuality = list(
            QStringLiteral("JpgQuality"),
            {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100")}, panel);
        m_noEmbed = new QListWidget(panel);
        m_noEmbed->setObjectName(QStringLiteral("NoEmbedFonts"));
        QStringList families = QFontDatabase::families();
        families.sort(Qt::CaseInsensitive);
        for (const QString& family : families) {
            auto* item = new QListWidgetItem(family, m_noEmbed);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_noEmbed->setMaximumHeight(110);
        form->addRow(QStringLiteral("Acrobat Version:"), m_pdfVersion);
        form->addRow(QStringLiteral("JPG Quality:"), m_jpgQuality);
        form->addRow(QStringLiteral("No Embedding Fonts:"), m_noEmbed);
        m_panels->addWidget(panel);
    }
    // Workbook
    {
        QWidget* panel = filePanel(ExportFormat::Excel, QStringLiteral("Filename:"), &m_files[2]);
        auto* form = static_cast<QFormLayout*>(panel->layout());
        m_xlsVersion = list(QStringLiteral("XlsVersion"),
                            {QStringLiteral("2.x"), QStringLiteral("3.x"), QStringLiteral("4.x"),
                             QStringLiteral("5.x"), QStringLiteral("7.x"), QStringLiteral("8.x")},
                            panel);
        m_borderSpace = box(QStringLiteral("BorderSpace"), QStringLiteral("59"), panel);
        m_colWidth = box(QStringLiteral("MinColWidth"), QStringLiteral("1011"), panel);
        m_rowHeight = box(QStringLiteral("MinRowHeight"), QStringLiteral("128"), panel);
        form->addRow(QStringLiteral("Version:"), m_xlsVersion);
        form->addRow(QStringLiteral("Border Space:"), m_borderSpace);
        form->addRow(QStringLiteral("Min. col. width:"), m_colWidth);
        form->addRow(QStringLiteral("Min. row height:"), m_rowHeight);
        auto* checks = new QGridLayout;
        const char* const names[] = {"AutoRowHeight",  "DoubleBoundaries", "GeneratePageBreaks",
                                     "MultipleSheets", "ShowMarginSpace",  "TrimEmptySpace"};
        const char* const captions[] = {"Auto Row Height",      "Double Boundaries",
                                        "Generate Page Breaks", "Generate Multiple Sheets",
                                        "Show Margin Space",    "Trim Empty Space"};
        for (int i = 0; i < 6; ++i)
            checks->addWidget(check(QLatin1String(names[i]), QLatin1String(captions[i]), true, panel), i / 2,
                              i % 2);
        form->addRow(checks);
        m_panels->addWidget(panel);
    }
    // HTML
    {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("PanelHTM"));
        auto* form = new QFormLayout(panel);
        m_files[3] = box(QStringLiteral("FilePrefix"), QString(), panel);
        form->addRow(QStringLiteral("File Prefix:"), m_files[3]);
        const auto folderRow = [&](const QString& name, const QString& label, const QString& title) {
            QLineEdit* folder = box(name, QString(), panel);
            auto* button = new QPushButton(QStringLiteral("..."), panel);
            button->setObjectName(name + QStringLiteral("Button"));
            button->setAccessibleName(title);
            button->setAutoDefault(false);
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
        m_tocFormat = list(QStringLiteral("TOCFormat"),
                           {QStringLiteral("0 - None"), QStringLiteral("1 - Simple HTML"),
                            QStringLiteral("2 - Dynamic HTML"), QStringLiteral("3 - XML")},
                           panel);
        form->addRow(QStringLiteral("Title:"), m_htmlTitle);
        form->addRow(QStringLiteral("Charset:"), m_charset);
        form->addRow(QStringLiteral("HTML Format:"), m_htmlFormat);
        form->addRow(QStringLiteral("TOC Format:"), m_tocFormat);
        auto* checks = new QGridLayout;
        checks->addWidget(check(QStringLiteral("CreateCSS"), QStringLiteral("Create CSS"), false, panel), 0,
                          0);
        checks->addWidget(
            check(QStringLiteral("CreateFrames"), QStringLiteral("Create Frames"), false, panel), 0, 1);
        checks->addWidget(
            check(QStringLiteral("CreateMIME"), QStringLiteral("Create MIME Archive"), false, panel), 1, 0);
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
    connect(m_format, &QComboBox::currentIndexChanged, m_panels, [this](int index) {
        if (index >= 0)
            m_panels->setCurrentIndex(index);
    });

    addOkCancel(*this, *outer, [this] { btnOK_Click(); });
    resize(560, 460);
}

void ExportWindow::chooseFormat(ExportFormat format) {
    const auto& order = formats();
    m_format->setCurrentIndex(int(std::find(order.begin(), order.end(), format) - order.begin()));
}

QLineEdit* ExportWindow::fileBox(ExportFormat format) const {
    const auto& order = formats();
    return m_files[std::find(order.begin(), order.end(), format) - order.begin()];
}

void ExportWindow::browse(ExportFormat format) {
    const auto chosen = sys::files().choose({.kind = sys::FileQuestion::Kind::Save,
                                             .title = QStringLiteral("Export File"),
                                             .fileName = fileBox(format)->text().trimmed(),
                                             .filter = saveFilter(format)});
    if (chosen && !chosen->isEmpty())
        fileBox(format)->setText(*chosen);
}

void ExportWindow::browseFolder(QLineEdit* folder, const QString& title) {
    const auto chosen = sys::files().choose(
        {.kind = sys::FileQuestion::Kind::Folder, .title = title, .initialDir = folder->text().trimmed()});
    if (chosen && !chosen->isEmpty())
        folder->setText(*chosen);
}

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
    // The pages go into the HTML folder, or the program's folder when none is given.
    const QString folder = m_htmlFolder->text().trimmed();
    return sys::joinPath(folder.isEmpty() ? sys::executableFolder() : folder, name + QStringLiteral(".htm"));
}

ExportOptions ExportWindow::options() const {
    ExportOptions options;
    options.textDelimiter = m_delimiter->text();
    options.suppressEmptyLines = m_suppressEmpty->isChecked();
    return options;
}

bool ExportWindow::btnOK_Click() {
    const QString path = targetPath();
    if (Pages.empty() || path.isEmpty())
        return false;
    const ExportFormat format = formats()[m_format->currentIndex()];
    Document pages = Pages;
    if (format == ExportFormat::Html && !m_htmlTitle->text().trimmed().isEmpty())
        pages.title = m_htmlTitle->text().trimmed();
    try {
        exportDocument(pages, format, path, options());
    } catch (const Error& error) {
        sys::showMessage(QStringLiteral(" %1 - %2").arg(error.number()).arg(error.description()),
                         QStringLiteral("Error Exporting Document"), sys::Buttons::Ok, sys::Icon::Critical);
        return false;
    }
    sys::showMessage(QStringLiteral("The report was exported to %1.").arg(QDir::toNativeSeparators(path)),
                     QStringLiteral("Export"), sys::Buttons::Ok, sys::Icon::Information);
    return true;
}

}  // namespace zv::report
