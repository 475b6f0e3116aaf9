#pragma once
// "Export": the pages of a preview written to a file in one of six formats, each with its options.
// The window stays open for another export; success is said only once the file is written.

#include <QDialog>

#include "reportengine/document.h"
#include "reportengine/export.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace zv::report {

class ExportWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ExportWindow(QWidget* parent = nullptr);

    Document Pages;

    // The formats in the order of the list.
    static const std::vector<ExportFormat>& formats();
    void chooseFormat(ExportFormat format);
    // The file name box of a format's panel (for HTML its file prefix).
    QLineEdit* fileBox(ExportFormat format) const;
    // The path the chosen format writes, from its panel; empty when its name box is empty.
    QString targetPath() const;
    ExportOptions options() const;
    // Exports; true when the file was written.
    bool btnOK_Click();

private:
    QWidget* filePanel(ExportFormat format, const QString& label, QLineEdit** box);
    void browse(ExportFormat format);
    void browseFolder(QLineEdit* box, const QString& title);

    QComboBox* m_format;
    QStackedWidget* m_panels;
    QLineEdit* m_files[6] = {};
    QComboBox* m_pdfVersion;
    QComboBox* m_jpgQuality;
    QListWidget* m_noEmbed;
    QComboBox* m_xlsVersion;
    QLineEdit* m_borderSpace;
    QLineEdit* m_colWidth;
    QLineEdit* m_rowHeight;
    QLineEdit* m_htmlFolder;
    QLineEdit* m_imagesFolder;
    QLineEdit* m_htmlTitle;
    QLineEdit* m_charset;
    QComboBox* m_htmlFormat;
    QComboBox* m_tocFormat;
    QCheckBox* m_singlePage;
    QLineEdit* m_delimiter;
    QCheckBox* m_suppressEmpty;
    QCheckBox* m_unicode;
};

}  // namespace zv::report
