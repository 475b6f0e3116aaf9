// The Other tab: the comment, the district's user fields and the record's activity.

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/ui/controls.h"
#include "students/map/record_activity.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

QWidget* StudentWindow::buildOtherTab() {
    QWidget* page = StuTab->addPage(QStringLiteral("Other"), QStringLiteral("Other"));
    auto* outer = new QVBoxLayout(page);
    auto* commentLabel = new QLabel(QStringLiteral("&Comments:"), page);
    txtComment = new QPlainTextEdit(page);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    txtComment->setTabChangesFocus(true);
    txtComment->setMinimumHeight(txtComment->fontMetrics().lineSpacing() * 4);
    commentLabel->setBuddy(txtComment);
    outer->addWidget(commentLabel);
    // The comment takes the spare height; the frames below keep the height their fields need.
    outer->addWidget(txtComment, 1);

    auto* row = new QHBoxLayout;
    USERDEFINED = new QGroupBox(QStringLiteral("User Defined"), page);
    USERDEFINED->setObjectName(QStringLiteral("USERDEFINED"));
    auto* user = new QGridLayout(USERDEFINED);
    for (int i = 0; i < UserFieldCount; ++i) {
        lblUSERCAPT[i] = new QLabel(USERDEFINED);
        lblUSERCAPT[i]->setObjectName(QStringLiteral("lblUSERCAPT%1").arg(i + 1));
        USER[i] = ui::textBox(QStringLiteral("USER%1").arg(i + 1), 30);
        lblUSERCAPT[i]->setBuddy(USER[i]);
        user->addWidget(lblUSERCAPT[i], i, 0);
        user->addWidget(USER[i], i, 1);
    }
    for (int i = 0; i < UserDateCount; ++i) {
        lblUSERDTCAPT[i] = new QLabel(USERDEFINED);
        lblUSERDTCAPT[i]->setObjectName(QStringLiteral("lblUSERDTCAPT%1").arg(i + 1));
        USERDT[i] = new ui::DateEdit(QStringLiteral("USERDT%1").arg(i + 1), USERDEFINED);
        lblUSERDTCAPT[i]->setBuddy(USERDT[i]);
        user->addWidget(lblUSERDTCAPT[i], UserFieldCount + i, 0);
        user->addWidget(USERDT[i], UserFieldCount + i, 1);
    }
    user->setRowStretch(UserFieldCount + UserDateCount, 1);
    USERDEFINED->hide();
    row->addWidget(USERDEFINED, 1);

    QGroupBox* activity = m_activity.create(page, RecordActivityRows::Order::StatusBeforeLastChange);
    chkACTIVE = m_activity.active();
    row->addWidget(activity, 1);
    outer->addLayout(row);

    auto* sync = new QWidget(page);
    new QVBoxLayout(sync);
    {
        ui::FormBuilder form(sync);
        txtPUPILSYNC_STATUS =
            form.locked(QStringLiteral("txtPUPILSYNC_STATUS"), QStringLiteral("Last Student Update Status:"));
        chkPUPILSYNCSTATUS = form.check(QStringLiteral("chkPUPILSYNCSTATUS"),
                                        QStringLiteral("Allow Updates with Student Update Program:"));
        chkPUPILSYNCSTATUS->setTickedByCode(true);
    }
    outer->addWidget(sync);
    return page;
}

}  // namespace zv::students
