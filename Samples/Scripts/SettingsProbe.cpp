#include "Samples/Scripts/SettingsProbe.h"

#include "Game/Presentation/GameAudio.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/SaveData/StoreRegistry.h"
#include "Game/Screens/ScreenLoader.h"
#include "Game/Screens/Settings/SettingsScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
namespace
{
const char* Flag(bool value)
{
    return value ? "1" : "0";
}

bool IndicatorShown(KestrumEngine::Component* indicator)
{
    return KestrumEngine::Object::op_Implicit(indicator) && indicator->get_gameObject()->get_activeInHierarchy();
}
}

void SettingsProbe::OpenSettings()
{
    SettingsScreen::OpenDefault();
}

void SettingsProbe::Update()
{
    auto* screen = dynamic_cast<SettingsScreen*>(ScreenLoader::GetScreen(SettingsScreen::get_StaticSceneName()));
    const bool open = KestrumEngine::Object::op_Implicit(screen) && ScreenLoader::IsOpen(screen);
    KeyValueStore* settings = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    const int32_t stored =
        settings != nullptr ? settings->GetPrimitive(corvane::String::New(GameAudio::kMusicOffKey), -1) : -1;
    std::string line = std::string("SettingsProbe: open ") + Flag(open) + ", music muted " +
                       Flag(GameAudio::IsMuted(true)) + ", stored " + std::to_string(stored) + ", music indicator " +
                       Flag(open && IndicatorShown(screen->musicMutedIndicator)) + ", sound indicator " +
                       Flag(open && IndicatorShown(screen->soundMutedIndicator));
    corvane::String* text = corvane::String::New(line.c_str());
    if (lastLine != nullptr && lastLine->Equals(text))
        return;
    lastLine = text;
    KestrumEngine::Debug::Log(text);
}
}

CORVANE_DEFINE_CLASS(Showcase::SettingsProbe, SamplesAssembly, "Showcase", "SettingsProbe", corvane::kClassPublic,
                     CORVANE_FIELD(lastLine, corvane::kFieldPrivate), CORVANE_METHOD(OpenSettings),
                     CORVANE_METHOD(Update))
