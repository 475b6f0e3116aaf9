#pragma once
// "Vehicle" (frmVehicle): one vehicle, new or stored. Stays open after a save and goes on editing
// the same row; the number is typed once, for a new vehicle, and locked after its first save.

#include "setup/shared/record_search.h"

namespace zv::setup {

class VehicleEditWindow final : public RecordEditor {
    Q_OBJECT
public:
    // Opens the editor on a stored vehicle, or for a new one; null after telling the user when the
    // vehicle is gone.
    static VehicleEditWindow* open(AppContext& ctx, const std::optional<QString>& vehicle, QWidget* parent);

    bool isNew() const { return m_isNew; }
    // 0 passed; 1 number blank or already used; 2 vehicle type not found; 3 a number that is none.
    int Check_For_Error();
    void OK_Click() override;

private:
    VehicleEditWindow(AppContext& ctx, QWidget* parent);
    void build();
    bool load(const std::optional<QString>& vehicle);
    void lockNumber(bool locked);
    void showTypeDescription();

    bool m_isNew = true;
    QString m_vehicle;  // the stored number
};

}  // namespace zv::setup
