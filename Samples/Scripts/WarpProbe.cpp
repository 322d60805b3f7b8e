/*
 * Starts a single stage warp and logs its progress through two callbacks. Update creates the warp
 * and keeps it in a field, since OnDone takes no argument and reads the reward from there.
 */
#include "Samples/Scripts/WarpProbe.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Views/Screens/StageWarp/StageWarpView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
void WarpProbe::Update()
{
    if (started)
        return;
    // Set before the work begins, so each later frame returns at once and no second warp starts.
    started = true;
    StageWarp::Enable();
    // The field is filled before Start is called, so OnDone finds the warp however early it is
    // called.
    warp = StageWarp::New(kFrom);
    warp->set_ToStage(kTo);
    // Both handlers are looked up by name and parameter count, which must match the methods
    // registered below.
    auto* perStage = static_cast<WarpStageCounted*>(
        EventSubscription::HandlerOf(corvane::ClassOf<WarpStageCounted>(), this, "OnCounted", 1));
    auto* done = static_cast<System::Action*>(
        EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnDone", 0));
    warp->Start(perStage, done);
    // The view is optional; without one only this line is left out. A duration of 2 prints as
    // "2.000000".
    if (StageWarpView* view = StageWarpView::get_Instance())
        KestrumEngine::Debug::Log(
            corvane::String::New(("WarpProbe: the count lasts " + std::to_string(view->duration) + " s").c_str()));
}

void WarpProbe::OnCounted(int32_t stage)
{
    KestrumEngine::Debug::Log(corvane::String::New(("WarpProbe: counted " + std::to_string(stage)).c_str()));
}

void WarpProbe::OnDone()
{
    StageWarpReward* reward = warp->get_Reward();
    // The cast drops a fraction of the coins, so 12.9 is logged as 12.
    const std::string line = "WarpProbe: finished " + std::to_string(static_cast<int64_t>(reward->coins)) + " " +
                             std::to_string(reward->bonusCount) + " " + std::to_string(reward->markedStages);
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::WarpProbe, SamplesAssembly, "Showcase", "WarpProbe", corvane::kClassPublic,
                     CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(warp, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnCounted), CORVANE_METHOD(OnDone))
