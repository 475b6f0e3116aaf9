#include "setup/fleet/vehicle_edit_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/ui/find.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"
#include "setup/fleet/vehicle_store.h"
#include "setup/shared/record_fields.h"

namespace zv::setup {

namespace {

constexpr int TwipsPerPixel = 15;

// Text columns and their boxes: one blank when left blank, otherwise as typed.
const std::vector<std::pair<const char*, const char*>>& textColumns() {
    static const std::vector<std::pair<const char*, const char*>> columns = {
        {"VEHDESC", "VehDesc"}, {"MAKE", "Make"}, {"FUELTYPE", "FuelType"}, {"VEHLIC", "VehLic"}};
    return columns;
}
struct NumberColumn {
    const char* column;
    const char* box;
    bool whole;
};
const std::vector<NumberColumn>& numberColumns() {
    static const std::vector<NumberColumn> columns = {{"MANYEAR", "ManYear", true},
                                                      {"MILES", "Miles", false}};
    return columns;
}

QVariant stored(const VehicleValues& row, const char* column) {
    const auto it = row.find(QLatin1String(column));
    return it == row.end() ? QVariant() : it->second;
}

}  // namespace

VehicleEditWindow* VehicleEditWindow::open(AppContext& ctx, const std::optional<QString>& vehicle,
                                           QWidget* parent) {
    auto window = std::unique_ptr<VehicleEditWindow>(new VehicleEditWindow(ctx, parent));
    bool found = true;
    trap(ctx, window->procedure("Form_Load"), [&] {
        VehicleEditWindow& w = *window;
        lookups::Load_cmbFleetkind(ctx, w);
        if (!vehicle) {
            w.lockNumber(false);
            ui::find<ui::CheckBox>(&w, QStringLiteral("Active"))->setChecked(true);
            for (const NumberColumn& n : numberColumns()) {
                ui::find<QLineEdit>(&w, QLatin1String(n.box))->setText(QStringLiteral("0"));
            }
            ui::find<QWidget>(&w, QStringLiteral("Vehicle"))->setFocus();
            return;
        }
        const auto row = loadVehicle(ctx.connection(Database::Trip), *vehicle);
        if (!row) {
            found = false;
            return;
        }
        w.m_isNew = false;
        w.m_vehicle = stored(*row, "VEHICLE").toString().trimmed();
        ui::find<QLineEdit>(&w, QStringLiteral("Vehicle"))->setText(w.m_vehicle);
        w.lockNumber(true);
        const QString type = NoNullString(stored(*row, "FLEETKIND")).trimmed();
        ui::find<ui::MultiColumnCombo>(&w, QStringLiteral("cmbFLEETKIND"))->setText(type);
        ui::find<QLineEdit>(&w, QStringLiteral("FleetkindDesc"))
            ->setText(lookups::GetFleetkind(ctx, type).trimmed());
        for (const auto& [column, name] : textColumns()) {
            ui::find<QLineEdit>(&w, QLatin1String(name))
                ->setText(NoNullString(stored(*row, column)).trimmed());
        }
        for (const NumberColumn& n : numberColumns()) {
            ui::find<QLineEdit>(&w, QLatin1String(n.box))
                ->setText(QString::number(NoNullNumber(stored(*row, n.column))));
        }
        ui::find<ui::CheckBox>(&w, QStringLiteral("Active"))->setChecked(stored(*row, "ACTIVE").toBool());
        ui::find<QWidget>(&w, QStringLiteral("cmbFLEETKIND"))->setFocus();
    });
    if (!found) {
        sys::showMessage(
            QStringLiteral("Oops, this Vehicle is no longer in the database; another user may have "
                           "deleted it."),
            QStringLiteral("Vehicle Not Found"), sys::Buttons::Ok, sys::Icon::Warning);
        return nullptr;
    }
    return window.release();
}

VehicleEditWindow::VehicleEditWindow(AppContext& ctx, QWidget* parent) : RecordEditor(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmVehicle"));
    setWindowTitle(QStringLiteral("Vehicle"));
    build();
}

QString VehicleEditWindow::procedure(const char* name) const {
    return QStringLiteral("%1 of Module: frmVehicle.").arg(QLatin1String(name));
}

void VehicleEditWindow::build() {
    ui::FormBuilder form(this);
    form.title(QStringLiteral("TitleBar"), QStringLiteral("Vehicle"));
    QLineEdit* number = ui::textBox(QStringLiteral("Vehicle"), 20);
    number->setFixedWidth(1800 / TwipsPerPixel);
    form.field(QStringLiteral("Vehicle #:"), number);
    form.text(QStringLiteral("VehDesc"), QStringLiteral("Description:"), 30);
    auto* type = new ui::MultiColumnCombo(QStringLiteral("cmbFLEETKIND"));
    type->setMinimumWidth(1500 / TwipsPerPixel);
    QLineEdit* typeDesc = ui::lockedBox(QStringLiteral("FleetkindDesc"));
    typeDesc->setFocusPolicy(Qt::NoFocus);
    form.row(QStringLiteral("Vehicle Type:"), {type, typeDesc});
    QLineEdit* licence = ui::textBox(QStringLiteral("VehLic"), 8);
    licence->setFixedWidth(1500 / TwipsPerPixel);
    form.field(QStringLiteral("License:"), licence);
    QLineEdit* year = ui::textBox(QStringLiteral("ManYear"), 50);
    year->setFixedWidth(1000 / TwipsPerPixel);
    form.field(QStringLiteral("Year of Manufacture:"), year);
    form.text(QStringLiteral("Make"), QStringLiteral("Vehicle Make:"), 30);
    QLineEdit* fuel = ui::textBox(QStringLiteral("FuelType"), 1);
    fuel->setFixedWidth(500 / TwipsPerPixel);
    form.field(QStringLiteral("Fuel Type:"), fuel);
    QLineEdit* miles = ui::textBox(QStringLiteral("Miles"), 50);
    miles->setFixedWidth(1500 / TwipsPerPixel);
    form.field(QStringLiteral("Total Miles:"), miles);
    form.check(QStringLiteral("Active"), QStringLiteral("Active:"));
    form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    ui::ButtonRow* buttons = form.buttons();
    QPushButton* ok = buttons->add(QStringLiteral("OK"), QStringLiteral("OK"));
    m_status = new ui::StatusLine(QStringLiteral("Status"), buttons);
    static_cast<QHBoxLayout*>(buttons->layout())->addWidget(m_status, 1);
    QPushButton* exit = buttons->add(QStringLiteral("Exit_Run"), QStringLiteral("Exit"));
    ui::setDefaultButton(ok);
    exit->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &VehicleEditWindow::OK_Click);
    connect(exit, &QPushButton::clicked, this, &VehicleEditWindow::Exit_Run_Click);
    connect(type, &QComboBox::editTextChanged, this, [this] { showTypeDescription(); });
    connect(type, &ui::MultiColumnCombo::rowPicked, this,
            [this, type, typeDesc](int row) { typeDesc->setText(type->cell(row, 1).trimmed()); });
    resize(7400 / TwipsPerPixel, 6200 / TwipsPerPixel);
}

