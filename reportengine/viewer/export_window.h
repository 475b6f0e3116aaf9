#pragma once
// "Export": the pages of a preview written to a file in one of six formats, each with its options.
// The window stays open for another export; success is said only once the file is written.

#include <QDialog>
#include <optional>

#include "reportengine/document.h"
#include "reportengine/export.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace zv::ui {
class StatusLine;
}

namespace zv::report {

class ExportWindow final : public QDialog {
    Q_OBJECT
public:
    explicit ExportWindow(QWidget* parent = nullptr);

    Document Pages;
    // The installation's program folder: the HTML pages and pictures go there when no folder is given.
    void setProgramFolder(QString folder) { m_programFolder = std::move(folder); }

    // The formats in the order of the list.
    static const std::vector<ExportFormat>& formats();
    void chooseFormat(ExportFormat format);
    // The file name box of a format's panel (for HTML its file prefix).
    QLineEdit* fileBox(ExportFormat format) const;
    // The path the chosen format writes, from its panel; empty when its name box is empty.
    QString targetPath() const;
    // The options of the chosen format's panel. Empty, after a message naming the box, when a box
    // holds no number of twips that the workbook can take, or a character set that is not known.
    std::optional<ExportOptions> options();
    // Exports; true when the file was written. What is missing or wrong is said, and the window
    // stays open with its entries either way.
    bool btnOK_Click();
    ui::StatusLine* status() const { return m_status; }

private:
    QWidget* filePanel(ExportFormat format, const QString& label, QLineEdit** box);
    void browse(ExportFormat format);
    void browseFolder(QLineEdit* box, const QString& title);
    void formatChanged(int index);
    QString programFolder() const;
    QString htmlFolder() const;

    QString m_programFolder;
    int m_shownFormat = -1;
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
    QCheckBox* m_createCss;
    QCheckBox* m_createFrames;
    QCheckBox* m_createMime;
    QCheckBox* m_singlePage;
    QCheckBox* m_xlsChecks[6] = {};
    QLineEdit* m_delimiter;
    QCheckBox* m_suppressEmpty;
    QCheckBox* m_unicode;
    ui::StatusLine* m_status;
};

}  // namespace zv::report
