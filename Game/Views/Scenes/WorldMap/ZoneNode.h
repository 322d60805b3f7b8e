#pragma once

#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector3.h"

class HeroDefinition;
class HeroUnlock;
class PolylinePath;
class SessionBase;
class SessionMarker;
class ZoneDefinition;
namespace KestrumEngine
{
class Animator;
class Component;
class GameObject;
class Material;
class Renderer;
class SpriteRenderer;
class TextMesh;
}

// The icon of one featured stage of a zone.
class ZoneBossIcon : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ZoneBossIcon, KestrumEngine::CorvaneBehaviour)

    void Show(HeroDefinition* definition, bool visible);

    KestrumEngine::GameObject* root = nullptr;
    KestrumEngine::SpriteRenderer* sprite = nullptr;
};

// The world-map object of one zone: its name, the player's stage in it, its locked, completed or
// current state on its animator, icons of its featured stages, and the markers of the friends
// whose highest stage lies in it (with the anchor of the player's own marker) along its path. The
// first tap selects it, a tap on the selected node opens the zone's details. A node whose zone is
// not in the zone table shows locked, without progress.
class ZoneNode : public MapTappable, public IMapTarget
{
    CORVANE_CLASS(ZoneNode, MapTappable)

    using MarkerList = System::Collections::Generic::List<SessionMarker*>;
    using IconList = System::Collections::Generic::List<ZoneBossIcon*>;
    using EntryList = System::Collections::Generic::List<HeroUnlock*>;
    using SessionList = System::Collections::Generic::List<SessionBase*>;
    using FractionList = System::Collections::Generic::List<float>;

    static void Deselect();
    static void SetSelectedTarget(corvane::Object* target) { SelectedTarget = target; }
    static void SetActiveTarget(corvane::Object* target) { ActiveTarget = target; }
    static void SetActiveTargetOpened(corvane::Object* target, bool) { ActiveTarget = target; }
    // The class's own handlers on its events, so that they never hold an empty list.
    static void EnsureClassHandlers();

    void Awake();
    void OnEnable();
    void OnDisable();

    ZoneDefinition* get_Definition();
    void EnsureReferences();
    void ShowCurrent();
    void Show(int32_t stage, bool instant);
    void RefreshName();
    void SetSelected(bool value) override;
    KestrumEngine::Transform* get_Transform() override { return get_transform(); }
    void Open(bool fromTap) override;
    bool get_CanOpen() override { return true; }
    void OnOtherSelected(corvane::Object* other);
    void OnDetailsOpenedAnywhere(corvane::Object*, bool) { SetSelected(false); }
    void OnDetailsClosed(bool accepted);
    bool OnTap(bool fromTap, KestrumEngine::Vector2 screenPosition) override;
    bool get_CanTap() override { return true; }
    bool TryOpen() override;
    void AttachMarker(SessionMarker* marker);
    void PlayCompletionEffect(bool big);
    void RefreshSessionMarkers();
    void ClearSessionMarkers();
    // Widens the smallest gaps of the sorted fractions (in 0..1) toward 1 / (n + 2), at most 3n
    // passes.
    static void SpreadFractions(FractionList* fractions);
    static void DebugPrint(FractionList* values);

    static constexpr char kSelectedParameter[] = "Selected";
    static constexpr char kLockedParameter[] = "Locked";
    static constexpr char kCompletedParameter[] = "Completed";
    static constexpr char kLockedTrigger[] = "ShowLocked";
    static constexpr char kCompletedTrigger[] = "ShowCompleted";
    static constexpr char kCurrentTrigger[] = "ShowCurrent";
    static constexpr char kProgressProperty[] = "_Progress";
    static constexpr char kStageFormat[] = "{1}/{2}";
    static constexpr char kDebugPrefix[] = "Zone node fractions: ";
    static constexpr char kDebugSeparator[] = ", ";

    int32_t zoneIndex = 0;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::TextMesh* nameLabel = nullptr;
    KestrumEngine::TextMesh* stageLabel = nullptr;
    KestrumEngine::Renderer* progressRenderer = nullptr;
    KestrumEngine::GameObject* currentIndicator = nullptr;
    KestrumEngine::Transform* markerAnchor = nullptr;
    bool hidePlayerMarker = false;
    KestrumEngine::Object* completionEffectPrefab = nullptr;
    KestrumEngine::Transform* completionEffectParent = nullptr;
    SessionMarker* sessionMarkerPrefab = nullptr;
    PolylinePath* path = nullptr;
    KestrumEngine::Transform* sessionMarkerParent = nullptr;
    int32_t maxOtherSessions = 10;
    KestrumEngine::Vector3 sessionMarkerOffset{1.0f, 0.0f, 0.0f};
    KestrumEngine::Component* bossIconRoot = nullptr;
    KestrumEngine::Object* bossIconPrefab = nullptr;
    KestrumEngine::Vector3 bossIconSpacing{0.0f, 0.0f, 0.0f};
    bool locked = false;
    bool completed = false;
    bool selected = false;
    bool opening = false;
    ZoneDefinition* definition = nullptr;
    KestrumEngine::Material* progressMaterial = nullptr;
    MarkerList* sessionMarkers = nullptr;
    IconList* bossIcons = nullptr;
    EntryList* bossEntries = nullptr;
    System::MulticastDelegate* otherSelectedHandler = nullptr;
    System::MulticastDelegate* openedAnywhereHandler = nullptr;
    System::MulticastDelegate* friendsHandler = nullptr;
    System::MulticastDelegate* sessionHandler = nullptr;

    static inline MapTargetEvent* Selected = nullptr;
    static inline MapTargetOpenedEvent* DetailsOpened = nullptr;
    static inline MapTargetEvent* DetailsClosed = nullptr;
    // The map-target objects last selected and last opened or closed.
    static inline corvane::Object* SelectedTarget = nullptr;
    static inline corvane::Object* ActiveTarget = nullptr;

private:
    void ShowBossIcons(int32_t stage);
    void EnsureBossIcons(int32_t n);
};
