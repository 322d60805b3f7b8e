/*
 * The first update connects the acceptance handler and raises the stage event; later updates only
 * poll whether the prompt's screen is there. The open and closed lines come from that polling, the
 * accepted line from the event calling OnAccepted.
 */
#include "Samples/Scripts/EngagementPromptProbe.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Views/Screens/EngagementPromptScreen.h"
#include "Game/Views/Screens/EngagementPromptTrigger.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
namespace
{
void Note(const char* line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

void EngagementPromptProbe::Update()
{
    if (!reported)
    {
        reported = true;
        // The handler is looked up by name and parameter count, so OnAccepted must stay registered
        // in the class definition below and take no arguments. The null target fits a static
        // method.
        acceptedHandler =
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<EngagementPromptProbe>().FindMethod("OnAccepted", 0));
        // Connected before the stage is reported, so no acceptance can come ahead of the handler.
        EventSubscription::Connect(ScreenEvents::EngagementAccepted, acceptedHandler);
        // A delegate with no subscribers is null; in that case nothing is reported and the probe
        // just goes on polling.
        if (StagePlay::LocationAttached != nullptr)
            StagePlay::LocationAttached->Invoke(
                StageRun::New(StageRef::New(kStage), EngagementPromptTrigger::kStageMode));
        return;
    }
    const bool open =
        KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(EngagementPromptScreen::get_StaticSceneName()));
    if (open && !seenOpen)
    {
        seenOpen = true;
        Note("EngagementPromptProbe: screen open");
    }
    else if (!open && seenOpen && !seenClosed)
    {
        // With both flags set neither branch can run again, so a screen that opens a second time
        // is not logged.
        seenClosed = true;
        Note("EngagementPromptProbe: screen closed");
    }
}

void EngagementPromptProbe::OnAccepted()
{
    Note("EngagementPromptProbe: accepted");
}
}

CORVANE_DEFINE_CLASS(Showcase::EngagementPromptProbe, SamplesAssembly, "Showcase", "EngagementPromptProbe",
                     corvane::kClassPublic, CORVANE_FIELD(reported, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate), CORVANE_FIELD(seenClosed, corvane::kFieldPrivate),
                     CORVANE_FIELD(acceptedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Update),
                     CORVANE_METHOD(OnAccepted))
