/*
 * Opens the settings screen on request and turns the state of the audio settings and the related
 * screens into two log lines. Update looks every screen up afresh each frame, so it keeps no
 * pointer to one that may have closed. Each line has its own last-text field, so a change in one
 * does not repeat the other.
 */
#include "Samples/Scripts/SettingsProbe.h"

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/SceneFlow/HelpScreen.h"
#include "Game/Views/Screens/Settings/SettingsScreen.h"
#include "Game/Views/Screens/Settings/SupportScreen.h"
#include "Game/Views/Screens/Social/SocialProfileScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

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
    // A missing indicator counts as not shown, and so does one whose own switch is on under an
    // inactive parent.
    return KestrumEngine::Object::op_Implicit(indicator) && indicator->get_gameObject()->get_activeInHierarchy();
}
}

void SettingsProbe::OpenSettings()
{
    SettingsScreen::OpenDefault();
}

void SettingsProbe::Update()
{
    // The cast gives null both when no screen is found and when it is of another type; the
    // validity test below covers both.
    auto* screen = dynamic_cast<SettingsScreen*>(ScreenLoader::GetScreen(SettingsScreen::get_StaticSceneName()));
    const bool open = KestrumEngine::Object::op_Implicit(screen) && ScreenLoader::IsOpen(screen);
    KeyValueStore* settings = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    // -1 stands for two cases, no settings store and no value under the key, so the log tells
    // neither from the other.
    const int32_t stored =
        settings != nullptr ? settings->GetPrimitive(corvane::String::New(GameAudio::kMusicOffKey), -1) : -1;
    // Puts the live mute state beside the stored value, so a line such as "music muted 1, stored
    // 0" shows them disagreeing. Testing `open` first also guards the reads through `screen`,
    // which may be null while the settings are closed.
    std::string line = std::string("open ") + Flag(open) + ", music muted " + Flag(GameAudio::IsMuted(true)) +
                       ", stored " + std::to_string(stored) + ", music indicator " +
                       Flag(open && IndicatorShown(screen->musicMutedIndicator)) + ", sound indicator " +
                       Flag(open && IndicatorShown(screen->soundMutedIndicator));
    probe_log::LogChange("SettingsProbe", line, lastLine);

    auto* help = ScreenLoader::GetScreen(HelpScreen::get_StaticSceneName());
    auto* profile =
        dynamic_cast<SocialProfileScreen*>(ScreenLoader::GetScreen(SocialProfileScreen::get_StaticSceneName()));
    const bool profileOpen = KestrumEngine::Object::op_Implicit(profile) && ScreenLoader::IsOpen(profile);
    // profileOpen comes first because it proves `profile` valid before its greeting is read.
    const bool greeting = profileOpen && KestrumEngine::Object::op_Implicit(profile->greeting) &&
                          profile->greeting->get_gameObject()->get_activeInHierarchy();
    // Help and support need no cast, since nothing but their open state is read.
    auto* support = ScreenLoader::GetScreen(SupportScreen::get_StaticSceneName());
    probe_log::LogChange("SettingsScreens",
                         std::string("help ") +
                             Flag(KestrumEngine::Object::op_Implicit(help) && ScreenLoader::IsOpen(help)) +
                             ", profile " + Flag(profileOpen) + ", greeting " + Flag(greeting) + ", support " +
                             Flag(KestrumEngine::Object::op_Implicit(support) && ScreenLoader::IsOpen(support)),
                         lastScreensLine);
}

}

CORVANE_DEFINE_CLASS(Showcase::SettingsProbe, SamplesAssembly, "Showcase", "SettingsProbe", corvane::kClassPublic,
                     CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastScreensLine, corvane::kFieldPrivate), CORVANE_METHOD(OpenSettings),
                     CORVANE_METHOD(Update))
