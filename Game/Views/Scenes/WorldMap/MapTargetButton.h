#pragma once

#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Vector3.h"

class MapCamera;
class MapTargetButton;
namespace KestrumEngine
{
class Camera;
class CanvasGroup;
class Component;
class GameObject;
class RectTransform;
class TextMesh;
}

// Takes (the button pressed).
class MapTargetButtonEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(MapTargetButtonEvent, System::MulticastDelegate)
    void Invoke(MapTargetButton* button);
};

// A heads-up button standing for one map object: placed at the object's screen position, its
// arrow turned toward it, faded in as the object nears or leaves the edge of the view.
class MapTargetButton : public MapTappable
{
    CORVANE_CLASS(MapTargetButton, MapTappable)

    // Subclasses call it first from their own.
    virtual void Awake();
    void SetTarget(MapTappable* value);
    bool get_CanTap() override;
    bool TryOpen() override;
    virtual KestrumEngine::Transform* get_TargetTransform();
    // The button's click: announces it, so that the layer pans to the target and opens it.
    void Point();
    void SetAngle(float degrees);
    void SetVisibility(float v);
    // At the anchored position; (vx, vy) is the target's normalized place in the layer's area.
    void Place(KestrumEngine::Vector3 position, float vx, float vy);
    corvane::Object* get_MapTarget() { return mapTarget; }
    void set_MapTarget(corvane::Object* value) { mapTarget = AsMapTarget(value) != nullptr ? value : nullptr; }

    KestrumEngine::RectTransform* rectTransform = nullptr;
    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    KestrumEngine::GameObject* visibleObject = nullptr;
    KestrumEngine::Transform* arrow = nullptr;
    MapTappable* target = nullptr;
    // The target when it is a map target, else null.
    corvane::Object* mapTarget = nullptr;

    static inline MapTargetButtonEvent* Pointed = nullptr;
};

// Places every button of the map each frame and, when one is pressed, pans the map camera to its
// target and opens it.
class MapTargetButtonLayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapTargetButtonLayer, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void OnEnable();
    void OnDisable();
    void LateUpdate();
    void OnPointed(MapTargetButton* button);
    void UpdateButton(MapTargetButton* button);
    // The point of the layer's area standing for the world position, and the position's normalized
    // place in the area (clamped to it). A position behind the camera is mirrored.
    KestrumEngine::Vector2 ScreenPoint(KestrumEngine::Vector3 position, float& vx, float& vy);
    corvane::Enumerator PointAt(MapTargetButton* button);

    corvane::Array<MapTargetButton*>* buttons = nullptr;
    KestrumEngine::RectTransform* area = nullptr;
    KestrumEngine::Camera* worldCamera = nullptr;
    KestrumEngine::Component* canvasObject = nullptr;
    MapCamera* mapCamera = nullptr;
    KestrumEngine::RectTransform* canvasRect = nullptr;
    System::MulticastDelegate* pointedHandler = nullptr;
};

// The label of the zone-completion effect.
class CompletionEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CompletionEffect, KestrumEngine::CorvaneBehaviour)

    void Play(bool big);

    static constexpr char kLabelKey[] = "map.zone_completed";

    KestrumEngine::TextMesh* label = nullptr;
    KestrumEngine::GameObject* bigObject = nullptr;
};