void VehicleEditWindow::lockNumber(bool locked) {
    auto* box = ui::find<QLineEdit>(this, QStringLiteral("Vehicle"));
    box->setReadOnly(locked);
    box->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    // Locked, it wears the button face, as boxes the user cannot type in do.
    QPalette p = box->palette();
    const QPalette standard = box->style()->standardPalette();
    p.setColor(QPalette::Base, standard.color(locked ? QPalette::Button : QPalette::Base));
    p.setColor(QPalette::Text, standard.color(locked ? QPalette::ButtonText : QPalette::Text));
    box->setPalette(p);
}

void VehicleEditWindow::showTypeDescription() {
    auto* type = ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbFLEETKIND"));
    auto* desc = ui::find<QLineEdit>(this, QStringLiteral("FleetkindDesc"));
    const QString typed = type->text().trimmed().toUpper();
    if (typed.isEmpty()) {
        desc->clear();
        return;
    }
    for (int r = 0; r < type->rowCount(); ++r) {
        if (type->cell(r, 0).trimmed().toUpper() == typed) {
            desc->setText(type->cell(r, 1).trimmed());
            return;
        }
    }
    // A text that matches no listed type leaves the last description shown.
}

void VehicleEditWindow::refuse(QWidget* control, const QString& title, const QString& text) {
    ui::markInvalid(control);
    ui::focusControl(control);
    sys::showMessage(text, title, sys::Buttons::Ok, sys::Icon::Information);
}

