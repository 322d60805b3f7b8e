/*
 * Waits for a stage run to reach its last encounter and starts the guided step when the difficulty
 * row for the boss has guidance. OnEnable connects the handler, OnLastEncounter filters the runs
 * and calls TryStart, and completion or destruction disconnects it. The subscribed flag pairs each
 * connect with one disconnect.
 */
#include "Game/Views/TapLoop/BossReadinessStep.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/SceneFlow/DifficultyTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Platform/Corvane/Exceptions.h"

void BossReadinessStep::OnEnable()
{
    // Nothing disconnects on disable, so the flag keeps a second enable from connecting twice.
    if (IsDone(kKind) || subscribed)
        return;
    handler = System::MulticastDelegate::New(corvane::ClassOf<StagePlayEvent>(), this,
                                             *corvane::ClassOf<BossReadinessStep>().FindMethod("OnLastEncounter", 1));
    EventSubscription::Connect(StageRun::LastEncounterReached, handler);
    subscribed = true;
}

void BossReadinessStep::OnDestroy()
{
    Complete();
}

corvane::Enumerator BossReadinessStep::Run()
{
    deferred = true;
    co_return;
}

void BossReadinessStep::Complete()
{
    // Disconnected first, so no later run can reach a completed step.
    Unsubscribe();
    StepBehaviour::Complete();
}

void BossReadinessStep::Unsubscribe()
{
    if (!subscribed)
        return;
    EventSubscription::Disconnect(StageRun::LastEncounterReached, handler);
    subscribed = false;
}

void BossReadinessStep::OnLastEncounter(StagePlay* play)
{
    // Only stage runs reach a last encounter.
    if (play == nullptr)
        return;
    const corvane::Class& klass = play->GetClass();
    // The class itself and its subclasses are both let through; the static cast below relies on
    // this test.
    if (&klass != &corvane::ClassOf<StageRun>() && !klass.IsSubclassOf(corvane::ClassOf<StageRun>(), false))
        return;
    auto* run = static_cast<StageRun*>(play);
    // Stage 35 stops here and 36 goes on.
    if (run->Stage == nullptr || run->Stage->get_Number() < kFirstStage)
        return;
    if (!run->HasBoss() || run->Mode != kOrdinaryMode)
        return;
    DifficultyRow* tier = DifficultyForBoss();
    if (tier != nullptr && tier->guidanceCount > 0)
        TryStart();
}

DifficultyRow* BossReadinessStep::DifficultyForBoss()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    // The stage is the player's current one, not one taken from the run.
    const int32_t stage = progress.get_StageProgress()->GetCurrent()->get_Number();
    const double time = progress.get_Stats()->GetTimeLimit(Progression::GetBaseBossTime(stage));
    const double health = Progression::GetEnemyHealth(stage, 0, true);
    // The row is chosen by the damage per second the boss demands: 9000 health over a 30 second
    // limit looks up 300.
    return DifficultyTable::get_Table()->EntryFor(health / time);
}

CORVANE_DEFINE_CLASS(BossReadinessStep, GameAssembly, "", "BossReadinessStep", corvane::kClassPublic,
                     CORVANE_FIELD(subscribed, corvane::kFieldPrivate), CORVANE_FIELD(handler, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnLastEncounter))
