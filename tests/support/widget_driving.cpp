/*
 * Finds widgets by object name and works them as a user would, mostly through simulated mouse and
 * keys. A missing widget fails the test with its name. The functions that return nothing stop at a
 * failed ASSERT, but only they themselves: the calling test goes on. Modal windows need withModal,
 * since the call that opens one does not return until it closes.
 */
#include "tests/support/widget_driving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/masked_edit.h"
#include "platform/ui/multi_column_list.h"

namespace zv::test {

void click(QWidget* root, const QString& name) {
    ASSERT_NE(root, nullptr);
    auto* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    // A disabled widget would ignore the click, and the test would go on as if it had worked.
    ASSERT_TRUE(w->isEnabled()) << name.toStdString();
    const bool indicator =
        qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr;
    // A check box or option button reacts only on its indicator and label, and the middle of a
    // wide one may lie beyond both. One 200 wide and 20 high is clicked at (8, 10); for other
    // widgets the null point means the centre.
    QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(8, w->height() / 2) : QPoint());
    QApplication::processEvents();
}

void type(QWidget* root, const QString& name, const QString& text) {
    ASSERT_NE(root, nullptr);
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    if (auto* masked = qobject_cast<ui::MaskedEdit*>(w)) {
        // Set directly, without key strokes, so nothing that hangs on single keys is exercised
        // here.
        masked->setText(text);
        return;
    }
    QLineEdit* box = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (!combo->isEditable()) {
            // A fixed list is chosen from by its text; a text it does not hold gives -1, which
            // leaves nothing chosen.
            combo->setCurrentIndex(combo->findText(text));
            return;
        }
        box = combo->lineEdit();
    }
    if (box == nullptr) {
        // For a widget that holds its edit box inside, as a spin box does.
        box = w->findChild<QLineEdit*>();
    }
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setFocus();
    box->selectAll();
    // The old text is deleted by a key of its own, so that an empty `text` empties the box. Real
    // key strokes pass through validators and raise the edit signals that setText would not.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString text(QWidget* root, const QString& name) {
    QWidget* w = root->findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        return box->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    if (auto* masked = qobject_cast<ui::MaskedEdit*>(w)) {
        return masked->text();
    }
    ADD_FAILURE() << "no text box " << name.toStdString();
    return {};
}

bool ticked(QWidget* root, const QString& name) {
    auto* box = root->findChild<QAbstractButton*>(name);  // a check box or an option button
    EXPECT_NE(box, nullptr) << name.toStdString();
    // EXPECT does not leave the function, so null has to be tested again here.
    return box != nullptr && box->isChecked();
}

bool enabled(QWidget* root, const QString& name) {
    auto* w = root->findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w != nullptr && w->isEnabled();
}

void selectRow(QWidget* root, const QString& list, int row) {
    auto* l = root->findChild<ui::MultiColumnList*>(list);
    ASSERT_NE(l, nullptr) << list.toStdString();
    l->clearSelection();
    l->setCurrentRow(row);
    l->setSelected(row, true);
}

void clickRow(QAbstractItemView* view, int row, bool control) {
    ASSERT_NE(view, nullptr);
    // visualRect is in the viewport's coordinates, so the click goes to the viewport and not to
    // the view.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                      cell.center());
}

void clickBelowRows(QAbstractItemView* view) {
    ASSERT_NE(view, nullptr);
    const int rows = view->model()->rowCount();
    const int below = rows == 0 ? 0 : view->visualRect(view->model()->index(rows - 1, 0)).bottom() + 1;
    ASSERT_LT(below, view->viewport()->height() - 1) << "the list has no room below its rows";
    // Halfway between the last row and the lower edge: with rows ending at 59 in a viewport 200
    // high, `below` is 60 and the click falls at 130. An empty list is clicked at 100.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->viewport()->width() / 2, (below + view->viewport()->height()) / 2));
}

void selectRows(QWidget* root, const QString& list, const QStringList& codes) {
    auto* view = root->findChild<ui::MultiColumnList*>(list);
    ASSERT_NE(view, nullptr) << list.toStdString();
    view->clearSelection();
    bool first = true;
    for (const QString& code : codes) {
        const int row = view->findRow(code);
        ASSERT_GE(row, 0) << code.toStdString();
        // The first click is plain and starts the selection; the later ones hold Control, which
        // adds their rows to it.
        clickRow(view, row, !first);
        first = false;
    }
    QApplication::processEvents();
}

QWidget* openWindow(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A closed window may still exist under the same name, so only a visible one counts.
        if (w->objectName() == objectName && w->isVisible()) {
            return w;
        }
    }
    ADD_FAILURE() << "no open window " << objectName.toStdString();
    return nullptr;
}

bool withModal(const std::function<void()>& open, const std::function<void(QWidget&)>& work,
               const QString& exitButton) {
    bool ran = false;
    // The window's own event loop runs the timer once the window is shown.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr || !w->isVisible()) {
            return;
        }
        // Stopped before `work`, which may run the event loop itself and would otherwise be
        // entered again by the next tick.
        poll.stop();
        ran = true;
        const QPointer<QWidget> window(w);
        work(*w);
        // `work` may have closed or even deleted the window, hence the QPointer. Without an exit
        // button `work` has to close it, or open() does not return.
        if (!exitButton.isEmpty() && window && window->isVisible()) {
            click(window, exitButton);
        }
    });
    // Started before open(), which blocks in the window's loop. If no modal window shows up,
    // open() returns by itself and the result is false.
    poll.start();
    open();
    return ran;
}

}  // namespace zv::test
