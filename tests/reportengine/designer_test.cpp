// The layout designer: loading and saving its one file, editing on the canvas with the mouse and the
// keys, the commands, undo and redo, and the property grid.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "platform/system/error.h"
#include "reportengine/designer/layout_designer.h"
#include "reportengine/designer/preview_run.h"
#include "reportengine/designer/property_grid.h"
#include "reportengine/layout_file.h"
#include "reportengine/report_error.h"
#include "tests/reportengine/report_fixture.h"
#include "tests/support/programs.h"

namespace zv::report::test {
namespace {

const char* const kLayout = R"(<report version="1" name="Runs" dataSource="Working">
  <page paper="letter" orientation="portrait" left="1in" right="1in" top="1in" bottom="1in"/>
  <sql>SELECT * FROM RUNS</sql>
  <script>function Detail_Format() { }</script>
  <section kind="pageHeader" name="PageHeader" height="720">
    <include layout="Frame.rpx" section="PageHeader"/>
    <label name="lblTitle" left="0" top="0" width="2880" height="360" text="Runs" size="14" bold="true"/>
  </section>
  <section kind="detail" name="Detail" height="360">
    <field name="txtRun" left="0" top="0" width="1440" height="270" field="RUN"/>
    <field name="txtDesc" left="2880" top="90" width="2880" height="270" field="DESCRIPTION"/>
  </section>
</report>
)";

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("Runs.rpx"));
        writeText(path, QString::fromUtf8(kLayout));
        writeText(dir.filePath(QStringLiteral("Frame.rpx")),
                  QStringLiteral("<report version=\"1\" name=\"Frame\"><section kind=\"pageHeader\" "
                                 "name=\"PageHeader\" height=\"360\"><label name=\"lblDistrict\" left=\"0\" "
                                 "top=\"0\" width=\"2880\" height=\"270\" text=\"District\"/></section>"
                                 "<section kind=\"detail\" name=\"Detail\" height=\"0\"/></report>"));
        designer.resize(1200, 700);
        designer.show();
        designer.load(path);
    }
    LayoutCanvas* canvas() { return designer.canvas(); }
    const Control& control(const QString& name) { return *designer.currentLayout().findControl(name); }
    // The middle of a control on the screen.
    QPoint centre(int section, int index) { return canvas()->controlRect({section, index}).center(); }
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers keys = {}) {
        QMouseEvent event(type, at, canvas()->mapToGlobal(at), Qt::LeftButton, buttons, keys);
        QApplication::sendEvent(canvas(), &event);
    }
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers keys = {}) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, keys);
        send(QEvent::MouseMove, to, Qt::LeftButton, keys);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, keys);
    }
    int pixels(double twips) { return int(std::lround(twips / canvas()->twipsPerPixel())); }

    QTemporaryDir dir;
    QString path;
    LayoutDesigner designer;
};

TEST_F(DesignerTest, DragsMoveSizeAndBandHeightOnTheGridAndUndoRedo) {
    const double grid = canvas()->gridTwips();
    // Move the detail's first field right by about two grid steps: it lands on the grid.
    drag(centre(1, 0), centre(1, 0) + QPoint(pixels(2 * grid) + 2, 0));
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.left(), 2 * grid);
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.top(), 0);
    EXPECT_TRUE(designer.isModified());

    // Size it by its lower right handle; then make the band taller by its lower edge.
    const QRect r = canvas()->controlRect({1, 0});
    drag(r.bottomRight(), r.bottomRight() + QPoint(pixels(4 * grid), 0));
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.width(), 1440 + 4 * grid);
    const QRect body = canvas()->bodyRect(1);
    const QPoint edge(body.center().x(), body.top() + body.height());
    drag(edge, edge + QPoint(0, pixels(3 * grid)));
    EXPECT_EQ(designer.currentLayout().detail.height, 360 + 3 * grid);

    // A control is never dragged out of its band.
    drag(centre(1, 1), centre(1, 1) + QPoint(-pixels(20000), pixels(20000)));
    EXPECT_EQ(control(QStringLiteral("txtDesc")).rect.left(), 0);
    EXPECT_LE(control(QStringLiteral("txtDesc")).rect.bottom(), designer.currentLayout().detail.height);

    QUndoStack* undo = designer.undoStack();
    ASSERT_EQ(undo->count(), 4);
    undo->undo();
    undo->undo();
    undo->undo();
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.width(), 1440);
    EXPECT_EQ(designer.currentLayout().detail.height, 360);
    undo->redo();
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.width(), 1440 + 4 * grid);
    undo->undo();
    undo->undo();
    EXPECT_EQ(designer.currentLayout(), readLayoutFile(path));
    EXPECT_FALSE(designer.isModified());
}

