/*
 * Takes the place of per-object light selection by installing a static function, which finds the
 * living double's call list through file-level pointers.
 */
#include "Tests/Support/ForwardLightsTestDouble.h"

#include "Runtime/CoreServices/Logging/Assert.h"

namespace kestrum::test
{
namespace
{
ForwardLightsTestDouble* s_Installed = nullptr;
std::vector<ForwardLightsTestDouble::Call>* s_Calls = nullptr;
}

ForwardLightsTestDouble::ForwardLightsTestDouble()
{
    // A second double would redirect the recording of the first, so one at a time is allowed.
    KS_ASSERT(s_Installed == nullptr);
    s_Installed = this;
    s_Calls = &m_Calls;
    SetForwardLightsForObjectsFunction(&Select);
}

ForwardLightsTestDouble::~ForwardLightsTestDouble()
{
    SetForwardLightsForObjectsFunction(nullptr);
    s_Installed = nullptr;
    s_Calls = nullptr;
}

void ForwardLightsTestDouble::Select(dynamic_array<uint8_t>& lightData, const ForwardLightPair*, int32_t lightCount,
                                     const ActiveLights&, const VisibleNode&, const ForwardLightFlags& flags)
{
    // The pairs themselves are ignored; just their count is noted, with the first ambient
    // coefficient as a sample of the probe.
    s_Calls->push_back(Call{flags.flags, flags.pixelLightCount, lightCount, flags.ambientSH.sh[0]});
    AppendAmbientOnlyLightRecord(lightData, flags.ambientSH);
}
}
