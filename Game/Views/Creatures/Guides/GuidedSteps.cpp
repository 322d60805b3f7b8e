/*
 * Decides when the first session, the hero hint and the stage reminder run, and answers what their
 * coroutines ask about progress, costs and coins. Update looks for a hint each frame, while a
 * content change calls OnProgress, which puts the reminder in place of a running hint from stage 7
 * on. Two flags keep these apart: routineRunning blocks a second hint, and suspended blocks both
 * once the reminder has begun. The event handlers only set waitingForIntro, finishedEncounters and
 * heroOwned, which the session routine polls. StartFirstSession must come before that routine,
 * because it loads the intro scene and records in sceneLoaded that it has to be unloaded.
 */
#include "Game/Views/Creatures/Guides/GuidedSteps.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/Locations/ViewportMode.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/ObjectSignal.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "UISystem/Text/Text.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Keyed count 0: the player is counted past the guidance.
constexpr int32_t kGuidanceDoneCount = 0;

// Null while no game runs: the guide then waits.
PlayerProgress* GuideProgress()
{
    return Game::progress;
}
}

void GuidedSteps::Start()
{
    // The flags go first: Subscribe does nothing while subscribed is set, so a stale true would
    // leave OnProgress unconnected.
    ResetFlags();
    if (!IsDone(get_Kind()))
        TryStart();
    TrySubscribe();
}

void GuidedSteps::OnDestroy()
{
    Unsubscribe();
    StopListening();
}

// May come in the middle of a step, so it takes down what a waiting step has set up: handlers,
// focus and pointer. The focus is released only when holdsFocus says the guide took it, so a focus
// held by something else stays.
void GuidedSteps::Complete()
{
    StopListening();
    StepBehaviour::Complete();
    if (holdsFocus)
    {
        InputFocus::Release();
        holdsFocus = false;
    }
    HintPointer::Hide();
}

void GuidedSteps::ResetFlags()
{
    routineRunning = false;
    subscribed = false;
    suspended = false;
}

void GuidedSteps::TrySubscribe()
{
    if (NeedsGuidance())
        Subscribe();
}

// A missing progress or counts model gives false, the same answer as for a player past the
// guidance: TrySubscribe then connects nothing and OnProgress disconnects.
bool GuidedSteps::NeedsGuidance()
{
    PlayerProgress* progress = GuideProgress();
    KeyedCountsModel* counts = progress != nullptr ? progress->get_KeyedCounts() : nullptr;
    return counts != nullptr && counts->GetOrDefault(kGuidanceDoneCount) < 1;
}

void GuidedSteps::Subscribe()
{
    // Connecting twice would overwrite progressHandler, and Unsubscribe could then remove only the
    // second handler.
    if (subscribed)
        return;
    progressHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnProgress", 0);
    EventSubscription::Connect(ActiveContent::ContentChanged, progressHandler);
    subscribed = true;
}

void GuidedSteps::Unsubscribe()
{
    EventSubscription::Disconnect(ActiveContent::ContentChanged, progressHandler);
    subscribed = false;
}

void GuidedSteps::Finish()
{
    Unsubscribe();
    Complete();
    routineRunning = false;
    suspended = false;
}

int32_t GuidedSteps::CurrentStage()
{
    PlayerProgress* progress = GuideProgress();
    StageProgressModel* stages = progress != nullptr ? progress->get_StageProgress() : nullptr;
    return stages != nullptr ? stages->currentStage : 0;
}

// At stage 6 this does nothing; at stage 7 it starts the reminder for stage 10. That routine sets
// suspended, so later content changes return at the first test.
void GuidedSteps::OnProgress()
{
    if (suspended)
        return;
    if (!NeedsGuidance())
    {
        Unsubscribe();
        return;
    }
    if (CurrentStage() < MinStage)
        return;
    // A hero hint may still be waiting for its purchase. It is stopped so that two routines do not
    // write to the same message panel, and since a stopped routine does not reach its last line,
    // routineRunning is cleared here.
    if (routineRunning)
    {
        StopAllCoroutines();
        routineRunning = false;
    }
    StartCoroutine(WaitForStageRoutine(kTargetStage));
}