TEST_F(DesignerTest, SelectsSeveralAlignsCopiesPastesDeletesAndMovesByKeys) {
    // A click and a control-click select two fields; aligning lefts takes the first one's.
    send(QEvent::MouseButtonPress, centre(1, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre(1, 0), Qt::NoButton);
    send(QEvent::MouseButtonPress, centre(1, 1), Qt::LeftButton, Qt::ControlModifier);
    send(QEvent::MouseButtonRelease, centre(1, 1), Qt::NoButton, Qt::ControlModifier);
    ASSERT_EQ(canvas()->selection().size(), 2u);
    designer.alignSelection(LayoutDesigner::AlignEdge::Top);
    EXPECT_EQ(control(QStringLiteral("txtDesc")).rect.top(), 0);

    // Keys: an arrow moves by the grid, with Control by one pixel's worth, with Shift it sizes.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Right);
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.left(), canvas()->gridTwips());
    EXPECT_EQ(control(QStringLiteral("txtDesc")).rect.left(), 2880 + canvas()->gridTwips());
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(control(QStringLiteral("txtRun")).rect.height(), 270 + canvas()->gridTwips());

    // Copy and paste makes controls of their own names; Delete removes the selection.
    EXPECT_EQ(designer.action(QStringLiteral("Copy"))->shortcut(), QKeySequence(QKeySequence::Copy));
    designer.action(QStringLiteral("Copy"))->trigger();
    designer.action(QStringLiteral("Paste"))->trigger();
    EXPECT_NE(designer.currentLayout().findControl(QStringLiteral("txtRun_1")), nullptr);
    EXPECT_NE(designer.currentLayout().findControl(QStringLiteral("txtDesc_1")), nullptr);
    EXPECT_EQ(designer.currentLayout().detail.controls.size(), 4u);
    designer.action(QStringLiteral("DeleteControls"))->trigger();
    EXPECT_EQ(designer.currentLayout().detail.controls.size(), 2u);
    designer.action(QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(designer.currentLayout().detail.controls.size(), 4u);
}

TEST_F(DesignerTest, AddsEachKindWhereClickedAndEditsThroughTheGrid) {
    const QRect body = canvas()->bodyRect(0);
    const QPoint at = body.topLeft() + QPoint(pixels(4320) + 1, pixels(90) + 1);
    designer.action(QStringLiteral("ToolLabel"))->trigger();
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    const Control* added = designer.currentLayout().findControl(QStringLiteral("Label1"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, ControlKind::Label);
    EXPECT_EQ(added->rect.topLeft(), QPointF(4320, 90));
    EXPECT_EQ(canvas()->addKind(), std::nullopt);  // back to the pointer
    for (const char* tool :
         {"ToolField", "ToolCheckBox", "ToolLine", "ToolBox", "ToolPicture", "ToolSubreport"}) {
        designer.action(QLatin1String(tool))->trigger();
        send(QEvent::MouseButtonPress, body.topLeft() + QPoint(2, 2), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, body.topLeft() + QPoint(2, 2), Qt::NoButton);
    }
    EXPECT_EQ(designer.currentLayout().pageHeader->controls.size(), 8u);

    // The grid renames the selected label and changes its text; a name another control has is refused.
    canvas()->setSelection({{0, 1}});
    PropertyModel* grid = designer.properties()->propertyModel();
    const auto set = [&](const QString& name, const QVariant& value) {
        const int row = grid->rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        grid->setData(grid->index(row, 1), value, Qt::EditRole);
    };
    set(QStringLiteral("Text"), QStringLiteral("Bus Runs"));
    set(QStringLiteral("Name"), QStringLiteral("lblTitle"));
    EXPECT_NE(designer.currentLayout().findControl(QStringLiteral("Label1")), nullptr);
    set(QStringLiteral("Name"), QStringLiteral("lblSub"));
    EXPECT_EQ(designer.currentLayout().findControl(QStringLiteral("lblSub"))->text,
              QStringLiteral("Bus Runs"));
    set(QStringLiteral("Width"), 2.5);
    EXPECT_EQ(designer.currentLayout().findControl(QStringLiteral("lblSub"))->rect.width(), 3600);

    // A text of millions of characters: its cell and tooltip show its start (eliding it all took the
    // window for half a minute at each repaint of the cell); the editor and the layout keep it whole.
    const QString huge(5000000, u'W');
    set(QStringLiteral("Text"), huge);
    const QModelIndex text = grid->index(grid->rowOf(QStringLiteral("Text")), 1);
    EXPECT_LE(grid->data(text, Qt::DisplayRole).toString().size(), 1001);
    EXPECT_LE(grid->data(text, Qt::ToolTipRole).toString().size(), 1001);
    EXPECT_EQ(grid->data(text, Qt::EditRole).toString(), huge);
    EXPECT_EQ(designer.currentLayout().findControl(QStringLiteral("lblSub"))->text, huge);
    set(QStringLiteral("Text"), QStringLiteral("Bus Runs"));

    // With nothing selected but the band, the grid shows the section's properties.
    canvas()->setSelection({});
    canvas()->selectSection(1);
    set(QStringLiteral("Height"), 0.5);
    EXPECT_EQ(designer.currentLayout().detail.height, 720);
}

TEST_F(DesignerTest, SavesOnlyTheLoadedFileAndKeepsTheLayoutWhenALoadFails) {
    designer.canvas()->setSelection({{1, 0}});
    designer.canvas()->moveSelection(180, 0);
    designer.addGroup();
    designer.save();
    const Layout saved = readLayoutFile(path);
    EXPECT_EQ(saved.findControl(QStringLiteral("txtRun"))->rect.left(), 180);
    ASSERT_EQ(saved.groups.size(), 1u);
    EXPECT_FALSE(designer.isModified());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Frame.rpx"), QStringLiteral("Runs.rpx")}));

    // A missing, empty, truncated or foreign file: an error, and the designer keeps its layout and file.
    const QString bad = dir.filePath(QStringLiteral("bad.rpx"));
    for (const QByteArray& content :
         {QByteArray(), QByteArray(kLayout).left(300), QByteArray("PK\x03\x04 not a layout")}) {
        writeText(bad, QString::fromLatin1(content));
        EXPECT_THROW(designer.load(bad), Error);
        EXPECT_EQ(designer.path(), path);
        EXPECT_EQ(designer.currentLayout(), saved);
    }
    EXPECT_THROW(designer.load(dir.filePath(QStringLiteral("missing.rpx"))), Error);

    // A target that cannot be written (a folder took the file's place): the failure is thrown, and no
    // temporary file is left beside it. The detail is the third band now.
    designer.canvas()->setSelection({{2, 0}});
    designer.canvas()->moveSelection(90, 0);
    QFile::remove(path);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Runs.rpx")));
    EXPECT_THROW(designer.save(), Error);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(designer.isModified());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("bad.rpx"), QStringLiteral("Frame.rpx")}));

    LayoutDesigner empty;
    EXPECT_THROW(empty.save(), Error);
}

