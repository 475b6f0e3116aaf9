#pragma once
// frmSelStops, "Search Stops": finds stops by criteria, one row per stop or, when trip types are
// involved, per stop and trip type. Its mode is the opener's (stops_windows.h): the main window of
// Stops with every action, the run editor's "Select Stops", the student trip window's picker.

#include <QDialog>
#include <QPointer>
#include <functional>

#include "platform/ui/list_model.h"
#include "runs/stops/stop_criteria_controls.h"
#include "runs/stops/stop_list_cells.h"
#include "runs/stops/stops_windows.h"
#include "runs/store/stop_search_query.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zv::maplink {
class MapChain;
class MapLink;
}  // namespace zv::maplink

namespace zv::ui {
class CheckBox;
class MultiColumnCombo;
class MultiColumnList;
class Tabs;
}  // namespace zv::ui

namespace zv::runs {

// What the geocoder answers for the stops of a search.
struct StopGeocodeResult {
    bool succeeded = false;              // every stop of the search is on the map
    bool rightSideIntersection = false;  // a right-side-only stop was located at an intersection
};

// What the Stops program lends the window: the stop editor, the geocoder and the stop reports live
// above this folder. An action without a hook does nothing.
struct StopSearchHooks {
    std::function<void(const QString& stopId, bool newStop, bool copy)> openStopEditor;
    std::function<StopGeocodeResult(const db::Sql& search)> geocode;
    std::function<void()> openStopReports;
};

class StopSearchWindow final : public QDialog {
    Q_OBJECT
public:
    StopSearchWindow(AppContext& ctx, const StopSearchOptions& options, StopSearchHooks hooks = {},
                     QWidget* parent = nullptr);

    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdExit_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdDelete_ClickAll();
    void cmdShowStops_Click();
    void Enable_lstButtons(bool blnEnable);
    // Runs the search again and puts the list back where it was (after the stop editor saved).
    void Refresh_lstStop();

    StopSearchOutcome outcome() const;

protected:
    // Leaving the window (Exit, OK, Escape, its close button) drops a "Show Stops" still waiting.
    void done(int result) override;

private:
    void buildControls();
    void applyMode();
    StopCriteria readCriteria() const;
    void tripTypeInterlock();
    void statusInterlock(ui::CheckBox* changed, ui::CheckBox* other);
    void rowDoubleClicked();
    bool runMode() const { return m_options.mode == StopSearchMode::Run; }
    bool studentMode() const { return m_options.mode == StopSearchMode::Student; }

    AppContext& m_ctx;
    StopSearchOptions m_options;
    StopSearchHooks m_hooks;
    std::optional<db::Sql> m_searchSql;  // SearchSql: the last search that found rows
    maplink::MapLink* m_link = nullptr;  // "Show Stops"; its requests go with the window
    QPointer<maplink::MapChain> m_showStops;
    QString m_pickedStopId;
    StopCriteriaControls m_find;

    ui::Tabs* StopTab = nullptr;
    ui::CheckBox* chkEntireAddress = nullptr;
    ui::MultiColumnCombo* cmbRUN = nullptr;
    ui::MultiColumnList* lstStop = nullptr;
    ui::CheckBox *chkRIDEKINDS = nullptr, *chkNORUN = nullptr;
    QLabel* lblRIDEKIND = nullptr;
    QPushButton* cmdRun = nullptr;
    QLabel* lblNumSelected = nullptr;
    QLineEdit* txtNumSelected = nullptr;
    QPushButton *cmdSearch = nullptr, *cmdReset = nullptr, *cmdNew = nullptr, *cmdEdit = nullptr,
                *cmdCOPY = nullptr, *cmdDelete = nullptr, *cmdDeleteAll = nullptr, *cmdGeocode = nullptr,
                *cmdShowStops = nullptr, *PrintIt = nullptr, *cmdExit = nullptr;
};

}  // namespace zv::runs
