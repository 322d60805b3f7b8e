#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BattleHeroView;
class HeroDefinition;
class HeroFigure;
class HeroPlaceMarker;
class HeroRewardGrant;
class HeroUnlockedArgs;
class HeroRoster;
class HeroState;
class StatModifier;
class UpgradeItem;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Material;
class ParticleSystem;
class Renderer;
class Transform;
}

// The hero a battle position shows now (empty id: none) and whether listeners should announce it.
class HeroSelection : public corvane::Object
{
    CORVANE_CLASS(HeroSelection, corvane::Object)
    static HeroSelection* New(int32_t kind, corvane::String* heroId, HeroFigure* figure, bool notify);

    int32_t kind = 0;
    corvane::String* heroId = nullptr;
    HeroFigure* figure = nullptr;
    bool notify = false;
};

// Takes the selection.
class HeroSelectionEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroSelectionEvent, System::MulticastDelegate)
    void Invoke(HeroSelection* selection);
};

// Takes the view concerned.
class BattleHeroViewEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(BattleHeroViewEvent, System::MulticastDelegate)
    void Invoke(BattleHeroView* view);
};

// One battle position: a figure per hero of its kind, of which it shows the kind's selected hero,
// switching between the owned heroes with an arc animation, levelling the shown hero up when it is
// tapped, and showing the state of the kind's boost item, which a press-lift-release gesture on
// the hero fires.
class BattleHeroView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BattleHeroView, KestrumEngine::CorvaneBehaviour)

