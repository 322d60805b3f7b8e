/*
 * Three moments of a scene load report one shared static counter, which Awake alone raises, so the
 * log shows the order in which they ran.
 */
#include "Samples/Scripts/LoadMethodsProbe.h"

#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"

#include <string>

namespace Showcase
{
namespace
{
constexpr char kProbe[] = "LoadMethodsProbe";

std::string Woken(int32_t count)
{
    // Only 1 takes the singular: "0 probes awake", "1 probe awake".
    return std::to_string(count) + (count == 1 ? " probe awake" : " probes awake");
}
}

void LoadMethodsProbe::Awake()
{
    // Raised before logging, so a probe counts itself.
    ++s_Awake;
    probe_log::Log(kProbe, "Awake, " + Woken(s_Awake));
}

void LoadMethodsProbe::BeforeSceneLoad()
{
    probe_log::Log(kProbe, "before the scene, " + Woken(s_Awake));
}

void LoadMethodsProbe::AfterSceneLoad()
{
    probe_log::Log(kProbe, "after the scene, " + Woken(s_Awake));
}
}

CORVANE_DEFINE_CLASS(Showcase::LoadMethodsProbe, SamplesAssembly, "Showcase", "LoadMethodsProbe", corvane::kClassPublic,
                     CORVANE_METHOD(Awake), CORVANE_METHOD(BeforeSceneLoad), CORVANE_METHOD(AfterSceneLoad))