// Runs every frame, so the tests on flags and counts come before the walk through the catalogue. A
// hint needs the first session done, no routine at work, a stage below 7 and fewer than 5 heroes
// in the roster. Only the cheapest candidate is compared with the coins: if that one is too dear,
// so are the others.
void GuidedSteps::CheckHeroHint()
{
    PlayerProgress* progress = GuideProgress();
    if (progress == nullptr || routineRunning || suspended || !IsDone(get_Kind()) || !NeedsGuidance())
        return;
    HeroRoster* roster = progress != nullptr ? progress->get_Heroes() : nullptr;
    if (roster == nullptr || CurrentStage() >= MinStage || roster->get_Heroes()->get_Count() >= 5)
        return;
    HeroCatalog* catalog = HeroCatalog::get_Instance();
    if (catalog == nullptr || catalog->definitions == nullptr)
        return;
    HeroDefinition* cheapest = nullptr;
    double smallest = std::numeric_limits<double>::max();
    for (HeroDefinition* definition : *catalog->definitions)
    {
        if (definition == nullptr)
            continue;
        // A roster entry at level 0 stays a candidate; only a hero that has a level is passed
        // over.
        HeroState* owned = roster->GetHero(definition);
        if (owned != nullptr && owned->get_Level() != 0)
            continue;
        HeroStats* stats = definition->GetStats(1);
        if (stats == nullptr)
            continue;
        // The first of equal costs stays.
        if (stats->get_Cost() < smallest)
        {
            smallest = stats->get_Cost();
            cheapest = definition;
        }
    }
    // Costs of 50, 20 and 30 leave smallest at 20: with 19 coins nothing happens, with 20 the hint
    // starts. A null cheapest means there was no candidate.
    if (cheapest != nullptr && Coins() >= smallest)
    {
        // Set before the start, because HeroHintRoutine clears the flag at its end and can end
        // without waiting when the hero is already owned. Set afterwards, the flag could stay true
        // and block later hints.
        routineRunning = true;
        StartCoroutine(HeroHintRoutine(cheapest));
    }
}

// Kinds and array places differ: kind 3 takes place 4, kind 4 takes place 2. A place beyond the
// array falls back to the first, so with three prefabs kind 3 gets place 0. An empty array gives
// null, and the hint then shows its message without an effect.
KestrumEngine::GameObject* GuidedSteps::GetPointerPrefab(int32_t kind)
{
    int32_t index = 0;
    switch (kind)
    {
    case 0: index = 1; break;
    case 1: index = 3; break;
    case 3: index = 4; break;
    case 4: index = 2; break;
    default: index = 0; break;
    }
    if (pointerPrefabs == nullptr || pointerPrefabs->get_Length() == 0)
        return nullptr;
    if (index >= pointerPrefabs->get_Length())
        index = 0;
    return (*pointerPrefabs)[index];
}

// Adds the same ids that the session routine adds in steps 3 and 6, for a player who is at stage 2
// or later or is past the guidance. These ids live in IdFlagsModel and are separate from the step
// flags that MarkFlag keeps in FirstEventsModel, although the numbers overlap.
void GuidedSteps::MarkIntroSeen()
{
    PlayerProgress* progress = GuideProgress();
    if (progress == nullptr || (CurrentStage() < 2 && NeedsGuidance()))
        return;
    IdFlagsModel* flags = progress->get_IdFlags();
    for (int32_t id : {6, 7, 8})
        flags->Add(id);
}

bool GuidedSteps::IsFlagSet(int32_t flag)
{
    PlayerProgress* progress = GuideProgress();
    FirstEventsModel* flags = progress != nullptr ? progress->get_FirstEvents() : nullptr;
    return flags != nullptr && flags->IsMarked(flag);
}

void GuidedSteps::MarkFlag(int32_t flag)
{
    if (FirstEventsModel* flags = corvane::Required(GuideProgress()).get_FirstEvents())
        flags->TryMark(flag);
}

// Flag 3 decides about the layout and flag 1 about the scene, so a session resumed at step 2 gets
// the first-session layout without loading the intro again.
bool GuidedSteps::StartFirstSession()
{
    if (!IsFlagSet(3))
    {
        ViewportMode::FirstSession = true;
        if (get_LayoutTarget() != nullptr)
        {
            ApplyScreenLayout();
            // Only the first two panels are hidden; the session routine shows the whole array once
            // step 3 is behind it.
            if (panels != nullptr)
                for (int32_t i = 0; i < panels->get_Length() && i < 2; ++i)
                    if (KestrumEngine::Object::op_Implicit((*panels)[i]))
                        (*panels)[i]->SetShown(false);
            if (KestrumEngine::Object::op_Implicit(layoutFlag))
                layoutFlag->SetActive(false);
        }
    }
    // Cleared before the early return, so that true means this call loaded the scene and the
    // routine has to unload it.
    sceneLoaded = false;
    if (IsFlagSet(1))
        return true;
    KestrumEngine::SceneManagement::SceneManager::LoadScene(corvane::String::New(GuidanceSceneName),
                                                            KestrumEngine::SceneManagement::LoadSceneMode::Additive);
    sceneLoaded = true;
    return true;
}

corvane::Object* GuidedSteps::get_LayoutTarget()
{
    return ViewportMode::get_LayoutTarget();
}

void GuidedSteps::ApplyScreenLayout()
{
    ViewportMode::ApplyScreenLayout();
}

// Does not wait for the panel to fade, as ShowMessageRoutine does, so plain methods such as
// PointAt can call it.
void GuidedSteps::ClearMessage()
{
    if (KestrumEngine::Object::op_Implicit(messageText))
        messageText->set_text(corvane::String::Empty());
    if (KestrumEngine::Object::op_Implicit(messagePanel))
        messagePanel->ShowActivate(false);
}

