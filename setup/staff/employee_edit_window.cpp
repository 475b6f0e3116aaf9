#include "setup/staff/employee_edit_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/ui/find.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/tabs.h"
#include "platform/ui/window_frame.h"
#include "setup/shared/record_fields.h"
#include "setup/staff/employee_store.h"

namespace zv::setup {

namespace {

constexpr int TwipsPerPixel = 15;

const TextColumns& textColumns() {
    static const TextColumns columns = {
        {"FIRSTNAME", "FirstName"}, {"LASTNAME", "LastName"}, {"ADDR1", "Addr1"},
        {"ADDR2", "Addr2"},         {"CITY", "txtCITY"},      {"STATE", "txtSTATE"},
        {"ZIP", "txtZIP"},          {"CERTNUM", "CertNum"},   {"LICNUM", "LicNum"},
    };
    return columns;
}
const TextColumns& maskedColumns() {
    static const TextColumns columns = {{"SOCSEC", "SocSec"}, {"PHONE", "Phone"}};
    return columns;
}
// Date columns that an empty box stores as Null; the birth date is kept instead.
const TextColumns& dateColumns() {
    static const TextColumns columns = {
        {"HIREDATE", "HireDate"}, {"CERTDATE", "CertDate"}, {"LICEXPDATE", "LicExpDate"}};
    return columns;
}

}  // namespace

EmployeeEditWindow* EmployeeEditWindow::open(AppContext& ctx, const std::optional<QString>& empnum,
                                             QWidget* parent) {
    return openOn<EmployeeEditWindow>(
        std::unique_ptr<EmployeeEditWindow>(new EmployeeEditWindow(ctx, parent)), [&](EmployeeEditWindow& w) {
            w.BuildDropDowns();
            if (!empnum) {
                ui::find<ui::CheckBox>(&w, QStringLiteral("Active"))->setChecked(true);
                ui::find<QLineEdit>(&w, QStringLiteral("Seniority"))->setText(QStringLiteral("0"));
                return true;
            }
            bool isNumber = false;
            const qint64 number = empnum->trimmed().toLongLong(&isNumber);
            const auto row = isNumber ? loadEmployee(ctx.connection(Database::Trip), number) : std::nullopt;
            if (!row) {
                return false;
            }
            w.m_empnum = number;
            w.fill(*row);
            return true;
        });
}

EmployeeEditWindow::EmployeeEditWindow(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, QStringLiteral("frmEmployee"), QStringLiteral("Employee"), parent) {
    build();
}

void EmployeeEditWindow::build() {
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Employee"), this);
    ui::styleHeading(title);
    outer->addWidget(title);
    auto* tabs = new ui::Tabs(QStringLiteral("SSTab1"), this);
    outer->addWidget(tabs, 1);

    QWidget* general = tabs->addPage(QStringLiteral("General"), QStringLiteral("General"));
    {
        ui::FormBuilder form(general);
        QLineEdit* number = ui::lockedBox(QStringLiteral("EmpNum"));
        number->setFocusPolicy(Qt::NoFocus);
        number->setFixedWidth(1200 / TwipsPerPixel);
        form.field(QStringLiteral("Employee #:"), number);
        form.text(QStringLiteral("FirstName"), QStringLiteral("First Name:"), 50);
        form.text(QStringLiteral("LastName"), QStringLiteral("Last Name:"), 50);
        form.masked(QStringLiteral("SocSec"), QStringLiteral("Social Security:"),
                    QStringLiteral("###-##-####"));
        form.text(QStringLiteral("Addr1"), QStringLiteral("Address:"), 50);
        form.field(QString(), ui::textBox(QStringLiteral("Addr2"), 50));
        QLineEdit* city = ui::textBox(QStringLiteral("txtCITY"), 15);
        QLineEdit* state = ui::textBox(QStringLiteral("txtSTATE"), 2);
        state->setFixedWidth(600 / TwipsPerPixel);
        QLineEdit* zip = ui::textBox(QStringLiteral("txtZIP"), 10);
        zip->setFixedWidth(1500 / TwipsPerPixel);
        form.row(QStringLiteral("City, State  Zip / Postal Code:"), {city, state, zip});
        form.date(QStringLiteral("BIRTHDATE"), QStringLiteral("DOB:"));
        form.masked(QStringLiteral("Phone"), QStringLiteral("Phone:"), QStringLiteral("(###) ###-####"));
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    }
    QWidget* employment = tabs->addPage(QStringLiteral("Employment"), QStringLiteral("Employment"));
    {
        ui::FormBuilder form(employment);
        form.date(QStringLiteral("HireDate"), QStringLiteral("Hire Date:"));
        QLineEdit* seniority = ui::textBox(QStringLiteral("Seniority"), 50);
        seniority->setFixedWidth(1500 / TwipsPerPixel);
        form.field(QStringLiteral("Seniority:"), seniority);
        form.combo(QStringLiteral("CmbEmpType"), QStringLiteral("Employee Type:"))
            ->setMinimumWidth(2400 / TwipsPerPixel);
        form.combo(QStringLiteral("cmbVehicle"), QStringLiteral("Vehicle:"))
            ->setMinimumWidth(2400 / TwipsPerPixel);
        form.text(QStringLiteral("CertNum"), QStringLiteral("Certification #:"), 50);
        form.date(QStringLiteral("CertDate"), QStringLiteral("Certification Date:"));
        form.text(QStringLiteral("LicNum"), QStringLiteral("License #:"), 25);
        form.date(QStringLiteral("LicExpDate"), QStringLiteral("License Exp. Date:"));
        form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    }
    auto* below = new QWidget(this);
    {
        ui::FormBuilder form(below);
        form.check(QStringLiteral("Active"), QStringLiteral("Active:"));
        addButtons(form);
    }
    outer->addWidget(below);
    selectWholeTextOnFocus({"FirstName", "LastName", "Addr1", "Addr2", "txtCITY", "txtSTATE", "txtZIP",
                            "Seniority", "CertNum", "LicNum", "Phone"});
    resize(7600 / TwipsPerPixel, 7000 / TwipsPerPixel);
}

void EmployeeEditWindow::BuildDropDowns() {
    lookups::Load_cmbVehicle(m_ctx, *this);
    lookups::Load_cmbEmpType(m_ctx, *this);
}

void EmployeeEditWindow::fill(const RecordValues& row) {
    ui::find<QLineEdit>(this, QStringLiteral("EmpNum"))->setText(QString::number(*m_empnum));
    showTexts(textColumns(), row);
    for (const auto& [column, name] : maskedColumns()) {
        ui::find<ui::MaskedEdit>(this, QLatin1String(name))
            ->setText(NoNullString(stored(row, column)).trimmed());
    }
    showStoredDate(*ui::find<ui::DateEdit>(this, QStringLiteral("BIRTHDATE")), stored(row, "BIRTHDAY"));
    for (const auto& [column, name] : dateColumns()) {
        showStoredDate(*ui::find<ui::DateEdit>(this, QLatin1String(name)), stored(row, column));
    }
    ui::find<QLineEdit>(this, QStringLiteral("Seniority"))
        ->setText(QString::number(NoNullNumber(stored(row, "SENIORITY"))));
    ui::find<ui::MultiColumnCombo>(this, QStringLiteral("CmbEmpType"))
        ->setText(NoNullString(stored(row, "EMPTYPE")).trimmed());
    ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbVehicle"))
        ->setText(NoNullString(stored(row, "VEHICLE")).trimmed());
    ui::find<ui::CheckBox>(this, QStringLiteral("Active"))->setChecked(stored(row, "ACTIVE").toBool());
}

int EmployeeEditWindow::Check_For_Error() {
    int result = 0;
    trap(m_ctx, procedure("Check_For_Error"), [&] {
        auto* type = ui::find<ui::MultiColumnCombo>(this, QStringLiteral("CmbEmpType"));
        if (lookups::GetEmpType(m_ctx, type->text()).trimmed() == QLatin1String("NOT FOUND")) {
            result = 2;
            refuse(
                type, QStringLiteral("Invalid Employee Type"),
                QStringLiteral("Oops, the Employee Type you have entered does not exist.  Please select an "
                               "existing Employee Type."));
            return;
        }
        for (const char* name : {"BIRTHDATE", "HireDate", "CertDate", "LicExpDate"}) {
            auto* box = ui::find<ui::DateEdit>(this, QLatin1String(name));
            ui::clearInvalid(box);
            if (!dateTyped(*box)) {
                result = 3;
                refuse(
                    box, QStringLiteral("Invalid Date"),
                    QStringLiteral("Oops, \"%1\" is not a date.  Please enter a date or leave the box empty.")
                        .arg(box->text().trimmed()));
                return;
            }
        }
        auto* seniority = ui::find<QLineEdit>(this, QStringLiteral("Seniority"));
        ui::clearInvalid(seniority);
        if (!numberTyped(seniority->text(), false)) {
            result = 3;
            refuse(seniority, QStringLiteral("Invalid Seniority"),
                   QStringLiteral("Oops, \"%1\" is not a number.  Please enter the seniority as a number.")
                       .arg(seniority->text().trimmed()));
        }
    });
    return result;
}

void EmployeeEditWindow::OK_Click() {
    trap(m_ctx, procedure("OK_Click"), [&] {
        if (Check_For_Error() != 0) {
            return;
        }
        EmployeeValues values;
        readTexts(textColumns(), values);
        for (const auto& [column, name] : maskedColumns()) {
            values[QLatin1String(column)] =
                NoNullString(ui::find<ui::MaskedEdit>(this, QLatin1String(name))->text());
        }
        for (const auto& [column, name] : dateColumns()) {
            values[QLatin1String(column)] = dateToStore(*ui::find<ui::DateEdit>(this, QLatin1String(name)));
        }
        // An emptied birth date keeps the stored one.
        const QVariant birth = dateToStore(*ui::find<ui::DateEdit>(this, QStringLiteral("BIRTHDATE")));
        if (!birth.isNull()) {
            values[QStringLiteral("BIRTHDAY")] = birth;
        }
        values[QStringLiteral("EMPTYPE")] = NoNullString(
            ui::find<ui::MultiColumnCombo>(this, QStringLiteral("CmbEmpType"))->text().trimmed());
        values[QStringLiteral("VEHICLE")] = NoNullString(
            ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbVehicle"))->text().trimmed());
        values[QStringLiteral("SENIORITY")] =
            numberToStore(ui::find<QLineEdit>(this, QStringLiteral("Seniority"))->text(), false);
        values[QStringLiteral("ACTIVE")] =
            ui::find<ui::CheckBox>(this, QStringLiteral("Active"))->isTicked() ? 1 : 0;
        if (!saveEmployee(m_ctx.connection(Database::Trip), values, m_empnum)) {
            closeOnGoneRow();
            return;
        }
        markSaved();
        ui::find<QLineEdit>(this, QStringLiteral("EmpNum"))->setText(QString::number(*m_empnum));
        flashSaved(QStringLiteral("Employee %1, %2 saved.")
                       .arg(ui::find<QLineEdit>(this, QStringLiteral("LastName"))->text().trimmed(),
                            ui::find<QLineEdit>(this, QStringLiteral("FirstName"))->text().trimmed()));
    });
}

}  // namespace zv::setup
