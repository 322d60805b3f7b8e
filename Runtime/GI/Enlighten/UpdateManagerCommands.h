#pragma once

#include "Platform/Enlighten/KitUpdateManager.h"

// Engine code changes kit objects only through commands, which run on the kit's update thread in
// the order they were submitted (at once while the kit has no thread). A command for a GUID the
// kit does not know does nothing.

using SystemGuidSetter = void (gikit::System::*)(const gikit::Guid&);
using ProbeSetGuidSetter = void (gikit::ProbeSet::*)(const gikit::Guid&);
using SystemAlbedoSetter = void (gikit::System::*)(const gikit::SystemAlbedoData&);

void EnqueueSystemGuidParameter(gikit::UpdateManager& manager, const gikit::Guid& system, SystemGuidSetter setter,
                                const gikit::Guid& value);
void EnqueueProbeSetGuidParameter(gikit::UpdateManager& manager, const gikit::Guid& probeSet, ProbeSetGuidSetter setter,
                                  const gikit::Guid& value);
void EnqueueSystemAlbedoData(gikit::UpdateManager& manager, const gikit::Guid& system, SystemAlbedoSetter setter,
                             const gikit::SystemAlbedoData& data);
