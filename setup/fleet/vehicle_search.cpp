// The vehicle program's search window: its descriptor.
#include "setup/fleet/vehicle_search.h"

#include "setup/fleet/vehicle_edit_window.h"
#include "setup/fleet/vehicle_store.h"

namespace zv::setup {

// Describes the vehicle search as data: the texts, the columns and the two functions that act on a
// row. The lambda fills the descriptor on the first call, and later calls return a reference to
// that same object.
const RecordSearch& vehicleSearch() {
    static const RecordSearch search = [] {
        RecordSearch s;
        s.program = "Vehicle";
        s.window = "frmSelVeh";
        s.caption = "Vehicle Search";
        s.title = "Vehicles";
        s.criteriaLabel = "Vehicle Description:";
        s.criteriaBox = "txtVehDesc";
        s.list = "lstVEH";
        s.fillProcedure = "Load_lstVeh";
        s.doubleClickProcedure = "lstVeh_DblClick";
        s.table = "VEHICLE";
        s.keyColumn = "VEHICLE";
        s.searchColumn = "VEHDESC";
        s.order = {"VEHICLE", "VEHDESC"};
        s.columns = {
            {"Veh#", "VEHICLE", 1200}, {"Description", "VEHDESC", 4000}, {"Vehicle Type", "FLEETKIND", 2000}};
        s.countCaption = "Number of Vehicles Selected:";
        s.editWithoutSelection = {"Please select a Vehicle from the list to edit.", "Select a Vehicle"};
        s.deleteWithoutSelection = {"Please select a Vehicle from the list to delete.", "Select a Vehicle"};
        s.deletedText = "Vehicle has been deleted";
        // The store's delete does its own route check, so a refusal and its message come back in
        // the DeleteResult.
        s.remove = deleteVehicle;
        // An empty key reaches VehicleEditWindow::load as a new vehicle, and a filled one as the
        // number to look up.
        s.editor = [](AppContext& ctx, const std::optional<QString>& key, QWidget* parent) -> RecordEditor* {
            return VehicleEditWindow::open(ctx, key, parent);
        };
        return s;
    }();
    return search;
}

}  // namespace zv::setup
