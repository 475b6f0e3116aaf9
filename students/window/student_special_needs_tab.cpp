// The Special Needs tab: the district's codes, the student's codes and the comment.

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/window/student_record_store.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

// Builds the page with its three controls that change state later. Add and the comment start
// disabled and are switched on by chkSPECIAL_NEEDS_Click; Remove is not tied to the box. The
// widgets have the page as parent, so Qt deletes them with it.
QWidget* StudentWindow::buildSpecialNeedsTab() {
    QWidget* page = StuTab->addPage(QStringLiteral("SpecialNeeds"), QStringLiteral("Special Needs"));
    auto* grid = new QGridLayout(page);
    auto* left = new QLabel(QStringLiteral("Special &Needs:"), page);
    auto* right = new QLabel(QStringLiteral("&Requirements:"), page);
    lstCAREFLAG = new ui::MultiColumnList(QStringLiteral("lstCAREFLAG"), page);
    lstSTU_CAREFLAG = new ui::MultiColumnList(QStringLiteral("lstSTU_CAREFLAG"), page);
    // A label cannot take the focus itself, so its Alt key goes to the list set as its buddy.
    left->setBuddy(lstCAREFLAG);
    right->setBuddy(lstSTU_CAREFLAG);
    cmdAddSpecNeeds = new QPushButton(QStringLiteral("&Add >"), page);
    cmdAddSpecNeeds->setObjectName(QStringLiteral("cmdAddSpecNeeds"));
    cmdAddSpecNeeds->setEnabled(false);
    cmdDeleteSpecNeeds = new QPushButton(QStringLiteral("Re&move <"), page);
    cmdDeleteSpecNeeds->setObjectName(QStringLiteral("cmdDeleteSpecNeeds"));
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(cmdAddSpecNeeds);
    middle->addWidget(cmdDeleteSpecNeeds);
    middle->addStretch();
    grid->addWidget(left, 0, 0);
    grid->addWidget(right, 0, 2);
    grid->addWidget(lstCAREFLAG, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lstSTU_CAREFLAG, 1, 2);
    auto* commentLabel = new QLabel(QStringLiteral("&Comments:"), page);
    txtSPECNEEDSCOMMENT = new QPlainTextEdit(page);
    txtSPECNEEDSCOMMENT->setObjectName(QStringLiteral("txtSPECNEEDSCOMMENT"));
    // Tab moves on to the next control instead of putting a tab character into the comment.
    txtSPECNEEDSCOMMENT->setTabChangesFocus(true);
    txtSPECNEEDSCOMMENT->setEnabled(false);
    txtSPECNEEDSCOMMENT->setMaximumHeight(90);
    commentLabel->setBuddy(txtSPECNEEDSCOMMENT);
    grid->addWidget(commentLabel, 2, 0, 1, 3);
    grid->addWidget(txtSPECNEEDSCOMMENT, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    // In a Qt dialog an auto-default button can be pressed by Enter; turning this off keeps Enter
    // from adding or removing a code by accident.
    for (QPushButton* b : {cmdAddSpecNeeds, cmdDeleteSpecNeeds}) {
        b->setAutoDefault(false);
    }
    connect(cmdAddSpecNeeds, &QPushButton::clicked, this, &StudentWindow::cmdAddSpecNeeds_Click);
    connect(cmdDeleteSpecNeeds, &QPushButton::clicked, this, &StudentWindow::cmdDeleteSpecNeeds_Click);
    return page;
}

// Reads the codes from the database on each call, so the list shows what is stored after an add or
// a remove. The number of rows then decides whether the box can be changed.
void StudentWindow::Load_lstSTU_CAREFLAG() {
    lstSTU_CAREFLAG->clear();
    lstSTU_CAREFLAG->setColumns({{QStringLiteral("Special Need"), 1500}, {QStringLiteral("Comments"), 2500}});
    ui::ListRows rows;
    for (const QString& code : studentCareflags(routing(), m_intStuId)) {
        rows.push_back({code, QString()});
    }
    // Taken before the move below, because the contents of a moved-from vector can't be relied on.
    const bool none = rows.empty();
    lstSTU_CAREFLAG->setRows(std::move(rows));
    // A student with codes keeps the flag until the codes are removed.
    chkSPECIAL_NEEDS->setEnabled(none);
}

// Ticking opens Add and the comment. Unticking closes them, but only once the student's list is
// empty.
void StudentWindow::chkSPECIAL_NEEDS_Click() {
    if (chkSPECIAL_NEEDS->isTicked()) {
        cmdAddSpecNeeds->setEnabled(true);
        txtSPECNEEDSCOMMENT->setEnabled(true);
        return;
    }
    // Returns before the two lines that disable the controls, so Add and the comment stay usable
    // while codes remain.
    if (lstSTU_CAREFLAG->rowCount() > 0) {
        sys::showMessage(
            QStringLiteral("Oops, you have special needs identified for this student, please remove "
                           "them from the 'Special Needs' tab and try again"),
            QStringLiteral("Special Needs Student"));
        return;
    }
    cmdAddSpecNeeds->setEnabled(false);
    txtSPECNEEDSCOMMENT->setEnabled(false);
}

void StudentWindow::cmdAddSpecNeeds_Click() {
    trap(m_ctx, trapName("cmdAddSpecNeeds_Click"), [&] {
        // Codes are stored under the student's id, and 0 means the row has not been written yet,
        // so there is nothing to attach a code to. The return leaves the list as it is.
        if (m_intStuId == 0) {
            sys::showMessage(
                QStringLiteral("Sorry, this student is not saved. Student must be saved before adding "
                               "special needs.  Please save student and try again."),
                QStringLiteral("Save Student"));
            return;
        }
        const int row = lstCAREFLAG->currentRow();
        // A current row without a selection does not count as a choice, so both are tested.
        if (row >= 0 && lstCAREFLAG->selectedCount() > 0) {
            addStudentCareflag(routing(), m_intStuId,
                               lstCAREFLAG->cell(row, 0));  // a code held already: nothing
        } else {
            sys::showMessage(QStringLiteral("Please select a specialneed to add."),
                             QStringLiteral("Select a Special Need"));
        }
        // Runs after the message as well. Once a first code is stored, this reload also locks
        // chkSPECIAL_NEEDS.
        Load_lstSTU_CAREFLAG();
    });
}

void StudentWindow::cmdDeleteSpecNeeds_Click() {
    trap(m_ctx, trapName("cmdDeleteSpecNeeds_Click"), [&] {
        const int row = lstSTU_CAREFLAG->currentRow();
        // An unsaved student falls into the same message as a missing selection. Column 0 holds
        // the code, as Load_lstSTU_CAREFLAG filled it, and that text is the key for the removal.
        if (m_intStuId != 0 && row >= 0 && lstSTU_CAREFLAG->selectedCount() > 0) {
            removeStudentCareflag(routing(), m_intStuId, lstSTU_CAREFLAG->cell(row, 0));
        } else {
            sys::showMessage(QStringLiteral("Please select a specialneed to delete."),
                             QStringLiteral("Select a Special Need"));
        }
        // When the last code has gone, the reload finds no rows and enables chkSPECIAL_NEEDS
        // again, so that the student can be unticked.
        Load_lstSTU_CAREFLAG();
    });
}

}  // namespace zv::students
