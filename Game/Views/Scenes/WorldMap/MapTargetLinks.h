#pragma once

#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Color.h"

class MapCamera;
class MapTargetLink;
class PanelVisibility;
class WorldMap;
namespace KestrumEngine
{
class Animator;
}

// Takes (the link pointed at).
class MapTargetLinkEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(MapTargetLinkEvent, System::MulticastDelegate)
    void Invoke(MapTargetLink* link);
};

// A tappable map object standing for another map target: its tap test and opening go to that
// target, and pointing at it announces it so that a pointer pans the map there and opens it.
class MapTargetLink : public MapTappable
{
    CORVANE_CLASS(MapTargetLink, MapTappable)

    virtual void Start() { set_Target(targetComponent); }
    void SetTargetComponent(MapTappable* component);
    corvane::Object* get_Target() { return target; }
    // Kept only when the object is a map target.
    void set_Target(corvane::Object* value) { target = AsMapTarget(value) != nullptr ? value : nullptr; }
    void Point();
    bool get_CanTap() override;
    bool TryOpen() override;
    virtual KestrumEngine::Transform* get_Transform();

    MapTappable* targetComponent = nullptr;
    corvane::Object* target = nullptr;

    static inline MapTargetLinkEvent* Pointed = nullptr;
};

// A link that always stands for the world map's current zone node.
class CurrentNodeLink : public MapTargetLink
{
    CORVANE_CLASS(CurrentNodeLink, MapTargetLink)

    void Start() override;
    void OnEnable();
    void OnDisable();
    void Rebind();

    WorldMap* worldMap = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};

// Pans the map camera to a pointed link's target and then opens it; its panel hides while the map
// presents a progress reset.
class MapTargetPointer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapTargetPointer, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void OnPointed(MapTargetLink* link);
    corvane::Enumerator PointAt(MapTargetLink* link);
    void OnResetStarted() { hidden = true; }
    void OnResetFinished() { hidden = false; }

    PanelVisibility* panel = nullptr;
    MapCamera* mapCamera = nullptr;
    bool hidden = false;
    System::MulticastDelegate* pointedHandler = nullptr;
    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* finishedHandler = nullptr;
};

// The colour and alpha of a dimming effect for a factor from 0 (normal) to 1 (dimmed).
class DimTint : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DimTint, KestrumEngine::CorvaneBehaviour)

    float AlphaAt(float t);
    KestrumEngine::Color ColorAt(float t);

    KestrumEngine::Color dimColor{0.6f, 0.6f, 0.6f, 1.0f};
    float dimAlpha = 0.4f;
    KestrumEngine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    float normalAlpha = 0.0f;
};

// Plays an animator trigger whenever its object is enabled.
class TriggerOnEnable : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TriggerOnEnable, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void SetHidden(bool hidden) { get_gameObject()->SetActive(!hidden); }

    static constexpr char kTrigger[] = "Enabled";

    KestrumEngine::Animator* animator = nullptr;
};
