#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// The vehicle lists of the main scene. Nothing in this build creates vehicles, so the step only
// keeps its lists and the dirty marks of the vehicles whose shapes must be re-tagged.
class VehicleBookkeeping
{
public:
    static constexpr uint32_t kReservedVehicles = 256;

    VehicleBookkeeping();

    // At scene creation: room for 256 vehicles, dirty marks kept, wheel count 0.
    void Reserve();
    // At scene release: no vehicles, no dirty marks.
    void Clear();
    void FreeStorage();
    // Marks the vehicle once until the next step.
    void MarkVehicleDirty(uint32_t vehicleIndex);
    bool IsVehicleDirty(uint32_t vehicleIndex) const;
    // Consumes the dirty marks; the vehicles' shapes would be re-tagged here.
    void UpdateVehicles(float fixedTimestep);
    uint32_t GetVehicleCount() const { return static_cast<uint32_t>(m_Vehicles.size()); }

private:
    dynamic_array<void*> m_Vehicles;
    dynamic_array<uint32_t> m_DirtyVehicles;
    dynamic_array<uint32_t> m_DirtyBits;
};
