#pragma once
// The export panel of the report windows and of the preview: "Export to File", the target's name
// (changed only by the format options, Browse and Clear), and the six formats. A report window asks
// it before preparing (checkBeforePrint) and, when exporting, hands it the finished pages
// (exportPages); the preview hands it the pages it shows.

#include <QWidget>
#include <functional>
#include <optional>

#include "reportengine/document.h"
#include "reportengine/export.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zv::report {

class ExportPanel final : public QWidget {
    Q_OBJECT
public:
    // The report windows propose a default name for each format; the preview proposes none, and a
    // new format clears the name, so that it always comes from Browse.
    enum class Naming { DefaultNames, BrowseOnly };

    // `folder` is the program folder, where the default names lie and Browse starts.
    explicit ExportPanel(QString folder, QWidget* parent = nullptr, Naming naming = Naming::DefaultNames);

    bool exporting() const;
    std::optional<ExportFormat> format() const;
    QString fileName() const;  // as shown, untrimmed and uncut

    // Where the default names lie and Browse starts.
    void setFolder(QString folder) { m_folder = std::move(folder); }
    // The names that the format options propose, where a window's differ from the default names;
    // ticking "Export to File" still proposes the default name of its format.
    void setOptionNames(std::function<QString(ExportFormat)> names) { m_optionNames = std::move(names); }
    void setExporting(bool on);
    void chooseFormat(ExportFormat format);
    void browse();
    void clearName();

    // False, after the missing-name message, when exporting is on without a name; or after a
    // message when no format is chosen.
    bool checkBeforePrint();
    // Writes the pages in the chosen format. False, after a message, when there are no pages or
    // the file cannot be written; an existing file is then left as it was.
    bool exportPages(const Document& pages);

    QCheckBox* exportBox() const { return m_export; }
    QLineEdit* nameBox() const { return m_name; }
    QRadioButton* option(ExportFormat format) const;

Q_SIGNALS:
    // Exporting was switched on or off.
    void exportingChanged(bool on);

private:
    void enableControls(bool on);
    void optionChosen(ExportFormat format);

    QString m_folder;
    Naming m_naming;
    std::function<QString(ExportFormat)> m_optionNames;
    QCheckBox* m_export;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QPushButton* m_browse;
    QPushButton* m_clear;
    QGroupBox* m_types;
    std::vector<std::pair<ExportFormat, QRadioButton*>> m_options;
};

}  // namespace zv::report