int VehicleEditWindow::Check_For_Error() {
    int result = 0;
    trap(m_ctx, procedure("Check_For_Error"), [&] {
        auto* number = ui::find<QLineEdit>(this, QStringLiteral("Vehicle"));
        ui::clearInvalid(number);
        if (m_isNew) {
            if (number->text().trimmed().isEmpty()) {
                result = 1;
                refuse(number, QStringLiteral("Blank Vehicle"),
                       QStringLiteral("Oops, you have not entered a Vehicle #.  Please do so."));
                return;
            }
            if (lookups::GetVehicle(m_ctx, number->text()) != QLatin1String("NOT FOUND")) {
                result = 1;
                refuse(number, QStringLiteral("Duplicate Vehicle"),
                       QStringLiteral(
                           "Oops, you have entered an Vehicle that is already exists. Please change the "
                           "vehicle ID."));
                return;
            }
        }
        auto* type = ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbFLEETKIND"));
        if (lookups::GetFleetkind(m_ctx, type->text().trimmed()).trimmed() == QLatin1String("NOT FOUND")) {
            result = 2;
            refuse(type, QStringLiteral("Invalid Vehicle Type"),
                   QStringLiteral(
                       "Oops, you have entered an Vehicle Type that is does not exist. Please select an "
                       "existing vehicle type"));
            return;
        }
        for (const NumberColumn& n : numberColumns()) {
            auto* box = ui::find<QLineEdit>(this, QLatin1String(n.box));
            ui::clearInvalid(box);
            if (!numberTyped(box->text(), n.whole)) {
                result = 3;
                refuse(box, QStringLiteral("Invalid Number"),
                       QStringLiteral("Oops, \"%1\" is not %2.  Please change it.")
                           .arg(box->text().trimmed(),
                                n.whole ? QStringLiteral("a whole number") : QStringLiteral("a number")));
                return;
            }
        }
    });
    return result;
}

void VehicleEditWindow::OK_Click() {
    trap(m_ctx, procedure("OK_Click"), [&] {
        if (Check_For_Error() != 0) {
            return;
        }
        VehicleValues values;
        for (const auto& [column, name] : textColumns()) {
            values[QLatin1String(column)] =
                NoNullString(ui::find<QLineEdit>(this, QLatin1String(name))->text());
        }
        for (const NumberColumn& n : numberColumns()) {
            values[QLatin1String(n.column)] =
                numberToStore(ui::find<QLineEdit>(this, QLatin1String(n.box))->text(), n.whole);
        }
        values[QStringLiteral("FLEETKIND")] = NoNullString(
            ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbFLEETKIND"))->text().trimmed());
        values[QStringLiteral("ACTIVE")] =
            ui::find<ui::CheckBox>(this, QStringLiteral("Active"))->isTicked() ? 1 : 0;
        const QString number =
            m_isNew ? ui::find<QLineEdit>(this, QStringLiteral("Vehicle"))->text().trimmed() : m_vehicle;
        switch (saveVehicle(m_ctx.connection(Database::Trip), number, values, m_isNew)) {
            case VehicleSave::Duplicate:
                Check_For_Error();  // taken on another desktop meanwhile: say so
                return;
            case VehicleSave::Gone:
                sys::showMessage(
                    QStringLiteral("Oops, this Vehicle is no longer in the database; another user may "
                                   "have deleted it.  Nothing was saved."),
                    QStringLiteral("Vehicle Not Found"), sys::Buttons::Ok, sys::Icon::Warning);
                markSaved();  // the search list is stale
                accept();
                return;
            case VehicleSave::Saved:
                break;
        }
        markSaved();
        if (m_isNew) {
            // From now on this window changes the row it added, under the number it was added with.
            m_isNew = false;
            m_vehicle = number;
            ui::find<QLineEdit>(this, QStringLiteral("Vehicle"))->setText(number);
            lockNumber(true);
        }
        m_status->flash(
            QStringLiteral("Vehicle %1, %2 saved.")
                .arg(number, ui::find<QLineEdit>(this, QStringLiteral("VehDesc"))->text().trimmed()),
            5);
    });
}

void VehicleEditWindow::Exit_Run_Click() {
    trap(m_ctx, procedure("Exit_Run_Click"), [&] { accept(); });
}

}  // namespace zv::setup
