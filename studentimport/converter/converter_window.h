#pragma once
// Feedmorph's window "frmMain": the source and destination grids, the settings file, and the two
// commands that fill PUPILSYNC.

#include <QMainWindow>

#include "foundation/context.h"
#include "studentimport/converter/convert_settings.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace zv::studentimport {

class ConverterWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit ConverterWindow(AppContext& ctx, QWidget* parent = nullptr);

    // The record that the conversion works from: the last opened or saved settings.
    const ConvertSettings& settings() const { return m_settings; }
    const QString& currentSettingsFile() const { return m_currentFile; }

    // The menu commands.
    void openSettings();
    bool saveSettings();
    bool saveSettingsAs();
    void configureAndImport();
    void importOnly();

    // load_import_ui and load_import_data: the record into the window and back.
    void loadImportUi();
    void loadImportData();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void setFixedMode(bool fixed);
    bool writeSettings(const QString& path);
    // Imports `file` into PUPILSYNC; false after a shown failure.
    // route.ini, read before each import; false after its error was shown.
    bool readSettings();
    bool importFile(const QString& file);
    void browse(QLineEdit* box);

    AppContext& m_ctx;
    ConvertSettings m_settings;
    QString m_currentFile;
    bool m_fixedMode = true;

    QLineEdit* m_sourceFile = nullptr;
    QLineEdit* m_destFile = nullptr;
    QRadioButton* m_fixed = nullptr;
    QRadioButton* m_delim = nullptr;
    QComboBox* m_delimChoice = nullptr;
    QLineEdit* m_delimText = nullptr;
    QStandardItemModel* m_src = nullptr;
    QStandardItemModel* m_dest = nullptr;
    QTableView* m_srcView = nullptr;
    QTableView* m_destView = nullptr;
};

// The window's first title.
inline const QString ConverterTitle = QStringLiteral("Q.O.R. Zivavid Data Converter");

}  // namespace zv::studentimport
