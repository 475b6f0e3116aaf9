/*
 * Builds the form for one vehicle, fills it from the stored row, checks what was typed and writes
 * it back. Two column tables drive both directions: load uses them to fill the boxes and OK_Click
 * to collect the values, so a column added to a table also needs a box of that name in build.
 * m_isNew and m_vehicle carry the state between calls. They decide whether the number is checked,
 * whether the save adds or changes a row, and under which number it does so. The first good save
 * turns a new vehicle into a stored one in the same window.
 */
#include "setup/fleet/vehicle_edit_window.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "foundation/lookups/loaders.h"
#include "foundation/small_routines.h"
#include "platform/ui/find.h"
#include "platform/ui/form_builder.h"
#include "setup/fleet/vehicle_store.h"
#include "setup/shared/record_fields.h"

namespace zv::setup {

namespace {

// Form sizes are written in twips and divided as integers, so the remainder is dropped: 1800 / 15
// is 120 pixels, and 1000 / 15 is 66.
constexpr int TwipsPerPixel = 15;

// Each pair is a VEHICLE column and the object name of its box. Columns that need a number check
// are kept apart in numberColumns.
const TextColumns& textColumns() {
    static const TextColumns columns = {
        {"VEHDESC", "VehDesc"}, {"MAKE", "Make"}, {"FUELTYPE", "FuelType"}, {"VEHLIC", "VehLic"}};
    return columns;
}
// `whole` goes to both the check and the conversion for storing, so the two judge a box by the
// same rule. It also picks the wording of the refusal.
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

}  // namespace

VehicleEditWindow* VehicleEditWindow::open(AppContext& ctx, const std::optional<QString>& vehicle,
                                           QWidget* parent) {
    // load runs on the finished window, and its false result tells openOn that there is no row to
    // edit.
    return openOn<VehicleEditWindow>(std::unique_ptr<VehicleEditWindow>(new VehicleEditWindow(ctx, parent)),
                                     [&](VehicleEditWindow& w) { return w.load(vehicle); });
}

VehicleEditWindow::VehicleEditWindow(AppContext& ctx, QWidget* parent)
    : RecordEditor(ctx, QStringLiteral("frmVehicle"), QStringLiteral("Vehicle"), parent) {
    build();
}

// Returns false just when a stored vehicle's row is not found. In that case m_isNew and m_vehicle
// are still untouched, because the row is read before either is set.
bool VehicleEditWindow::load(const std::optional<QString>& vehicle) {
    // The type list is filled before a type is put in the combo, because showTypeDescription
    // searches the rows of that list.
    lookups::Load_cmbFleetkind(m_ctx, *this);
    if (!vehicle) {
        lockNumber(false);
        ui::find<ui::CheckBox>(this, QStringLiteral("Active"))->setChecked(true);
        for (const NumberColumn& n : numberColumns()) {
            ui::find<QLineEdit>(this, QLatin1String(n.box))->setText(QStringLiteral("0"));
        }
        ui::find<QWidget>(this, QStringLiteral("Vehicle"))->setFocus();
        return true;
    }
    const auto row = loadVehicle(m_ctx.connection(Database::Trip), *vehicle);
    if (!row) {
        return false;
    }
    m_isNew = false;
    // The number is taken from the row, not from the argument, and becomes the key for each later
    // save of this window.
    m_vehicle = stored(*row, "VEHICLE").toString().trimmed();
    ui::find<QLineEdit>(this, QStringLiteral("Vehicle"))->setText(m_vehicle);
    lockNumber(true);
    const QString type = NoNullString(stored(*row, "FLEETKIND")).trimmed();
    ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbFLEETKIND"))->setText(type);
    // The description comes from the lookup and not from the list. For a code that has no type the
    // lookup gives NOT FOUND, and the box then shows that text.
    ui::find<QLineEdit>(this, QStringLiteral("FleetkindDesc"))
        ->setText(lookups::GetFleetkind(m_ctx, type).trimmed());
    showTexts(textColumns(), *row);
    for (const NumberColumn& n : numberColumns()) {
        ui::find<QLineEdit>(this, QLatin1String(n.box))
            ->setText(QString::number(NoNullNumber(stored(*row, n.column))));
    }
    ui::find<ui::CheckBox>(this, QStringLiteral("Active"))->setChecked(stored(*row, "ACTIVE").toBool());
    ui::find<QWidget>(this, QStringLiteral("cmbFLEETKIND"))->setFocus();
    return true;
}

// The object names given here are how load, Check_For_Error and OK_Click find the boxes again.
// Change a name in one place only and those lookups no longer reach the box.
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
    // rowCount() is the index just past the last field row. Giving that empty row the stretch
    // keeps the fields together at the top when the window grows.
    form.layout()->setRowStretch(form.layout()->rowCount(), 1);
    addButtons(form);
    // The description follows the type in two ways: typed text is searched for in the list, while
    // a picked row supplies its own second column directly.
    connect(type, &QComboBox::editTextChanged, this, [this] { showTypeDescription(); });
    connect(type, &ui::MultiColumnCombo::rowPicked, this,
            [this, type, typeDesc](int row) { typeDesc->setText(type->cell(row, 1).trimmed()); });
    selectWholeTextOnFocus({"VehDesc", "VehLic", "ManYear", "Make", "FuelType", "Miles"});
    resize(7400 / TwipsPerPixel, 6200 / TwipsPerPixel);
}

