// The guide's coroutines: the scripted first session, the hero hint, the stage reminder and the
// message they show.

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/Guides/GuidedSteps.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/ObjectSignal.h"
#include "Game/Views/Screens/Locations/LocationCameraRig.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace
{
corvane::String* GuidedText(const char* text)
{
    return corvane::String::New(text);
}

// One argument for a localized format.
corvane::Array<corvane::Object*>* GuideArguments(corvane::Object* argument)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = argument;
    return arguments;
}

corvane::Array<corvane::Object*>* ShortAmountArgument(double amount)
{
    return GuideArguments(NumberFormat::FormatShort(GuidedText(GuidedSteps::kShortFormat), amount));
}

HeroRoster* GuideRoster()
{
    return corvane::Required(Game::get_Progress()).get_Heroes();
}

GameplayLocks* GuideLocks()
{
    return corvane::Required(Game::get_Progress()).get_GameplayLocks();
}
}

// The old message is faded out before the text changes, so the player does not see the words swap
// on an open panel. Without a panel there is no wait and the text changes at once. Callers yield
// on this coroutine and so go on only when the new text is set.
corvane::Enumerator GuidedSteps::ShowMessageRoutine(corvane::String* key, corvane::Array<corvane::Object*>* arguments)
{
    if (KestrumEngine::Object::op_Implicit(messagePanel))
    {
        messagePanel->ShowActivate(false);
        co_yield KestrumEngine::WaitForSeconds::New(messagePanel->fadeOutTime);
    }
    if (KestrumEngine::Object::op_Implicit(messageText))
        messageText->set_text(Localization::GetWithArgs(key, arguments));
    if (KestrumEngine::Object::op_Implicit(messagePanel))
        messagePanel->ShowActivate(true);
}

corvane::Enumerator GuidedSteps::WaitForStageRoutine(int32_t stage)
{
    // Set before the early exit, so that a player already at the target stage also gets no further
    // reminders or hero hints: OnProgress and CheckHeroHint both return while it is set. The
    // routine does not clear it; ResetFlags and Finish do.
    suspended = true;
    if (CurrentStage() >= stage)
        co_return;
    int32_t shown = stage;
    co_yield StartCoroutine(ShowMessageRoutine(GuidedText(kReachStageKey),
                                               GuideArguments(corvane::Box(corvane::ClassOf<int32_t>(), &shown))));
    while (CurrentStage() < stage)
        co_yield nullptr;
    // The reminder is done with once the stage is reached; left up, it would ask for a stage the
    // player already stands on.
    if (KestrumEngine::Object::op_Implicit(messagePanel))
    {
        messagePanel->ShowActivate(false);
        co_yield KestrumEngine::WaitForSeconds::New(messagePanel->fadeOutTime);
    }
    // Emptied only after the fade, so that the panel does not go blank while it is still visible.
    if (KestrumEngine::Object::op_Implicit(messageText))
        messageText->set_text(corvane::String::Empty());
}

// Ends at once for a null hero, one without a table row or one already owned. In each case control
// reaches the last line, which clears routineRunning and lets CheckHeroHint look for the next
// hero.
corvane::Enumerator GuidedSteps::HeroHintRoutine(HeroDefinition* hero)
{
    routineRunning = true;
    HeroRoster* roster = GuideRoster();
    if (KestrumEngine::Object::op_Implicit(hero) && hero->get_TableRow() != nullptr && !roster->IsOwned(hero))
    {
        co_yield KestrumEngine::WaitForSeconds::New(3.0f);
        // Asked again because the player may have bought the hero during the 3 seconds.
        if (!roster->IsOwned(hero))
        {
            KestrumEngine::GameObject* effect = nullptr;
            KestrumEngine::GameObject* prefab = GetPointerPrefab(hero->get_TableRow()->kind);
            if (KestrumEngine::Object::op_Implicit(prefab))
            {
                effect = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(
                    prefab, KestrumEngine::Vector3{}, KestrumEngine::Quaternion::get_identity()));
                if (KestrumEngine::Object::op_Implicit(pointerParent))
                    effect->get_transform()->SetParent(pointerParent, false);
            }
            corvane::String* name = hero->get_TableRow()->GetLocalizedName();
            co_yield StartCoroutine(ShowMessageRoutine(
                GuidedText(kHeroHintKey),
                GuideArguments(name != nullptr ? name->ToUpperInvariant() : corvane::String::Empty())));
            float timer = 0.0f;
            // There is no time limit: the hint stays until the hero is owned, and for at least one
            // second. A purchase after 0.4 seconds keeps it up until the timer reaches 1; a
            // purchase after 20 seconds ends it on that frame.
            while (!(roster->IsOwned(hero) && timer >= 1.0f))
            {
                co_yield nullptr;
                timer += KestrumEngine::Time::get_deltaTime();
            }
            if (KestrumEngine::Object::op_Implicit(effect))
                KestrumEngine::Object::Destroy(effect);
            if (KestrumEngine::Object::op_Implicit(messagePanel))
            {
                messagePanel->ShowActivate(false);
                co_yield KestrumEngine::WaitForSeconds::New(messagePanel->fadeOutTime);
            }
            if (KestrumEngine::Object::op_Implicit(messageText))
                messageText->set_text(corvane::String::Empty());
        }
    }
    // Allows the next hint; while it is true, CheckHeroHint returns early.
    routineRunning = false;
}

