/*
 * Reports flags 1 to 7 of the player's first events: Start logs those already marked as one list,
 * and Update logs further ones as they are marked. The two share flagsLogged, the highest flag
 * reported so far. Update also closes the message screen the first time it finds it.
 */
#include "Samples/Scripts/GuidedStepsProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace guided_steps_probe
{
FirstEventsModel* StepFlags()
{
    PlayerProgress* progress = Game::progress;
    return progress != nullptr ? progress->get_FirstEvents() : nullptr;
}

void LogLine(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("GuidedStepsProbe: " + line).c_str()));
}
}

void GuidedStepsProbe::Start()
{
    FirstEventsModel* flags = guided_steps_probe::StepFlags();
    std::string stored;
    for (int32_t flag = 1; flag <= 7; ++flag)
        if (flags != nullptr && flags->IsMarked(flag))
        {
            stored += (stored.empty() ? "" : ",") + std::to_string(flag);
            // The loop ascends, so the last marked flag remains: with 1 and 2 stored this ends at
            // 2, and Update goes on with flag 3.
            flagsLogged = flag;
        }
    guided_steps_probe::LogLine("flags at start " + (stored.empty() ? std::string("none") : stored));
}

void GuidedStepsProbe::Update()
{
    FirstEventsModel* flags = guided_steps_probe::StepFlags();
    // Flags marked between two frames are all logged in one pass, in ascending order. The test
    // against 7 keeps the lookup within the range Start covers.
    while (flags != nullptr && flagsLogged < 7 && flags->IsMarked(flagsLogged + 1))
        guided_steps_probe::LogLine("flag " + std::to_string(++flagsLogged));
    if (!dialogClosed &&
        KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(MessageScreen::get_StaticSceneName())))
    {
        // Raised once, so message screens that open later are left to the player.
        dialogClosed = true;
        guided_steps_probe::LogLine("welcome dialog confirmed");
        MessageScreen::CloseIfOpen();
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::GuidedStepsProbe, SamplesAssembly, "Showcase", "GuidedStepsProbe", corvane::kClassPublic,
                     CORVANE_FIELD(flagsLogged, corvane::kFieldPrivate),
                     CORVANE_FIELD(dialogClosed, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
