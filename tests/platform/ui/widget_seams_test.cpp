/*
 * Checks that messages and file questions asked through sys come up as real Qt dialogs, and that
 * the button pressed or the path chosen comes back as the caller's answer. Each question blocks
 * until its dialog closes, so a test first queues an action with whenModal. That action runs
 * inside the dialog's event loop, copies what it sees into the test's locals and closes the
 * dialog. The locals are checked once the question has returned.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/system/seams.h"
#include "platform/ui/widget_seams.h"
#include "platform/ui/window_frame.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv;

namespace {

// GoogleTest makes a new fixture for each test, so the seams are installed before its body and
// removed after it, even when an assertion ends the body early.
class WidgetSeams : public ::testing::Test {
protected:
    WidgetSeams() { ui::installWidgetSeams(); }
    ~WidgetSeams() override { ui::removeWidgetSeams(); }
};

TEST_F(WidgetSeams, AMessageBoxShowsTheTextAndGivesTheAnswerClicked) {
    QString text;
    QString title;
    bool yesIsDefault = false;
    zv::test::whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        // Yes is the default but No gets clicked, so the answer below can come only from the
        // click.
        yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        box->button(QMessageBox::No)->click();
    });
    const sys::Answer answer = sys::showMessage("Are you sure you want to remove this Time Zone?",
                                                "Please Confirm Removal of this Time Zone",
                                                sys::Buttons::YesNo, sys::Icon::Question);
    EXPECT_EQ(answer, sys::Answer::No);
    EXPECT_EQ(text, "Are you sure you want to remove this Time Zone?");
    EXPECT_EQ(title, "Please Confirm Removal of this Time Zone");
    EXPECT_TRUE(yesIsDefault);

    zv::test::whenModal(
        [](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(sys::showMessage("Busy", "Database", sys::Buttons::RetryCancel), sys::Answer::Retry);
    // Dismissing the box without pressing a button counts as Cancel.
    zv::test::whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(sys::showMessage("Busy", "Database", sys::Buttons::OkCancel), sys::Answer::Cancel);
}

TEST_F(WidgetSeams, AMessageShowsItsTextAsTextWhateverStoredNamesItHolds) {
    // Messages name stored things (a file, a folder, a record): a picture tag in one is text, which
    // neither sizes the box by the picture nor makes it read a file.
    const QString text = QStringLiteral("<img width=\"3000\" height=\"3000\">Lakemont could not be found.");
    QString shown;
    int height = 0;
    zv::test::whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        height = box->sizeHint().height();
        box->button(QMessageBox::Ok)->click();
    });
    sys::showMessage(text, "Not Found", sys::Buttons::Ok, sys::Icon::Information);
    EXPECT_EQ(shown, text);
    // The height is the telling check, as text() returns the same string whether the box draws it
    // as plain or rich text. A picture laid out 3000 pixels high would go far past 300.
    EXPECT_LT(height, 300);
}

TEST_F(WidgetSeams, EveryMessageBoxOpensCentredOnTheWindowItBelongsTo) {
    // Two questions in a row, as an update asks them: the second comes while the first has just
    // closed, before its window is active again. The window frame is on, as in every program.
    QTemporaryDir memory;
    // The sizes are kept in a temporary folder, so the test neither reads nor changes those of a
    // real user.
    ui::installWindowConventions(memory.filePath("windows.ini"));
    QWidget window;
    window.setObjectName("frmAsking");
    window.setGeometry(60, 80, 500, 300);
    // showMessage is given no window, so the asking window has to be the active one for a box to
    // find its place by.
    zv::test::showActive(window);
    std::vector<QPoint> centres;
    const auto answer = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        centres.push_back(box->frameGeometry().center());
        box->button(QMessageBox::Yes)->click();
    };
    zv::test::whenModal(answer);
    sys::showMessage("Student information is about to be changed.", "Warning", sys::Buttons::YesNo);
    zv::test::whenModal(answer);
    sys::showMessage("How should system identify INACTIVE students?", "Question", sys::Buttons::YesNo);
    // Without this count the loop below would also pass if no box had been seen.
    ASSERT_EQ(centres.size(), 2U);
    for (const QPoint& centre : centres) {
        // The length adds the offsets across and down: 2 and 2 still pass, 3 and 2 do not. This
        // leaves room for rounding when a centre falls between pixels.
        EXPECT_LE((centre - window.frameGeometry().center()).manhattanLength(), 4)
            << centre.x() << "," << centre.y();
    }
    ui::removeWindowConventions();
}

TEST_F(WidgetSeams, FileDialogsOpenSaveAndChooseFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString title;
    zv::test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The question gives the suffix as ".txt", while the dialog holds it without the dot.
        EXPECT_EQ(dialog->defaultSuffix(), "txt");
        dialog->selectFile(dir.filePath("report"));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    sys::FileQuestion save{sys::FileQuestion::Kind::Save, "Export List", dir.path(), {},
                           "Text Files (*.txt)",          ".txt"};
    // The name was selected as "report" with no ending, so the ".txt" comes from the default
    // suffix.
    EXPECT_EQ(sys::files().choose(save), dir.filePath("report.txt"));
    EXPECT_EQ(title, "Export List");

    zv::test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        // The starting folder itself is selected, so the answer has to be that path and not
        // something inside it.
        dialog->selectFile(dir.path());
        static_cast<QDialog*>(dialog)->accept();
    });
    sys::FileQuestion folder{sys::FileQuestion::Kind::Folder, "Data Folder", dir.path()};
    EXPECT_EQ(sys::files().choose(folder), dir.path());

    zv::test::whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    sys::FileQuestion open{sys::FileQuestion::Kind::Open, "Open", dir.path()};
    // A dismissed dialog gives no value at all, which a caller can tell apart from a path.
    EXPECT_EQ(sys::files().choose(open), std::nullopt);
}

}  // namespace
