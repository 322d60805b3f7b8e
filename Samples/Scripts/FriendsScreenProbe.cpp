/*
 * Opens the friends screen through a button component added to its own object, then asks the
 * screen loader on each Update whether that screen is open. Two flags carry what was seen from
 * frame to frame, so each line is logged at most once.
 */
#include "Samples/Scripts/FriendsScreenProbe.h"

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/Friends/FriendsScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Showcase
{
void FriendsScreenProbe::Start()
{
    get_gameObject()->AddComponent<ScreenOpenButton>()->Open();
}

void FriendsScreenProbe::Update()
{
    auto* screen = ScreenLoader::GetScreen(FriendsScreen::get_StaticSceneName());
    const bool open = KestrumEngine::Object::op_Implicit(screen) && ScreenLoader::IsOpen(screen);
    if (open && !seenOpen)
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("FriendsScreenProbe: screen open"));
    }
    else if (!open && seenOpen && !seenClosed)
    {
        // Needs seenOpen first, so the frames before the screen has opened are not taken for a
        // close.
        seenClosed = true;
        KestrumEngine::Debug::Log(corvane::String::New("FriendsScreenProbe: screen closed"));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::FriendsScreenProbe, SamplesAssembly, "Showcase", "FriendsScreenProbe",
                     corvane::kClassPublic, CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenClosed, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
