/*
 * Turns a setter call on a kit object into a command: the member-function pointer, the GUID and
 * the value travel together, and the object is looked up when the command runs, so one removed in
 * the meantime is skipped.
 */
#include "Runtime/GI/Enlighten/UpdateManagerCommands.h"

void EnqueueSystemGuidParameter(gikit::UpdateManager& manager, const gikit::Guid& system, SystemGuidSetter setter,
                                const gikit::Guid& value)
{
    // Captured by value because the caller's references may be dead when the command runs.
    manager.Submit([system, setter, value](gikit::UpdateManager& worker) {
        if (gikit::System* target = worker.FindSystem(system))
            (target->*setter)(value);
    });
}

void EnqueueProbeSetGuidParameter(gikit::UpdateManager& manager, const gikit::Guid& probeSet, ProbeSetGuidSetter setter,
                                  const gikit::Guid& value)
{
    manager.Submit([probeSet, setter, value](gikit::UpdateManager& worker) {
        if (gikit::ProbeSet* target = worker.FindProbeSet(probeSet))
            (target->*setter)(value);
    });
}

void EnqueueSystemAlbedoData(gikit::UpdateManager& manager, const gikit::Guid& system, SystemAlbedoSetter setter,
                             const gikit::SystemAlbedoData& data)
{
    manager.Submit([system, setter, data](gikit::UpdateManager& worker) {
        if (gikit::System* target = worker.FindSystem(system))
            (target->*setter)(data);
    });
}