// The cost is fixed by the caller while the coins are read anew each frame: for a cost of 10, a
// balance of 9 keeps waiting and 10 passes. Waiting for the screens to close keeps the pointer
// from appearing over one of them.
corvane::Enumerator GuidedSteps::WaitForScreens(double cost)
{
    while (Coins() < cost || ScreenLoader::IsSceneObjectOfTypeLoaded<ShopScreen>())
        co_yield nullptr;
    while (ScreenLoader::IsAnyScreenOpen())
        co_yield nullptr;
}

void GuidedSteps::PointAt(KestrumEngine::RectTransform* button, const char* textKey, float size)
{
    ClearMessage();
    corvane::String* hint = Localization::Get(GuidedText(textKey));
    // TryAcquire stands on the left of the or so that it is called even when holdsFocus is already
    // true. A failed attempt does not wipe out a focus taken earlier, which Complete still has to
    // release.
    if (KestrumEngine::Object::op_Implicit(button))
        holdsFocus = InputFocus::TryAcquire(button->get_gameObject()) || holdsFocus;
    GuideLocks()->Acquire(get_LockKey());
    HintPointer::Show(button, true, true, hint, hintTargets, false, size);
}

// Takes back what PointAt set up, so the two must be used as a pair. Focus and lock are held
// during the 2 seconds so that the effect can play before the game goes on. The effect's count is
// the cost without its fraction: 12.7 emits 12.
corvane::Enumerator GuidedSteps::EndPointing(KestrumEngine::Transform* target, double cost)
{
    HintPointer::Hide();
    SpawnPointer(target, static_cast<int32_t>(cost));
    co_yield KestrumEngine::WaitForSeconds::New(2.0f);
    GuideLocks()->TryRelease(get_LockKey());
    InputFocus::Release();
    holdsFocus = false;
}

