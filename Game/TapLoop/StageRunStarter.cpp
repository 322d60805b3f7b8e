/*
 * Builds a single enemy for the player's current stage, runs it as a StageRun of one encounter and
 * shows its health. Start creates the encounter, connects the events, begins the run and hands the
 * encounter to the active content. From then on Update compares the remaining health with the last
 * value shown, so damage from any source reaches the bar. OnDestroy takes the connections down,
 * ends the run and withdraws the encounter.
 */
#include "Game/TapLoop/StageRunStarter.h"

#include "Game/Creatures/Common/Encounter.h"
#include "Game/Creatures/Common/EncounterTable.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Progress/Progression.h"
#include "Game/GameAssembly.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Screens/ActiveContent.h"
#include "Game/Services/EventSubscription.h"
#include "Game/Services/GameLog.h"
#include "Game/TapLoop/StageRun.h"
#include "Game/TapLoop/TapHit.h"
#include "Game/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
using KestrumEngine::Object;

// Seventeen digits: the logged numbers read back as the very doubles the run used.
std::string Exact(double value)
{
    // The longest result, such as -1.7976931348623157e+308, has 24 characters, so 32 leave room
    // for the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void Log(const std::string& line)
{
    GameLog::Info(corvane::String::New(("Stage run: " + line).c_str()));
}

// Binds a one-argument method of the starter by name; the name has to match exactly, since the
// lookup result is used unchecked.
template<class Event>
System::MulticastDelegate* HandlerOf(StageRunStarter* starter, const char* method)
{
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), starter,
                                          *corvane::ClassOf<StageRunStarter>().FindMethod(method, 1));
}
}

void StageRunStarter::Start()
{
    StageRef* stage = Game::get_Progress()->get_StageProgress()->GetCurrent();
    // The stage's ordinary enemy: no rare definition, its look and parts given by the scene.
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    // A part count of 0 or less set in the scene becomes 1.
    definition->partCount = std::max(1, partCount);
    // Health is worked out first because the coin reward takes it as an input.
    const double health = Progression::GetEnemyHealth(stage->get_Number(), 0, false);
    const double reward = Progression::GetCoinReward(stage, false, OptionalDouble{health, true});
    encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, health, reward, 0.0);
    encounter->Reset(nullptr);

    auto* encounters = StageRun::EncounterArray::New(1);
    encounters->UncheckedAt(0) = encounter;
    run = StageRun::New(stage, 1);
    // Both handlers are connected before the run begins, so nothing raised while the encounter
    // starts is missed.
    tapHandler = HandlerOf<TapHitEvent>(this, "OnTapDamage");
    EventSubscription::Connect(TapModel::TapDamage, tapHandler);
    defeatedHandler = HandlerOf<EncounterEvent>(this, "OnDefeated");
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);
    run->Begin(encounters);
    // Begin leaves no encounter current; this step selects the only entry and starts it.
    run->Advance();
    // The encounter the content holder serves is the one the heroes' damage goes to.
    ActiveContent::get_Instance()->SetCurrent(encounter);
    Log("stage " + std::to_string(stage->get_Number()) + ", an enemy of health " + Exact(encounter->get_TotalHealth()));
    // The first call fills the bar without logging a change, as the line above has already
    // reported the health.
    ShowHealth(encounter->get_RemainingHealth());
}

void StageRunStarter::Update()
{
    // An exact comparison is right here, because shownHealth is a copy of the same value and
    // differs only after a real change.
    if (encounter != nullptr && encounter->get_RemainingHealth() != shownHealth)
        ShowHealth(encounter->get_RemainingHealth());
}

// Only logs. The damage itself reaches the encounter through the run, which listens to the
// separate HitDelivered event.
void StageRunStarter::OnTapDamage(TapHit* hit)
{
    // Hits after the defeat meet no enemy.
    if (encounter != nullptr && !encounter->defeated)
        Log("a tap hit for " + Exact(hit->damage));
}

void StageRunStarter::OnDefeated(Encounter* defeated)
{
    // The event is static and shared by all encounters, so others have to be filtered out.
    if (defeated != encounter)
        return;
    Log("the enemy is defeated");
    // Shows the final health at once; the next Update then finds nothing changed.
    ShowHealth(encounter->get_RemainingHealth());
    if (Object::op_Implicit(enemyBody))
        enemyBody->SetActive(false);
}

void StageRunStarter::ShowHealth(double remaining)
{
    const double total = encounter->get_TotalHealth();
    // The starting value of -1 marks that nothing has been shown yet.
    if (shownHealth >= 0.0)
        Log("the enemy's health is " + Exact(remaining) + " of " + Exact(total));
    // Stored before the check for a bar: in a scene without one, Update would otherwise see a
    // change and log it every frame.
    shownHealth = remaining;
    if (!Object::op_Implicit(healthFill))
        return;
    // With 50 of 200 left the bar is scaled to 0.25. The clamp keeps a negative remainder at 0,
    // and a total of 0 gives an empty bar instead of a division by zero.
    const float fraction = total > 0.0 ? static_cast<float>(std::clamp(remaining / total, 0.0, 1.0)) : 0.0f;
    // The whole scale is read and written back so that y and z keep their values.
    KestrumEngine::Vector3 scale = healthFill->get_localScale();
    scale.x = fraction;
    healthFill->set_localScale(scale);
}

void StageRunStarter::OnDestroy()
{
    EventSubscription::Disconnect(TapModel::TapDamage, tapHandler);
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    // There is no run if the object is destroyed before Start was called.
    if (run != nullptr)
        run->End();
    // Cleared only while the holder still serves this encounter, so one that was set since then
    // stays in place.
    if (ActiveContent::get_Instance()->Query() == encounter)
        ActiveContent::get_Instance()->SetCurrent(nullptr);
}

CORVANE_DEFINE_CLASS(StageRunStarter, GameAssembly, "", "StageRunStarter", corvane::kClassPublic,
                     CORVANE_FIELD(partCount, corvane::kFieldPublic), CORVANE_FIELD(enemyBody, corvane::kFieldPublic),
                     CORVANE_FIELD(healthFill, corvane::kFieldPublic), CORVANE_FIELD(run, corvane::kFieldPrivate),
                     CORVANE_FIELD(encounter, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownHealth, corvane::kFieldPrivate),
                     CORVANE_FIELD(tapHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnTapDamage),
                     CORVANE_METHOD(OnDefeated))