TEST_F(DesignerTest, ScriptQueryAndGroupFieldsAreChangesOfTheLayout) {
    auto* script = designer.findChild<QPlainTextEdit*>(QStringLiteral("ScriptText"));
    auto* sql = designer.findChild<QPlainTextEdit*>(QStringLiteral("DataSQL"));
    ASSERT_TRUE(script && sql);
    EXPECT_EQ(sql->toPlainText(), QStringLiteral("SELECT * FROM RUNS"));
    script->setPlainText(QStringLiteral("function ReportStart() { }"));
    sql->setPlainText(QStringLiteral("SELECT * FROM RUNS ORDER BY RUN"));
    EXPECT_EQ(designer.currentLayout().script, QStringLiteral("function ReportStart() { }"));
    EXPECT_EQ(designer.currentLayout().sql, QStringLiteral("SELECT * FROM RUNS ORDER BY RUN"));

    designer.addGroup();
    auto* groups = designer.findChild<QListView*>(QStringLiteral("GroupFields"));
    groups->model()->setData(groups->model()->index(0, 0), QStringLiteral(" RUN "));
    EXPECT_EQ(designer.currentLayout().groups.at(0).field, QStringLiteral("RUN"));
    EXPECT_EQ(designer.currentLayout().groups.at(0).header.name, QStringLiteral("GroupHeader1"));
    designer.undoStack()->undo();
    EXPECT_EQ(designer.currentLayout().groups.at(0).field, QString());
    designer.removeGroup();
    EXPECT_TRUE(designer.currentLayout().groups.empty());
}

