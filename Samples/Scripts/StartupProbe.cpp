/*
 * Looks up the game store and the settings store by name in the store registry, reads the system
 * version from the start-up component, and logs the three findings as a single line from Start.
 */
#include "Samples/Scripts/StartupProbe.h"

#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
const char* Registered(corvane::String* name)
{
    // The lookup result is merely tested for null; the store itself is not opened or read.
    return StoreRegistry::Find(name) != nullptr ? "registered" : "missing";
}
}

void StartupProbe::Start()
{
    // Without an instance the line ends in "system version none".
    AppBootstrap* bootstrap = AppBootstrap::get_Instance();
    const std::string line = std::string("StartupProbe: game store ") + Registered(StoreRegistry::GameStoreName()) +
                             ", settings store " + Registered(StoreRegistry::SettingsStoreName()) +
                             ", system version " +
                             (bootstrap != nullptr ? std::to_string(bootstrap->get_OsMajorVersion()) : "none");
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::StartupProbe, SamplesAssembly, "Showcase", "StartupProbe", corvane::kClassPublic,
                     CORVANE_METHOD(Start))