// Read-only stops typing, and the focus policy keeps Tab and the mouse from landing in the box.
// load calls this both ways, and OK_Click locks the box after the first save.
void VehicleEditWindow::lockNumber(bool locked) {
    auto* box = ui::find<QLineEdit>(this, QStringLiteral("Vehicle"));
    box->setReadOnly(locked);
    box->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    // Locked, it wears the button face, as boxes the user cannot type in do.
    QPalette p = box->palette();
    // Colours come from the style's standard palette and not from the box itself, so unlocking
    // brings back the normal field colours whatever was set before.
    const QPalette standard = box->style()->standardPalette();
    p.setColor(QPalette::Base, standard.color(locked ? QPalette::Button : QPalette::Base));
    p.setColor(QPalette::Text, standard.color(locked ? QPalette::ButtonText : QPalette::Text));
    box->setPalette(p);
}

// Both sides are trimmed and put in upper case before they are compared, so " van" finds a listed
// "VAN". The first matching row wins.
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

// Stops at the first failure, so the user sees one message at a time and the result names that one
// problem.
int VehicleEditWindow::Check_For_Error() {
    int result = 0;
    trap(m_ctx, procedure("Check_For_Error"), [&] {
        auto* number = ui::find<QLineEdit>(this, QStringLiteral("Vehicle"));
        ui::clearInvalid(number);
        // A stored vehicle skips these checks. Its number cannot be typed, and the lookup would
        // find its own row and refuse each save as a duplicate.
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
                // The two texts are filled in by one arg call, so a "%2" typed by the user is
                // shown as typed and not replaced. For the year, 12.5 is reported as not being a
                // whole number.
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

// Runs check, collect, save, then the switch to stored state. A failed check returns before
// anything is collected or written.
void VehicleEditWindow::OK_Click() {
    trap(m_ctx, procedure("OK_Click"), [&] {
        if (Check_For_Error() != 0) {
            return;
        }
        // The map holds no VEHICLE entry. The number travels separately, because saveVehicle adds
        // that column itself for a new row.
        VehicleValues values;
        readTexts(textColumns(), values);
        for (const NumberColumn& n : numberColumns()) {
            values[QLatin1String(n.column)] =
                numberToStore(ui::find<QLineEdit>(this, QLatin1String(n.box))->text(), n.whole);
        }
        values[QStringLiteral("FLEETKIND")] = NoNullString(
            ui::find<ui::MultiColumnCombo>(this, QStringLiteral("cmbFLEETKIND"))->text().trimmed());
        // Stored as 1 or 0, which load reads back with toBool.
        values[QStringLiteral("ACTIVE")] =
            ui::find<ui::CheckBox>(this, QStringLiteral("Active"))->isTicked() ? 1 : 0;
        const QString number =
            m_isNew ? ui::find<QLineEdit>(this, QStringLiteral("Vehicle"))->text().trimmed() : m_vehicle;
        // The store looks for the row again within its transaction, as the earlier check may be
        // out of date by now. Duplicate and Gone both mean nothing was written, and they return
        // before the window is marked as saved.
        switch (saveVehicle(m_ctx.connection(Database::Trip), number, values, m_isNew)) {
            case VehicleSave::Duplicate:
                Check_For_Error();  // taken on another desktop meanwhile: say so
                return;
            case VehicleSave::Gone:
                closeOnGoneRow();
                return;
            case VehicleSave::Saved:
                break;
        }
        markSaved();
        // Without this switch the next OK would try to add the same number again and be refused as
        // a duplicate.
        if (m_isNew) {
            // From now on this window changes the row it added, under the number it was added with.
            m_isNew = false;
            m_vehicle = number;
            // Shows the number as it was stored: " 12 " typed becomes "12", the same text now held
            // in m_vehicle.
            ui::find<QLineEdit>(this, QStringLiteral("Vehicle"))->setText(number);
            lockNumber(true);
        }
        flashSaved(QStringLiteral("Vehicle %1, %2 saved.")
                       .arg(number, ui::find<QLineEdit>(this, QStringLiteral("VehDesc"))->text().trimmed()));
    });
}

}  // namespace zv::setup
