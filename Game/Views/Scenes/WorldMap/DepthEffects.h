#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class MaterialLoader;
class PositionWatcher;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Material;
class Renderer;
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// Follows a target with its depth capped and scrubs a frozen animation by that depth: the state's
// normalized time grows from the low depth to the high one (kept below 1 so it never wraps).
class DepthAnimator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DepthAnimator, KestrumEngine::CorvaneBehaviour)

    void LateUpdate() { Follow(); }
    void ResetTime() { lastTime = -1.0f; }
    void Follow();

    KestrumEngine::Transform* target = nullptr;
    float maxDepth = 10.0f;
    PositionWatcher* mover = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    float lowDepth = 5.0f;
    float highDepth = 10.0f;
    float lastTime = -1.0f;
};

// Fades materials in while an object lies near enough along the zoom camera's view, with
// hysteresis at the border; it works once the player's progress counts something under key 0.
class FogZone : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FogZone, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void Update() { Refresh(); }
    void OnLoaded();
    void CopyMaterials();
    void ResetFade();
    bool IsActive();
    // The subject's distance along the view of the zoom's pivot; 1e10 without a zoom.
    float GetDistance();
    void Refresh();

    static constexpr char kDistanceProperty[] = "_FogDistance";
    static constexpr char kFogColourGlobal[] = "_MapFogColor";
    static constexpr float kNoZoomDistance = 1.0e10f;

    KestrumEngine::GameObject* subject = nullptr;
    MaterialLoader* loader = nullptr;
    KestrumEngine::Renderer* targetRenderer = nullptr;
    float nearDistance = 3.0f;
    float farDistance = 15.0f;
    float fadeSpeed = 1.0f;
    float enterDistance = 17.0f;
    float hysteresis = 1.0f;
    corvane::Array<KestrumEngine::Material*>* materials = nullptr;
    float alpha = 0.0f;
    bool inside = false;
    System::MulticastDelegate* loadedHandler = nullptr;
};
