/*
 * Lets the user switch exporting on, pick a format and a target name, and then writes finished
 * pages there. The check box, the radio buttons and the name box are themselves the state:
 * exporting, format and fileName read them afresh. A click on a format runs through optionChosen
 * and chooseFormat, which also set or clear the name. The owner calls checkBeforePrint first and
 * exportPages when the pages are ready.
 */
#include "reportengine/viewer/export_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/system/error.h"
#include "platform/system/seams.h"

namespace zv::report {

namespace {

// The order here is the order on screen, three to a row: Excel, RTF and HTML above, PDF, text and
// TIFF below.
constexpr ExportFormat Formats[] = {ExportFormat::Excel, ExportFormat::Rtf,  ExportFormat::Html,
                                    ExportFormat::Pdf,   ExportFormat::Text, ExportFormat::Tiff};

const char* optionName(ExportFormat format) {
    switch (format) {
        case ExportFormat::Excel:
            return "Excel";
        case ExportFormat::Rtf:
            return "RTF";
        case ExportFormat::Html:
            return "HTML";
        case ExportFormat::Pdf:
            return "PDF";
        case ExportFormat::Text:
            return "TextFile";
        case ExportFormat::Tiff:
            return "TIFF";
    }
    return "";
}

}  // namespace

ExportPanel::ExportPanel(QString folder, QWidget* parent, Naming naming)
    : QWidget(parent),
      m_folder(std::move(folder)),
      m_naming(naming),
      m_export(new QCheckBox(QStringLiteral("Export to File"), this)),
      m_nameLabel(new QLabel(QStringLiteral("Export File Name:"), this)),
      m_name(new QLineEdit(this)),
      m_browse(new QPushButton(QStringLiteral("Browse"), this)),
      m_clear(new QPushButton(QStringLiteral("Clear"), this)),
      m_types(new QGroupBox(QStringLiteral("Export File Type"), this)) {
    m_export->setObjectName(QStringLiteral("Export_To_File"));
    m_nameLabel->setObjectName(QStringLiteral("ExportFileName_Label"));
    m_name->setObjectName(QStringLiteral("Export_FileName"));
    m_name->setReadOnly(true);  // only the options, Browse and Clear change it; no length limit
    m_browse->setObjectName(QStringLiteral("File_Browse"));
    m_clear->setObjectName(QStringLiteral("Clear_File"));
    m_types->setObjectName(QStringLiteral("ExportFileType"));
    auto* types = new QGridLayout(m_types);
    int i = 0;
    for (ExportFormat format : Formats) {
        auto* option = new QRadioButton(exportCaption(format), m_types);
        option->setObjectName(QString::fromLatin1(optionName(format)));
        types->addWidget(option, i / 3, i % 3);
        ++i;
        m_options.emplace_back(format, option);
        // clicked comes from the user and not from setChecked, so chooseFormat can check a button
        // without ending up here again.
        connect(option, &QRadioButton::clicked, this, [this, format] { optionChosen(format); });
    }
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_export, 0, 0, 1, 4);
    layout->addWidget(m_nameLabel, 1, 0);
    layout->addWidget(m_name, 1, 1);
    layout->addWidget(m_browse, 1, 2);
    layout->addWidget(m_clear, 1, 3);
    layout->addWidget(m_types, 2, 0, 1, 4);
    // Matches the check box, which starts unticked.
    enableControls(false);

    connect(m_export, &QCheckBox::clicked, this, [this](bool on) { setExporting(on); });
    connect(m_browse, &QPushButton::clicked, this, &ExportPanel::browse);
    connect(m_clear, &QPushButton::clicked, this, &ExportPanel::clearName);
}

bool ExportPanel::exporting() const {
    return m_export->isChecked();
}

// Empty until a format is picked, which is how the panel starts; callers must allow for that.
std::optional<ExportFormat> ExportPanel::format() const {
    for (const auto& [format, option] : m_options) {
        if (option->isChecked())
            return format;
    }
    return std::nullopt;
}

