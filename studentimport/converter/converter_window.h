#pragma once
// Feedmorph's window "frmMain": the source and destination grids, the settings file, and the two
// commands that fill PUPILSYNC.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/context.h"
#include "platform/system/error.h"
#include "studentimport/converter/convert_settings.h"
#include "studentimport/converter/text_lines.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace zv::studentimport {

class ConverterWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit ConverterWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~ConverterWindow() override;

    // The record that the conversion works from: the last opened or saved settings.
    const ConvertSettings& settings() const { return m_settings; }
    const QString& currentSettingsFile() const { return m_currentFile; }

    // The menu commands. The conversion and the import run beside the window, which shows their
    // progress with a live Cancel; working() tells whether one runs, workEnded() when it has ended.
    void openSettings();
    bool saveSettings();
    bool saveSettingsAs();
    void configureAndImport();
    void importOnly();
    bool working() const { return m_work != nullptr; }
    void cancelWork();

    // load_import_ui and load_import_data: the record into the window and back.
    void loadImportUi();
    void loadImportData();

    // Where File Open, Save As and Browse start: the installation's district-export/ folder when it
    // has one, else its program folder.
    QString startFolder() const;

Q_SIGNALS:
    void workEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Work;
    // The work beside the window gets its progress; `after` then runs on the window's thread with
    // the work's failure (none when it succeeded), and whether it was cancelled.
    using Job = std::function<void(WorkProgress&)>;
    using After = std::function<void(const std::optional<Error>& failure, bool cancelled)>;

    void buildWindow();
    void setFixedMode(bool fixed);
    // The settings the window shows (an open spinner committed first).
    ConvertSettings windowSettings();
    bool writeSettings(const QString& path);
    // route.ini, read before each import; false after its error was shown.
    bool readSettings();
    // Imports `file` into PUPILSYNC beside the window.
    void importFile(const QString& file);
    void browse(QLineEdit* box);
    void startWork(const QString& caption, Job job, After after);
    void finishWork(quint64 token);
    void showProgress();
    // Hides the progress row and gives the commands back.
    void hideProgress();
    // Cancels the work and waits for its end, without what was to follow it.
    void stopWork();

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
    QList<QWidget*> m_commands;  // greyed while work runs
    QList<QAction*> m_commandActions;
    QWidget* m_progressRow = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_progressTimer = nullptr;
    // The window as last opened, saved or shown first: Exit asks to save only when it differs.
    ConvertSettings m_unchanged;
    std::unique_ptr<Work> m_work;
    quint64 m_workToken = 0;
    bool m_closeWhenDone = false;
};

// The window's first title.
inline const QString ConverterTitle = QStringLiteral("Q.O.R. Zivavid Data Converter");

}  // namespace zv::studentimport