TEST_F(DesignerTest, BandsComeAndGoAndGroupsReorderAsChangesThatSaveAndUndo) {
    const Layout original = designer.currentLayout();
    const auto box = [&](const char* name) { return designer.findChild<QCheckBox*>(QLatin1String(name)); };
    ASSERT_TRUE(box("ShowPageHeader") && box("ShowReportHeader"));
    EXPECT_TRUE(box("ShowPageHeader")->isChecked());
    EXPECT_FALSE(box("ShowReportFooter")->isChecked());

    // A report header comes before the page header, whose included frame stays in its band.
    ASSERT_EQ(canvas()->frameOf(0).size(), 1u);
    box("ShowReportHeader")->click();
    EXPECT_TRUE(canvas()->frameOf(0).empty());
    EXPECT_EQ(canvas()->frameOf(1).size(), 1u);
    designer.undoStack()->undo();

    // The page header goes with its title; a report header and footer and a page footer come.
    box("ShowPageHeader")->click();
    EXPECT_FALSE(designer.currentLayout().pageHeader);
    EXPECT_EQ(designer.currentLayout().findControl(QStringLiteral("lblTitle")), nullptr);
    for (const char* name : {"ShowReportHeader", "ShowReportFooter", "ShowPageFooter"})
        box(name)->click();
    ASSERT_TRUE(designer.currentLayout().reportHeader && designer.currentLayout().pageFooter);
    EXPECT_EQ(designer.currentLayout().reportFooter->name, QStringLiteral("ReportFooter"));
    EXPECT_GT(designer.currentLayout().reportFooter->height, 0);
    // The new band is on the canvas, in print order: report header first, report footer last.
    EXPECT_EQ(canvas()->sectionCount(), 4);
    EXPECT_LT(canvas()->bodyRect(0).bottom(), canvas()->bodyRect(3).top());

    // Two groups; the inner one moves out, and its sections come first.
    designer.addGroup();
    designer.addGroup();
    auto* groups = designer.findChild<QListView*>(QStringLiteral("GroupFields"));
    groups->model()->setData(groups->model()->index(0, 0), QStringLiteral("SCHOOL"));
    groups->model()->setData(groups->model()->index(1, 0), QStringLiteral("RUN"));
    groups->setCurrentIndex(groups->model()->index(1, 0));
    designer.findChild<QPushButton*>(QStringLiteral("GroupOut"))->click();
    ASSERT_EQ(designer.currentLayout().groups.size(), 2u);
    EXPECT_EQ(designer.currentLayout().groups[0].field, QStringLiteral("RUN"));
    EXPECT_EQ(designer.currentLayout().groups[1].field, QStringLiteral("SCHOOL"));
    EXPECT_EQ(groups->currentIndex().row(), 0);                             // the moved group stays selected
    designer.findChild<QPushButton*>(QStringLiteral("GroupOut"))->click();  // already outermost
    EXPECT_EQ(designer.currentLayout().groups[0].field, QStringLiteral("RUN"));

    // The file holds what the designer shows.
    designer.save();
    EXPECT_EQ(readLayoutFile(path), designer.currentLayout());

    // Each step undoes on its own; the check boxes follow.
    designer.undoStack()->undo();
    EXPECT_EQ(designer.currentLayout().groups[0].field, QStringLiteral("SCHOOL"));
    while (designer.undoStack()->canUndo())
        designer.undoStack()->undo();
    EXPECT_EQ(designer.currentLayout(), original);
    EXPECT_TRUE(box("ShowPageHeader")->isChecked());
    EXPECT_FALSE(box("ShowReportHeader")->isChecked());
}

// A preview prepared on its worker: its pages arrive, and a cancel ends a script that loops and a
// query that steps for ever as cancelled, long before their limits.
TEST(PreviewRunTest, PagesArriveAndACancelEndsALoopingScriptOrAnEndlessQuery) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("work.db"));
    makeRunDatabase(db, 3, 2, 1);
    Layout layout = parseLayout(QByteArray(kLayout));
    layout.dataSource.clear();
    layout.script.clear();
    layout.pageHeader->includes.clear();
    const auto setup = [&](const Layout& designed) {
        auto source = std::make_shared<SqliteDataSource>();
        source->add(QString(), db);
        return PreviewRun::Setup{designed, dir.filePath(QStringLiteral("Runs.rpx")), source, 600000, 600000,
                                 0};
    };
    struct Outcome {
        int pages = -1;
        int failure = 0;
    };
    const auto run = [&](const Layout& designed, bool cancel) {
        Outcome outcome;
        PreviewRun preview(setup(designed));
        QObject::connect(&preview, &PreviewRun::finished,
                         [&](const Document& pages) { outcome.pages = pages.pageCount(); });
        QObject::connect(&preview, &PreviewRun::failed,
                         [&](int number, const QString&) { outcome.failure = number; });
        preview.start();
        if (cancel)
            preview.cancel();
        EXPECT_TRUE(zv::test::eventually([&] { return !preview.isRunning(); }, 20000));
        return outcome;
    };
    EXPECT_EQ(run(layout, false).pages, 1);

    Layout looping = layout;
    looping.script = QStringLiteral("function ReportStart() { for (;;) {} }");
    Layout endless = layout;
    endless.sql = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x AS RUN FROM n WHERE x < 0");
    for (const Layout& hanging : {looping, endless}) {
        const Outcome outcome = run(hanging, true);
        EXPECT_EQ(outcome.failure, ErrReportCancelled);
        EXPECT_EQ(outcome.pages, -1);
    }
}

}  // namespace
}  // namespace zv::report::test
