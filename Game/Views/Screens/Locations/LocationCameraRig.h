#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class Camera;
}
namespace System
{
class MulticastDelegate;
}

// Keeps a camera's viewport on the configured rectangle: A, or B while the viewport mode asks for
// the alternate one; the scene flow may ask for the full screen instead, or for a blend between the
// full screen and the rectangle.
class CameraViewportFitter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CameraViewportFitter, KestrumEngine::CorvaneBehaviour)

public:
    // The fitter of the component's object, added when missing; null for a null component.
    static CameraViewportFitter* Attach(KestrumEngine::Component* component);
    void OnEnable();
    void OnDisable();
    void Apply();
    void ApplyRect(bool useB);
    // The rectangle the camera gets for the flags and the configured rectangles A and B.
    static KestrumEngine::Rect FittedRect(bool useB, KestrumEngine::Rect a, KestrumEngine::Rect b);

    KestrumEngine::Camera* camera = nullptr;
    System::MulticastDelegate* changedHandler = nullptr;

    static inline bool fullScreen = false;
    static inline bool blend = false;
    static inline float blendAmount = 0.0f;

private:
    KestrumEngine::Camera* ResolveCamera();
};

// The camera of a location with the animator that plays its moves.
class LocationCameraRig : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocationCameraRig, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void TriggerDefault();
    void SetTrigger(corvane::String* name);

    KestrumEngine::Camera* camera = nullptr;
    KestrumEngine::Animator* animator = nullptr;

    // The camera moves; the first is the default one.
    static constexpr char kDefaultTrigger[] = "cameraIdle";
    static constexpr char kShakeTrigger[] = "cameraShake";
    static constexpr char kZoomTrigger[] = "cameraZoom";
};
