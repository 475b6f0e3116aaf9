// The General tab: the student's own fields, its address with the map pick, and the photo.

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

QWidget* StudentWindow::buildGeneralTab() {
    QWidget* page = StuTab->addPage(QStringLiteral("General"), QStringLiteral("General"));
    auto* columns = new QHBoxLayout(page);
    auto* left = new QWidget(page);
    auto* right = new QWidget(page);
    new QVBoxLayout(left);
    new QVBoxLayout(right);
    columns->addWidget(left, 3);
    columns->addWidget(right, 2);

    ui::FormBuilder form(left);
    txtSTUID = form.text(QStringLiteral("txtSTUID"), QStringLiteral("Student ID:"), 20);
    txtFIRSTNAME = ui::textBox(QStringLiteral("txtFIRSTNAME"), 20);
    txtFIRSTNAME->setPlaceholderText(QStringLiteral("First"));
    txtMIDDLENAME = ui::textBox(QStringLiteral("txtMIDDLENAME"), 20);
    txtMIDDLENAME->setPlaceholderText(QStringLiteral("Middle"));
    txtLASTNAME = ui::textBox(QStringLiteral("txtLASTNAME"), 40);
    txtLASTNAME->setPlaceholderText(QStringLiteral("Last"));
    txtLASTNAME->setMinimumWidth(ui::twipsToPixels(1500, txtLASTNAME));
    form.row(QStringLiteral("Name:"), {txtFIRSTNAME, txtMIDDLENAME, txtLASTNAME});
    BIRTHDATE = new ui::DateEdit(QStringLiteral("BIRTHDATE"));
    BIRTHDATE->setMinimumWidth(BIRTHDATE->sizeHint().width());
    cmbGRADE = new ui::MultiColumnCombo(QStringLiteral("cmbGRADE"), ui::MultiColumnCombo::Kind::List);
    auto* gradeLabel = new QLabel(QStringLiteral("G&rade:"));
    gradeLabel->setBuddy(cmbGRADE);
    form.row(QStringLiteral("DOB:"), {BIRTHDATE, gradeLabel, cmbGRADE});
    Phone = form.masked(QStringLiteral("Phone"), QStringLiteral("Phone:"), QStringLiteral("(###) ###-####"));
    m_address = new AddressBlock(m_ctx, {.typingDropsPick = true, .pasteTicksLocated = true}, this);
    m_address->useMapLink(m_link.get());
    m_address->addAddressRows(form);
    cmbSCHOOL = new ui::MultiColumnCombo(QStringLiteral("cmbSCHOOL"));
    txtSchoolname = ui::lockedBox(QStringLiteral("txtSchoolname"));
    txtSchoolname->setMinimumWidth(ui::twipsToPixels(2400, txtSchoolname));
    form.row(QStringLiteral("School:"), {cmbSCHOOL, txtSchoolname});
    cmbELIGIBILITY = form.combo(QStringLiteral("cmbELIGIBILITY"), QStringLiteral("Eligibility:"));
    txtEthnicity = form.text(QStringLiteral("txtEthnicity"), QStringLiteral("Ethnicity:"), 50);
    optMale = new QRadioButton(QStringLiteral("Male"));
    optMale->setObjectName(QStringLiteral("optMale"));
    optFemale = new QRadioButton(QStringLiteral("Female"));
    optFemale->setObjectName(QStringLiteral("optFemale"));
    form.row(QStringLiteral("Gender:"), {optMale, optFemale});
    txtEMAIL = form.text(QStringLiteral("txtEMAIL"), QStringLiteral("EMail:"), 100);
    txtPARENT = form.text(QStringLiteral("txtPARENT"), QStringLiteral("Parent/Guard:"), 75);
    m_address->addMapButtons(form);
    // Keys of their own beside the window's buttons.
    m_address->findButton()->setText(QStringLiteral("Get Address From &Map"));
    m_address->pasteButton()->setText(QStringLiteral("Paste Map Address &to Screen"));
    form.layout()->setRowStretch(form.layout()->rowCount(), 1);

    auto* rightLayout = static_cast<QVBoxLayout*>(right->layout());
    auto* emergency = new QGroupBox(QStringLiteral("Emergency"), right);
    emergency->setObjectName(QStringLiteral("Emergency"));
    new QVBoxLayout(emergency);
    {
        ui::FormBuilder e(emergency);
        txtEmergContact = e.text(QStringLiteral("txtEmergContact"), QStringLiteral("Contact:"), 75);
        EMERGPHONE = e.masked(QStringLiteral("EMERGPHONE"), QStringLiteral("Phone:"),
                              QStringLiteral("(###) ###-####"));
    }
    rightLayout->addWidget(emergency);
    auto* flags = new QWidget(right);
    new QVBoxLayout(flags);
    {
        ui::FormBuilder f(flags);
        chkSPECIAL_NEEDS = f.check(QStringLiteral("chkSPECIAL_NEEDS"), QStringLiteral("Special Needs:"));
        chkHOME_STOP = f.check(QStringLiteral("chkHOME_STOP"), QStringLiteral(" Transport Curb-to-Curb:"));
        chkLEAVE_UNATTENDED =
            f.check(QStringLiteral("chkLEAVE_UNATTENDED"), QStringLiteral("OK to Leave Unattended:"));
        txtDISTSCHOOL = ui::lockedBox(QStringLiteral("txtDISTSCHOOL"));
        // Room for a distance of hundreds of miles with its decimals.
        txtDISTSCHOOL->setMaximumWidth(
            txtDISTSCHOOL->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 16);
        cmdUpdate = new QPushButton(QStringLiteral("&Update"));
        cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
        cmdUpdate->setAutoDefault(false);
        f.row(QStringLiteral("Dist to School:"), {txtDISTSCHOOL, cmdUpdate});
        m_address->addLocatedRow(f);
    }
    rightLayout->addWidget(flags);
    OLE1 = new QLabel(right);
    OLE1->setObjectName(QStringLiteral("OLE1"));
    OLE1->setFrameShape(QFrame::StyledPanel);
    OLE1->setAlignment(Qt::AlignCenter);
    OLE1->setMinimumSize(120, 120);
    OLE1->setScaledContents(false);
    OLE1->installEventFilter(this);
    rightLayout->addWidget(OLE1, 1);
    auto* photoButtons = new ui::ButtonRow(right);
    cmdAddPhoto = photoButtons->add(QStringLiteral("cmdAddPhoto"), QStringLiteral("Paste P&hoto"));
    photoButtons->addStretch();
    rightLayout->addWidget(photoButtons);

    cmdAddPhoto->setAutoDefault(false);
    connect(cmdAddPhoto, &QPushButton::clicked, this, &StudentWindow::cmdAddPhoto_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &StudentWindow::cmdUpdate_Click);
    connect(chkSPECIAL_NEEDS, &ui::CheckBox::clickedOrSet, this, &StudentWindow::chkSPECIAL_NEEDS_Click);
    // An address typed but not saved yet is not the one on the map.
    connect(m_address, &AddressBlock::addressTyped, this, [this] {
        if (!m_loading) {
            cmdGeocode->setEnabled(false);
            cmdEligibility->setEnabled(false);
        }
    });
    connect(cmbSCHOOL, &QComboBox::currentTextChanged, this, [this] { describeSchool(); });
    return page;
}

void StudentWindow::cmdAddPhoto_Click() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    const QImage image =
        data != nullptr && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        sys::showMessage(
            QStringLiteral("Unable to paste image, please make sure copied image is valid and try again."),
            QStringLiteral("Unable to Paste"), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    // The photo lives only in the window.
    OLE1->setPixmap(
        QPixmap::fromImage(image).scaled(OLE1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool StudentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OLE1 && event->type() == QEvent::MouseButtonDblClick) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
        const QPixmap shown = OLE1->pixmap();
        sys::showMessage(QString::number(shown.width()), QString());
        sys::showMessage(
            data != nullptr && data->hasImage() ? QStringLiteral("True") : QStringLiteral("False"),
            QString());
        sys::showMessage(QString::number(shown.height()), QString());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zv::students
