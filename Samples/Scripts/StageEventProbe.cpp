/*
 * Opens the screen of the event found for the configured stage and logs its opening and its
 * result. Start passes a callback along with the entry, Update polls for the screen, and OnClosed
 * receives the outcome.
 */
#include "Samples/Scripts/StageEventProbe.h"

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Game/Views/Screens/StageEvents/StageEventScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void StageEventProbe::Start()
{
    StageEventEntry* entry = StageEventList::Find(stage);
    // Without an entry there is no scene name to open, so the error is logged and no callback is
    // made.
    if (entry == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New("StageEventProbe: no stage event starts at the stage"));
        return;
    }
    // The callback is found by name and parameter count, so OnClosed must keep both and stay
    // listed in the class definition.
    auto* closed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), this,
                                       *corvane::ClassOf<StageEventProbe>().FindMethod("OnClosed", 1)));
    StageEventScreen::Open(StageEventArgs::New(entry->sceneName, entry, closed));
}

void StageEventProbe::Update()
{
    // seenOpen is tested first, which ends the lookups after the first sighting and keeps the line
    // to one.
    if (seenOpen ||
        !KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(corvane::String::New("StageEventScreen"))))
        return;
    seenOpen = true;
    KestrumEngine::Debug::Log(corvane::String::New("StageEventProbe: screen open"));
}

void StageEventProbe::OnClosed(bool result)
{
    KestrumEngine::Debug::Log(
        corvane::String::New(result ? "StageEventProbe: closed with true" : "StageEventProbe: closed with false"));
}
}

CORVANE_DEFINE_CLASS(Showcase::StageEventProbe, SamplesAssembly, "Showcase", "StageEventProbe", corvane::kClassPublic,
                     CORVANE_FIELD(stage, corvane::kFieldPublic), CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(OnClosed))
