#include "Samples/Scripts/EngagementPromptProbe.h"

#include "Game/Creatures/Common/StageRef.h"
#include "Game/Screens/EngagementPromptScreen.h"
#include "Game/Screens/EngagementPromptTrigger.h"
#include "Game/Screens/ScreenEvents.h"
#include "Game/Screens/ScreenLoader.h"
#include "Game/Screens/StagePlay.h"
#include "Game/Services/EventSubscription.h"
#include "Game/TapLoop/StageRun.h"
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
        acceptedHandler =
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<EngagementPromptProbe>().FindMethod("OnAccepted", 0));
        EventSubscription::Connect(ScreenEvents::EngagementAccepted, acceptedHandler);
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
