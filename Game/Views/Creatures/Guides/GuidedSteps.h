#pragma once

#include "Game/Views/Screens/StepBehaviour.h"
#include "Platform/Corvane/Array.h"

class Encounter;
class HeroDefinition;
class HeroUnlockedArgs;
class HintExtraTarget;
class PanelVisibility;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
class RectTransform;
class Transform;
}

// The guide of a new player's first session: the scripted first run (intro, welcome, the first
// fights, the first two tap upgrades, the first hero and its first level), whose steps are kept
// as the step flags 1 to 7 of the progress so that a restarted game goes on at the first step not
// done; later, until the player is counted past the guidance, a hint at the cheapest hero the
// player can afford and, from stage 7, a reminder to reach stage 10. Every lock and focus the
// guide takes is let go when the step is completed, also in the middle of a step.
class GuidedSteps : public StepBehaviour
{
    CORVANE_CLASS(GuidedSteps, StepBehaviour)

public:
    StepKind get_Kind() override { return StepKind::FirstRunGuide; }
    static StepKind get_StepKind() { return StepKind::FirstRunGuide; }
    // The first session's routine.
    corvane::Enumerator Run() override { return FirstSessionRoutine(); }
    // The first session's preparation; it always lets the run start.
    bool CanStart() override { return StartFirstSession(); }
    void Complete() override;

    void Awake() { StepBehaviour::Awake(); }
    // Starts the first session while it is not done, and listens for the player's progress.
    void Start();
    // Looks for an affordable hero to hint at.
    void Update() { CheckHeroHint(); }
    void OnDisable() { Unsubscribe(); }
    void OnDestroy();

    void ResetFlags();
    void TrySubscribe();
    // The player is not counted past the guidance yet: keyed count 0 is below 1.
    static bool NeedsGuidance();
    void Subscribe();
    void Unsubscribe();
    void Finish();
    void OnProgress();
    void CheckHeroHint();
    // The pointer effect of a hero kind; kind 2 and unknown kinds take the first.
    KestrumEngine::GameObject* GetPointerPrefab(int32_t kind);
    static void MarkIntroSeen();
    bool StartFirstSession();
    static corvane::Object* get_LayoutTarget();
    static void ApplyScreenLayout();
    void ClearMessage();
    // A pointer effect at the target, emitting `count`; the prefab must be an anchored effect.
    void SpawnPointer(KestrumEngine::Transform* target, int32_t count);

    corvane::Enumerator WaitForStageRoutine(int32_t stage);
    corvane::Enumerator HeroHintRoutine(HeroDefinition* hero);
    corvane::Enumerator ShowMessageRoutine(corvane::String* key, corvane::Array<corvane::Object*>* arguments);
    corvane::Enumerator FirstSessionRoutine();

    // The hero level cost a message names: rounded up to a multiple of 5 (12 shows 15).
    static double AnnouncedCost(double cost);

    void OnIntroEvent(corvane::String* text);
    void OnEncounterFinished(Encounter*) { ++finishedEncounters; }
    void OnHeroChanged(HeroUnlockedArgs*) { heroOwned = true; }

    static constexpr int32_t MinStage = 7;
    static constexpr int32_t kTargetStage = 10;
    static constexpr char GuidanceSceneName[] = "GuidanceIntro";
    static constexpr char kIntroDoneSignal[] = "IntroDone";
    static constexpr char kFirstHeroId[] = "Aldric";
    static constexpr char kReachStageKey[] = "guide.reach_stage";
    static constexpr char kHeroHintKey[] = "guide.hero_hint";
    static constexpr char kWelcomeTitleKey[] = "guide.welcome.title";
    static constexpr char kWelcomeKey[] = "guide.welcome";
    static constexpr char kFirstFightsKey[] = "guide.first_fights";
    static constexpr char kUpgradeCostKey[] = "guide.upgrade_cost";
    static constexpr char kFirstUpgradeKey[] = "guide.first_upgrade";
    static constexpr char kSecondUpgradeKey[] = "guide.second_upgrade";
    static constexpr char kHeroLevelKey[] = "guide.hero_level";
    static constexpr char kLayoutTrigger[] = "GameLayout";
    static constexpr char kShortFormat[] = "0.##";
    static constexpr char kNotAnchoredEffect[] = "The guide's pointer is not an anchored effect";
    static constexpr char kNoUnload[] = "The guide could not unload its scene ";
    static constexpr char kNoFirstHero[] = "The guide's first hero is not in the hero catalogue: ";
    static constexpr float kUpgradePointerSize = 40.0f;
    static constexpr float kHeroPointerSize = 150.0f;
    static constexpr float kExtraTargetMargin = 20.0f;

    // Scene references.
    corvane::Array<PanelVisibility*>* panels = nullptr;
    KestrumEngine::GameObject* layoutFlag = nullptr;
    ::Text* messageText = nullptr;
    PanelVisibility* messagePanel = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* pointerPrefabs = nullptr;
    KestrumEngine::GameObject* pointerPrefab = nullptr;
    KestrumEngine::Transform* pointerParent = nullptr;
    KestrumEngine::Animator* animatorHolder = nullptr;
    KestrumEngine::RectTransform* upgradeButton = nullptr;
    KestrumEngine::RectTransform* heroButton = nullptr;
    KestrumEngine::RectTransform* extraHighlight = nullptr;
    KestrumEngine::Transform* upgradePointerTarget = nullptr;
    KestrumEngine::Transform* heroPointerTarget = nullptr;

    bool routineRunning = false;
    bool subscribed = false;
    bool suspended = false;
    bool sceneLoaded = false;

    // What the first session's routine waits on.
    bool waitingForIntro = false;
    int32_t finishedEncounters = 0;
    bool heroOwned = false;
    bool holdsFocus = false;
    corvane::Array<HintExtraTarget*>* hintTargets = nullptr;
    System::MulticastDelegate* progressHandler = nullptr;
    System::MulticastDelegate* introHandler = nullptr;
    System::MulticastDelegate* encounterHandler = nullptr;
    System::MulticastDelegate* heroHandler = nullptr;

private:
    // The first session's hint at one button: focus, lock, pointer.
    void PointAt(KestrumEngine::RectTransform* button, const char* textKey, float size);
    // The pointer gone, the effect at the target, then focus and lock let go after 2 seconds.
    corvane::Enumerator EndPointing(KestrumEngine::Transform* target, double cost);
    // While the coins are below the cost or the shop is open, then while any screen is open.
    static corvane::Enumerator WaitForScreens(double cost);
    static bool IsFlagSet(int32_t flag);
    static void MarkFlag(int32_t flag);
    static int32_t CurrentStage();
    static int32_t TapUpgradeLevel();
    static double TapUpgradeCost();
    static double Coins();
    void StopListening();
};