corvane::Enumerator GuidedSteps::FirstSessionRoutine()
{
    // Flags 1 to 3 let a restarted game skip whole steps, while steps 4, 5 and 7 look at the
    // actual levels and step 6 at ownership. Each flag is marked at the end of its step, so a step
    // broken off in the middle is played again.
    corvane::String* lockKey = get_LockKey();
    GameplayLocks* locks = GuideLocks();

    // Step 1: the intro, until its animation signals its end.
    if (!IsFlagSet(1))
    {
        locks->Acquire(lockKey);
        if (KestrumEngine::Object::op_Implicit(messageText))
            messageText->set_text(corvane::String::Empty());
        co_yield nullptr;
        // Set before the handler is connected; the other way round, a signal that came in between
        // would be overwritten and the wait would not end.
        waitingForIntro = true;
        introHandler = EventSubscription::HandlerOf(corvane::ClassOf<ObjectSignalRaised>(), this, "OnIntroEvent", 1);
        EventSubscription::Connect(ObjectSignal::Raised, introHandler);
        while (waitingForIntro)
            co_yield nullptr;
        EventSubscription::Disconnect(ObjectSignal::Raised, introHandler);
        // False when StartFirstSession did not load the scene. A failed unload is only logged and
        // the session goes on, since the intro itself is over.
        if (sceneLoaded)
        {
            if (!KestrumEngine::SceneManagement::SceneManager::UnloadScene(GuidedText(GuidanceSceneName)))
                GameLog::Error(corvane::String::Concat(GuidedText(kNoUnload), GuidedText(GuidanceSceneName)));
            sceneLoaded = false;
        }
        locks->TryRelease(lockKey);
        MarkFlag(1);
    }

    // Step 2: the welcome message.
    if (!IsFlagSet(2))
    {
        // Taken before the one-second pause, so that play is locked during the pause as well as
        // during the message.
        locks->Acquire(lockKey);
        co_yield KestrumEngine::WaitForSeconds::New(1.0f);
        co_yield StartCoroutine(MessageScreen::ShowAndWait(GuidedText(kWelcomeTitleKey), GuidedText(kWelcomeKey)));
        locks->TryRelease(lockKey);
        MarkFlag(2);
    }

    // Step 3: the first fights, then the game view blends into its layout.
    if (!IsFlagSet(3))
    {
        if (KestrumEngine::Object::op_Implicit(messageText))
            messageText->set_text(Localization::Get(GuidedText(kFirstFightsKey)));
        if (KestrumEngine::Object::op_Implicit(messagePanel))
            messagePanel->ShowActivate(true);
        // A player who is past stage 1 or has the upgrade at level 2 needs no fights: a count of
        // 10 passes all three waits below (under 1, under 2, up to 5) without a frame of waiting.
        // Otherwise the count starts at 0 and OnEncounterFinished raises it.
        finishedEncounters = CurrentStage() > 1 || TapUpgradeLevel() >= 2 ? 10 : 0;
        encounterHandler =
            EventSubscription::HandlerOf(corvane::ClassOf<EncounterEvent>(), this, "OnEncounterFinished", 1);
        EventSubscription::Connect(Encounter::Deactivated, encounterHandler);
        while (finishedEncounters < 1)
            co_yield nullptr;
        ClearMessage();
        corvane::Required(Game::get_Progress()).get_IdFlags()->Add(6);
        while (finishedEncounters < 2)
            co_yield nullptr;
        if (KestrumEngine::Object::op_Implicit(messagePanel))
            messagePanel->ShowActivate(true);
        // At level 2 or above there is no first upgrade left to save for, so the text is emptied
        // instead of naming a cost.
        if (KestrumEngine::Object::op_Implicit(messageText))
            messageText->set_text(
                TapUpgradeLevel() <= 1
                    ? Localization::GetWithArgs(GuidedText(kUpgradeCostKey), ShortAmountArgument(TapUpgradeCost()))
                    : corvane::String::Empty());
        // Ends at 5 coins or at the sixth finished encounter, whichever comes first, so a player
        // who spends the coins is not held here.
        while (finishedEncounters <= 5 && Coins() < 5.0)
            co_yield nullptr;
        EventSubscription::Disconnect(Encounter::Deactivated, encounterHandler);

        CameraViewportFitter::fullScreen = false;
        CameraViewportFitter::blend = true;
        // The blend starts at 0 and is applied before the first frame of the loop, so the view
        // moves off from the full-screen layout without a jump. Changes to these fields are
        // followed by ApplyScreenLayout throughout this step.
        CameraViewportFitter::blendAmount = 0.0f;
        ApplyScreenLayout();
        const float duration = 1.0f;
        float timer = duration;
        if (KestrumEngine::Object::op_Implicit(animatorHolder))
            animatorHolder->SetTrigger(GuidedText(kLayoutTrigger));
        do
        {
            co_yield nullptr;
            timer -= KestrumEngine::Time::get_deltaTime();
            // With frames of 0.4 seconds the timer goes 0.6, 0.2, -0.2 and the blend 0.4, 0.8,
            // 1.2; the clamp cuts the last to 1.
            CameraViewportFitter::blendAmount = KestrumEngine::Mathf::Clamp01(1.0f - timer / duration);
            ApplyScreenLayout();
        } while (timer > 0.0f);
        CameraViewportFitter::blendAmount = 1.0f;
        ApplyScreenLayout();
        // One frame is shown at the full blend before blending is switched off.
        co_yield nullptr;
        CameraViewportFitter::blend = false;
        ApplyScreenLayout();
        co_yield KestrumEngine::WaitForSeconds::New(0.5f);
        MarkFlag(3);
    }

    // The layout for the rest of the session.
    CameraViewportFitter::fullScreen = false;
    CameraViewportFitter::blend = false;
    // Needed outside step 3 too: a session resumed after flag 3 skips the blend and gets its
    // layout only here.
    ApplyScreenLayout();
    if (panels != nullptr)
        for (int32_t i = panels->get_Length() - 1; i >= 0; --i)
            if (KestrumEngine::Object::op_Implicit((*panels)[i]))
                (*panels)[i]->ShowActivate(true);
    // Built before step 4 because PointAt hands hintTargets to the pointer in each of the three
    // hints that follow.
    auto* extra = static_cast<HintExtraTarget*>(corvane::NewObject(corvane::ClassOf<HintExtraTarget>()));
    extra->target = extraHighlight;
    extra->margin = kExtraTargetMargin;
    extra->square = false;
    hintTargets = corvane::Array<HintExtraTarget*>::New(1);
    (*hintTargets)[0] = extra;

    // Step 4: the first tap upgrade.
    if (TapUpgradeLevel() <= 1)
    {
        // Read before the purchase: once the level rises, TapUpgradeCost would give the next
        // price, while EndPointing needs the one just paid.
        const double cost = TapUpgradeCost();
        co_yield StartCoroutine(WaitForScreens(cost));
        PointAt(upgradeButton, kFirstUpgradeKey, kUpgradePointerSize);
        // The pointer is awaited before the level is watched, so that EndPointing does not call
        // Hide before the pointer exists.
        while (!HintPointer::get_Exists())
            co_yield nullptr;
        while (TapUpgradeLevel() < 2)
            co_yield nullptr;
        co_yield StartCoroutine(EndPointing(upgradePointerTarget, cost));
    }
    // Marked outside the test, so that a player who already has level 2 completes the step without
    // the hint.
    MarkFlag(4);

    // Step 5: the second tap upgrade, or the coins spent elsewhere.
    if (TapUpgradeLevel() <= 2)
    {
        const double cost = TapUpgradeCost();
        co_yield StartCoroutine(ShowMessageRoutine(GuidedText(kUpgradeCostKey), ShortAmountArgument(cost)));
        co_yield StartCoroutine(WaitForScreens(cost));
        PointAt(upgradeButton, kSecondUpgradeKey, kUpgradePointerSize);
        while (!HintPointer::get_Exists())
            co_yield nullptr;
        // Spending the coins elsewhere also ends the step, since the player could no longer buy
        // what the pointer asks for. With a cost of 10, going from 12 coins to 7 ends it even
        // though the level is still 2.
        while (TapUpgradeLevel() <= 2 && Coins() >= cost)
            co_yield nullptr;
        co_yield StartCoroutine(EndPointing(upgradePointerTarget, cost));
    }
    MarkFlag(5);
    ClearMessage();

    // Step 6: the first hero.
    HeroDefinition* hero = HeroCatalog::FindById(GuidedText(kFirstHeroId));
    if (hero == nullptr)
        GameLog::Error(corvane::String::Concat(GuidedText(kNoFirstHero), GuidedText(kFirstHeroId)));
    // Ownership is read before the handler is connected, with no yield in between, so an unlock
    // cannot slip through. Reading it is needed because a hero unlocked earlier raises no new
    // event. OnHeroChanged does not look at which hero was unlocked.
    heroOwned = GuideRoster()->IsOwned(hero);
    heroHandler = EventSubscription::HandlerOf(corvane::ClassOf<HeroUnlockedEvent>(), this, "OnHeroChanged", 1);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, heroHandler);
    while (!heroOwned)
        co_yield nullptr;
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, heroHandler);
    MarkFlag(6);
    IdFlagsModel* ids = corvane::Required(Game::get_Progress()).get_IdFlags();
    ids->Add(7);
    ids->Add(8);

    // Step 7: the hero's first level-up.
    HeroState* state = GuideRoster()->GetHero(GuidedText(kFirstHeroId));
    if (state != nullptr && state->get_Level() <= 1)
    {
        const double heroCost = state->GetStats()->get_NextCost();
        // The message names the rounded cost but the wait uses the real one: for a cost of 12 the
        // text says 15 and the pointer comes at 12 coins.
        co_yield StartCoroutine(
            ShowMessageRoutine(GuidedText(kUpgradeCostKey), ShortAmountArgument(AnnouncedCost(heroCost))));
        co_yield StartCoroutine(WaitForScreens(heroCost));
        PointAt(heroButton, kHeroLevelKey, kHeroPointerSize);
        while (!HintPointer::get_Exists())
            co_yield nullptr;
        while (state->get_Level() < 2)
            co_yield nullptr;
        co_yield StartCoroutine(EndPointing(heroPointerTarget, heroCost));
    }
    MarkFlag(7);
    ClearMessage();
    // Repeated here because step 7 may have been skipped, so that the session ends with no lock,
    // focus or pointer of its own left, whichever way it took.
    locks->TryRelease(lockKey);
    InputFocus::Release();
    holdsFocus = false;
    HintPointer::Hide();
}