QString ExportPanel::fileName() const {
    return m_name->text();
}

QRadioButton* ExportPanel::option(ExportFormat format) const {
    for (const auto& [f, option] : m_options) {
        if (f == format)
            return option;
    }
    return nullptr;
}

// The check box is left out, since it must stay usable to switch exporting on again.
void ExportPanel::enableControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_browse, m_clear, m_types})
        w->setEnabled(on);
    // The preview's label stays greyed: its name comes from Browse alone.
    m_nameLabel->setEnabled(on && m_naming == Naming::DefaultNames);
}

// With default names, each switching on goes back to RTF and its default name, replacing an
// earlier choice. The signal comes last, so that its receivers see the finished state.
void ExportPanel::setExporting(bool on) {
    m_export->setChecked(on);
    enableControls(on);
    if (on && m_naming == Naming::DefaultNames)
        chooseFormat(ExportFormat::Rtf);
    Q_EMIT exportingChanged(on);
}

// The format must be one of Formats, as its button is used without a check. Folder and name are
// joined as they are, with no separator put between them.
void ExportPanel::chooseFormat(ExportFormat format) {
    option(format)->setChecked(true);
    if (m_naming == Naming::DefaultNames)
        m_name->setText(m_folder.trimmed() + defaultExportName(format));
    else
        clearName();
}

// chooseFormat has to run first: it writes the default name, which the window's own name then
// replaces.
void ExportPanel::optionChosen(ExportFormat format) {
    chooseFormat(format);
    if (m_optionNames && m_naming == Naming::DefaultNames)
        m_name->setText(m_folder.trimmed() + m_optionNames(format));
}

void ExportPanel::clearName() {
    // The box holds one blank afterwards, so tests for a missing name must trim it, as
    // checkBeforePrint does.
    m_name->setText(QStringLiteral(" "));
}

void ExportPanel::browse() {
    sys::FileQuestion question;
    // A save dialog: the target need not exist, and the dialog asks before it replaces one.
    question.kind = sys::FileQuestion::Kind::Save;
    question.title = QStringLiteral("Report File Location Selection");
    question.initialDir = m_folder;
    // Without a chosen format the question goes out with no filter or extension set here.
    if (const std::optional<ExportFormat> chosen = format()) {
        question.filter = exportFilter(*chosen);
        question.defaultExt = exportExtension(*chosen);
    }
    const std::optional<QString> name = sys::files().choose(question);
    // A cancelled dialog leaves the name as it was.
    if (name && !name->isEmpty())
        m_name->setText(*name);
}

// Passes at once when exporting is off, so a true result promises a name and a format only
// together with exporting().
bool ExportPanel::checkBeforePrint() {
    if (!exporting())
        return true;
    // The name is asked for before the format, and one message at most is shown.
    if (fileName().trimmed().isEmpty()) {
        sys::showMessage(
            QStringLiteral("Oops, You did not enter an Export File Name.  Q.O.R. cannot export your "
                           "report without a file name.  Please enter an Export File Name and try again."),
            QStringLiteral("No Export File Name Given"), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }
    if (!format()) {
        sys::showMessage(QStringLiteral("Choose the Export File Type first."),
                         QStringLiteral("Export to File"));
        return false;
    }
    return true;
}

bool ExportPanel::exportPages(const Document& pages) {
    if (pages.empty()) {
        sys::showMessage(QStringLiteral("The report has no pages, so no file was written."),
                         QStringLiteral("Export to File"), sys::Buttons::Ok, sys::Icon::Information);
        return false;
    }
    try {
        // A format must be chosen by now, because format() is read without a test;
        // checkBeforePrint makes sure of it while exporting is on. The name goes out untrimmed.
        exportDocument(pages, *format(), fileName());
    } catch (const Error& e) {
        sys::showMessage(QStringLiteral("The report could not be written to the file.\n\n") + e.description(),
                         QStringLiteral("Export to File"), sys::Buttons::Ok, sys::Icon::Warning);
        return false;
    }
    return true;
}

}  // namespace zv::report