void GuidedSteps::SpawnPointer(KestrumEngine::Transform* target, int32_t count)
{
    if (!KestrumEngine::Object::op_Implicit(pointerPrefab) || !KestrumEngine::Object::op_Implicit(pointerParent))
        return;
    KestrumEngine::GameObject* made = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(
        pointerPrefab, pointerParent->get_position(), KestrumEngine::Quaternion::get_identity()));
    auto* effect = made->GetComponent<AttachToAnchor>();
    if (!KestrumEngine::Object::op_Implicit(effect))
    {
        // The wrong prefab shows only after it has been instantiated, so the copy is destroyed
        // before raising; otherwise it would stay in the scene.
        KestrumEngine::Object::Destroy(made);
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                kNotAnchoredEffect);
    }
    made->get_transform()->SetParent(pointerParent, true);
    effect->set_Anchor(target);
    effect->Refresh(OptionalInt{count, true});
}

// A cost of 10 stays 10, while 10.5 / 5 = 2.1 goes up to 3 and gives 15. The result is meant for
// the text alone: the waiting and the effect use the real cost.
double GuidedSteps::AnnouncedCost(double cost)
{
    return System::Math::Round(std::ceil(cost / 5.0) * 5.0);
}

void GuidedSteps::OnIntroEvent(corvane::String* text)
{
    if (text != nullptr && text->ToUtf8() == kIntroDoneSignal)
        waitingForIntro = false;
}

// Disconnects the three session handlers whatever step was reached, since Complete and OnDestroy
// can cut the routine off before its own Disconnect calls.
void GuidedSteps::StopListening()
{
    EventSubscription::Disconnect(ObjectSignal::Raised, introHandler);
    EventSubscription::Disconnect(Encounter::Deactivated, encounterHandler);
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, heroHandler);
}

// Gives 0 when there is no upgrade; the routine's tests for at most 1 treat that like level 1.
int32_t GuidedSteps::TapUpgradeLevel()
{
    TapModel* tap = corvane::Required(GuideProgress()).get_TapModel();
    TapUpgrade* upgrade = tap != nullptr ? tap->get_TapUpgrade() : nullptr;
    return upgrade != nullptr ? upgrade->get_Level() : 0;
}

double GuidedSteps::TapUpgradeCost()
{
    TapModel* tap = corvane::Required(GuideProgress()).get_TapModel();
    TapUpgrade* upgrade = tap != nullptr ? tap->get_TapUpgrade() : nullptr;
    return upgrade != nullptr ? upgrade->GetCost() : 0.0;
}

// A missing wallet or currency reads as 0 coins, so a wait for a positive cost simply goes on.
double GuidedSteps::Coins()
{
    PlayerProgress* progress = GuideProgress();
    Wallet* wallet = progress != nullptr ? progress->get_Wallet() : nullptr;
    Currency* coins = wallet != nullptr ? wallet->get_Coins() : nullptr;
    return coins != nullptr ? coins->get_Balance() : 0.0;
}

// OnProgress, OnIntroEvent, OnEncounterFinished and OnHeroChanged are passed to HandlerOf as
// strings, so a new name must be changed both here and there. The scene references are the public
// fields; the run's own state is marked as not serialized.
CORVANE_DEFINE_CLASS(
    GuidedSteps, GameAssembly, "", "GuidedSteps", corvane::kClassPublic, CORVANE_FIELD(panels, corvane::kFieldPublic),
    CORVANE_FIELD(layoutFlag, corvane::kFieldPublic), CORVANE_FIELD(messageText, corvane::kFieldPublic),
    CORVANE_FIELD(messagePanel, corvane::kFieldPublic), CORVANE_FIELD(pointerPrefabs, corvane::kFieldPublic),
    CORVANE_FIELD(pointerPrefab, corvane::kFieldPublic), CORVANE_FIELD(pointerParent, corvane::kFieldPublic),
    CORVANE_FIELD(animatorHolder, corvane::kFieldPublic), CORVANE_FIELD(upgradeButton, corvane::kFieldPublic),
    CORVANE_FIELD(heroButton, corvane::kFieldPublic), CORVANE_FIELD(extraHighlight, corvane::kFieldPublic),
    CORVANE_FIELD(upgradePointerTarget, corvane::kFieldPublic), CORVANE_FIELD(heroPointerTarget, corvane::kFieldPublic),
    CORVANE_FIELD(routineRunning, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(subscribed, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(suspended, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(sceneLoaded, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(waitingForIntro, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(finishedEncounters, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(heroOwned, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(holdsFocus, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(hintTargets, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(progressHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(introHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(encounterHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(heroHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(Awake),
    CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(OnProgress), CORVANE_METHOD(OnIntroEvent), CORVANE_METHOD(OnEncounterFinished),
    CORVANE_METHOD(OnHeroChanged))
