#pragma once
// frmStudentSearch, "Search Students": the first window of Students. Criteria on five tabs, Find
// Now, the found-students list with its actions (New, Edit, Delete, Show Students, Stop:) and the
// batch actions over the kept search (Geocode, Chk Eligibility, Assign Stops, Dist to School, Print,
// Export).
//
//     StudentSearchWindow search(ctx);
//     search.show();
//     ... search.cmdSearch_Click(); search.keptSearch() ...

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "foundation/context.h"
#include "reports/students/student_reports.h"
#include "students/records/user_field_captions.h"
#include "students/search/student_search_query.h"
#include "students/trips/student_trips.h"
#include "students/window/student_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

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

namespace zv::students {

// The windows of the other student features that the list opens. The program fills them with the
// real ones (studentSearchActions() in student_program.h); an action left empty does nothing.
struct StudentSearchActions {
    // Edit (an INT_STUID) and New (std::nullopt): the student window, a child of `parent` named
    // "frmStudent" while it is open.
    std::function<void(StudentSearchRole& search, std::optional<qint64> intStuId, QWidget* parent)>
        openStudent;
    std::function<void(const db::Sql& search, const std::function<std::optional<db::Sql>()>& tripModeSearch,
                       QWidget* parent, const SearchAssignmentHooks& hooks)>
        assignStops;
    std::function<void(QWidget* parent, std::function<reports::StudentReportSorts()> sorts)> showReports;
};

class StudentSearchWindow final : public QWidget, public StudentSearchRole {
    Q_OBJECT
public:
    StudentSearchWindow(AppContext& ctx, StudentSearchActions actions, QWidget* parent = nullptr);
    ~StudentSearchWindow() override;

    // Find Now and Reset.
    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdExit_Click();
    // The list's actions.
    void cmdEdit_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdShowStudents_Click();
    void cmdSTOP_Click();
    // The batch actions over the kept search.
    void cmdGeocode_Click();
    void cmdEligibility_Click();
    void cmdAssignStops_Click();
    void cmdDistSchool_Click();
    void PrintIt_Click();
    void cmdExport_Click();

    void Enable_lstButtons(bool enable);
    // The list again from the criteria as they stand, keeping the selected row, the top row and
    // the sorting.
    void Refresh_lstStudent();

    // StudentSearchRole: what the student window asks of this window.
    void refreshStudentList() override { Refresh_lstStudent(); }
    void selectStudentNumber(const QString& stuId) override;
    void setMapRequestRunning(bool running) override;
    void addUserFieldValue(const QString& field, const QString& value) override;

    // StudentSearchSql: the last search that found rows.
    const std::optional<StudentSearchQuery>& keptSearch() const { return m_kept; }
    // The student window opened by Edit, while it is open.
    QWidget* studentWindow() const;
    // The sort choices as the reports read them.
    reports::StudentReportSorts readSorts() const;

Q_SIGNALS:
    // Exit, or the window's close box: the program ends.
    void exitClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildGeneralTab();
    QWidget* buildTripTypesTab();
    QWidget* buildSpecialNeedsTab();
    QWidget* buildOtherTab();
    QWidget* buildSortingTab();
    void formLoad();
    void connectHandlers();

    void activeInterlock(ui::CheckBox* changed, ui::CheckBox* other);
    void specialNeedsSwitch();
    void tripTypeSwitch();
    void loadSorts(bool withTripRows);
    void loadUserFields();
    void setupUserCaptions();

    StudentSearchCriteria readCriteria() const;
    void refuse(StudentSearchRefusal refusal);
    // Shows the rows of a query; false when it found none (the list is then empty).
    bool showResult(const StudentSearchQuery& query);
    void showCount();
    // INT_STUID of the selected row, or nullopt when none is selected.
    std::optional<qint64> selectedStudent() const;
    // A map request runs from this window (the batch assignment, the distance): the actions are off.
    void runWithMapBusy(const std::function<void()>& body);
    void applyBusy();
    void showStatus(const QString& text, const QColor& colour);

    AppContext& m_ctx;
    StudentSearchActions m_actions;
    std::optional<StudentSearchQuery> m_kept;
    maplink::MapLink* m_link = nullptr;  // "Show Students"; its requests go with the window
    QPointer<maplink::MapChain> m_showStudents;
    bool m_resultButtonsOn = false;
    int m_mapBusy = 0;

    ui::Tabs* studentTab = nullptr;
    // General
    QLineEdit *txtSTUID = nullptr, *txtADDR1 = nullptr, *txtZIP = nullptr, *txtLASTNAME = nullptr,
              *txtFIRSTNAME = nullptr;
    ui::CheckBox *chkEntireAddress = nullptr, *chkGeocode = nullptr, *chkNoGeocode = nullptr;
    ui::MultiColumnCombo *cmbGRADE = nullptr, *cmbAgetier = nullptr, *cmbELIGIBILITY = nullptr;
    ui::MultiColumnList* lstSchool = nullptr;
    // Trip Types
    ui::CheckBox *chkRIDEKINDS = nullptr, *chkNOStop = nullptr, *chkStopDifSchool = nullptr;
    ui::MultiColumnList* lstRidekind = nullptr;
    QPushButton* cmdSTOP = nullptr;
    QLineEdit* txtStopID = nullptr;
    ui::MultiColumnCombo *cmbRUN = nullptr, *cmbVEHICLE = nullptr;
    // Special Needs
    ui::CheckBox *ChkSPECIAL_NEEDS = nullptr, *chkHOME_STOP = nullptr, *chkCAREFLAG = nullptr;
    ui::MultiColumnList* lstCAREFLAG = nullptr;
    // Other
    ui::CheckBox *chkActive = nullptr, *chkInactive = nullptr, *chkUser = nullptr, *chkBndryTool = nullptr;
    ui::MultiColumnCombo* cmbPUPILSYNCSTATUS = nullptr;
    QLineEdit *txtDISTSCHOOLFROM = nullptr, *txtDISTSCHOOLTO = nullptr;
    QGroupBox* USERDEFINED = nullptr;
    std::array<ui::MultiColumnCombo*, 7> userCombos{};  // USER1..USER5, USERDT1, USERDT2
    std::array<QLabel*, 7> userCaptions{};
    // Sorting
    std::array<ui::MultiColumnCombo*, 3> cmbSORT{};
    std::array<ui::MultiColumnCombo*, 3> cmbORDER{};
    // Outside the tabs
    QLabel* lblNumSelected = nullptr;
    QLineEdit* txtNumSelected = nullptr;
    QLabel* StatusMsg = nullptr;
    ui::MultiColumnList* lstStudent = nullptr;
    QPushButton *cmdNew = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr, *cmdExport = nullptr,
                *PrintIt = nullptr;
    QPushButton *cmdSearch = nullptr, *cmdReset = nullptr, *cmdShowStudents = nullptr, *cmdGeocode = nullptr,
                *cmdEligibility = nullptr, *cmdAssignStops = nullptr, *cmdDistSchool = nullptr,
                *cmdExit = nullptr;
};

}  // namespace zv::students