public:
    using FigureTable = System::Collections::Generic::Dictionary<corvane::String*, HeroFigure*>;

    static constexpr float switchDuration = 0.35f;
    static constexpr float tapSlopFraction = 0.05f;
    static constexpr float wideSlopFraction = 0.1f;
    static constexpr float switchRollDegrees = 50.0f;
    static constexpr float offscreenMargin = 0.5f;
    static constexpr float kMaxLift = 3.0f;
    static constexpr float kFireProgress = 0.9f;
    static constexpr char kGlowProperty[] = "_Glow";
    static constexpr char kNotADefinitionWarning[] =
        "The battle hero view skips a catalogue element that is no definition with a table row";

    // Engine messages.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Update();

    // Showing heroes.
    void Refresh(bool force);
    void RefreshSoft() { Refresh(false); }
    void ShowNone();
    void Show(corvane::String* id);
    // False, changing nothing, for an id without a figure.
    bool ShowHero(corvane::String* id, bool forward, bool notify);
    void ShowSelected();
    void ShowRosterSelection();
    void ShowNext();
    void ShowPrevious();
    void SwitchTo(corvane::String* id, bool forward);
    void RebuildNeighbours();
    void ClearPreviews();
    void ClearPreviewNext();
    void ClearPreviewPrevious();
    HeroFigure* GetFigure(corvane::String* id);
    HeroFigure* GetCurrentFigure() { return GetFigure(currentId); }
    HeroState* GetHeroState(corvane::String* id);
    HeroState* GetCurrentHeroState() { return GetHeroState(currentId); }
    corvane::String* get_CurrentId() { return currentId; }
    bool HasHero();
    bool get_CanSwitch() { return !switching; }

    // Taps.
    void OnTapped();
    // Levels the hero up, or unlocks the kind's first hero without one.
    void LevelUpShownHero(HeroState* hero);

    // The boost item.
    void RefreshBoostItem();
    void SetGlow(float value);
    // Rises by half the frame time toward a higher target, drops at once to a lower one.
    void ApproachGlow(float target);
    void UpdateBoostState();
    void SetGlowVisible(bool visible);
    void UpdateReadyIndicator();
    void SetPlaceholderVisible(bool visible, bool dimmed);
    // Restarts the boost effect from its first particle.
    void PlayBoostEffect();

    // Event handlers.
    void OnHeroSelected(HeroState* hero);
    void OnHeroGranted(HeroRewardGrant* grant);
    void OnHeroUnlocked(HeroUnlockedArgs* args);
    void OnTierCompleted(HeroState* hero, bool firstTime);
    void OnHeroLevelled(HeroState* hero, int32_t levels);
    void OnItemsChanged(UpgradeItem* item);
    void OnHeroAvailable(HeroDefinition* definition);
    // Holds the boost animator's flag while the started modifier runs; bound where the view is placed.
    void OnBoostStarted(StatModifier* modifier);
    corvane::Enumerator HoldBoostFlag(StatModifier* modifier);

    // The boost gesture; offsets are of the touch from its start, in screen units.
    void OnPress(float x, float y, float z);
    void OnRelease(float x, float y);
    void OnCancel();
    void ResetGesture();
    bool IsLiftHalfway();
    bool IsLiftComplete();
    float get_liftProgress() { return liftProgress; }
    bool get_armed() { return armed; }
    bool get_pressed() { return pressed; }

    // Figure placement: x = 0 at home, 1 just beyond the left screen edge, -1 beyond the right,
    // along an arc of arcHeight, rolled by up to 50 degrees.
    void PlaceFigure(KestrumEngine::Transform* figure, float x);
    // An id without a figure is ignored.
    void PreviewAt(corvane::String* id, float x);
    void PreviewNext(corvane::String* id);
    void PreviewPrevious(corvane::String* id);
    KestrumEngine::Vector3 get_CentrePosition();
    void TouchCurrentFigure();
    static float get_TapSlopSquared();
    static float get_WideSlop();
    static float get_MaxLift() { return kMaxLift; }

    int32_t kind = 0;
    KestrumEngine::Renderer* bodyRenderer = nullptr;
    KestrumEngine::Renderer* glowRenderer = nullptr;
    KestrumEngine::ParticleSystem* boostEffect = nullptr;
    KestrumEngine::Animator* boostAnimator = nullptr;
    float arcHeight = 1.0f;
    KestrumEngine::Transform* centre = nullptr;
    KestrumEngine::GameObject* unlockEffectPrefab = nullptr;
    KestrumEngine::GameObject* readyIndicator = nullptr;
    FigureTable* figures = nullptr;
    corvane::String* currentId = nullptr;
    corvane::String* nextId = nullptr;
    corvane::String* previousId = nullptr;
    corvane::String* previewNextId = nullptr;
    corvane::String* previewPreviousId = nullptr;
    KestrumEngine::Vector2 dragOffset{0.0f, 0.0f};
    KestrumEngine::Vector2 restOffset{0.0f, 0.0f};
    bool switching = false;
    float switchTime = 0.0f;
    bool switchForward = false;
    KestrumEngine::Material* glowMaterial = nullptr;
    HeroDefinition* defaultDefinition = nullptr;
    HeroPlaceMarker* placeholder = nullptr;
    UpgradeItem* boostItem = nullptr;
    int32_t boostModifierId = 0;
    float glowValue = 1.0f;
    float liftProgress = 0.0f;
    bool armed = false;
    bool pressed = false;

    static inline int32_t boostActiveHash = 0;
    static constexpr char kBoostActiveParameter[] = "BoostActive";
    static inline HeroSelectionEvent* selectionChanged = nullptr;
    static inline BattleHeroViewEvent* tapped = nullptr;
    static inline BattleHeroViewEvent* armedEvent = nullptr;
    static inline BattleHeroViewEvent* released = nullptr;

private:
    static HeroRoster* Roster();
    bool IsEmpty(corvane::String* id);
    void SwitchIfOfKind(HeroState* hero, bool forward);
    bool CanBoost();
    // The modifier of the boost item; null without one.
    StatModifier* BoostModifier();
    void SetDragFrom(float x, float y, float z);
    void PreviewBeside(corvane::String*& slot, corvane::String* other, corvane::String* id, float x);
    void ClearPreview(corvane::String*& slot, corvane::String* other);
    void Raise(BattleHeroViewEvent* event);
    void Connect();
    void Disconnect();

    System::MulticastDelegate* selectedHandler = nullptr;
    System::MulticastDelegate* grantedHandler = nullptr;
    System::MulticastDelegate* tierHandler = nullptr;
    System::MulticastDelegate* levelledHandler = nullptr;
    System::MulticastDelegate* itemsHandler = nullptr;
    System::MulticastDelegate* unlockedHandler = nullptr;
};
