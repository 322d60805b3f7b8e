/*
 * Sets a camera's viewport from the configured rectangles and passes animation triggers to a
 * location's animator. When a rig wakes it attaches a fitter to its camera's object; the fitter
 * applies the rectangle when enabled and again each time ViewportMode::Changed is raised. The
 * choice between full screen, blend and configured rectangle rests on static flags that all
 * fitters share. Changing those flags moves no camera by itself: they are read the next time Apply
 * or ApplyRect runs.
 */
#include "Game/Views/Screens/Locations/LocationCameraRig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Screens/Locations/ViewportMode.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"

using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Rect;

// Reuses a fitter already on the object, so attaching twice does not leave two fitters setting the
// same camera.
CameraViewportFitter* CameraViewportFitter::Attach(KestrumEngine::Component* component)
{
    if (!Object::op_Implicit(component))
        return nullptr;
    KestrumEngine::GameObject* owner = component->get_gameObject();
    auto* fitter = owner->GetComponent<CameraViewportFitter>();
    if (!Object::op_Implicit(fitter))
        fitter = owner->AddComponent<CameraViewportFitter>();
    fitter->ResolveCamera();
    return fitter;
}

void CameraViewportFitter::OnEnable()
{
    changedHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                    *corvane::ClassOf<CameraViewportFitter>().FindMethod("Apply", 0));
    EventSubscription::Connect(ViewportMode::Changed, changedHandler);
    // The mode may have changed while the fitter was disabled and not listening, so the current
    // state is applied at once.
    Apply();
}

void CameraViewportFitter::OnDisable()
{
    EventSubscription::Disconnect(ViewportMode::Changed, changedHandler);
}

// Takes no parameters because the Changed event calls it as a plain Action; the mode is read from
// ViewportMode at that moment.
void CameraViewportFitter::Apply()
{
    ApplyRect(ViewportMode::UseAlternate);
}

void CameraViewportFitter::ApplyRect(bool useB)
{
    KestrumEngine::Camera* target = ResolveCamera();
    if (target == nullptr)
        return;
    // Without a configuration there is no rectangle to keep to: the camera keeps the whole screen.
    PresentationConfig* config = PresentationConfig::get_Current();
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    target->set_rect(config != nullptr ? FittedRect(useB, config->cameraRectA, config->cameraRectB) : whole);
}

// Full screen wins over the blend, and the blend over the plain rectangle. A blend amount of 0
// gives the whole screen and 1 the configured rectangle.
Rect CameraViewportFitter::FittedRect(bool useB, Rect a, Rect b)
{
    if (fullScreen)
        return Rect{0.0f, 0.0f, 1.0f, 1.0f};
    const Rect configured = useB ? b : a;
    if (!blend)
        return configured;
    // Position runs from 0 and size from 1, the values of the whole screen. For a configured {0.2,
    // 0, 0.6, 1} and an amount of 0.5 the result is {0.1, 0, 0.8, 1}.
    return Rect{Mathf::Lerp(0.0f, configured.x, blendAmount), Mathf::Lerp(0.0f, configured.y, blendAmount),
                Mathf::Lerp(1.0f, configured.width, blendAmount), Mathf::Lerp(1.0f, configured.height, blendAmount)};
}

// Keeps a camera that is already assigned and otherwise looks on its own object, storing what it
// finds. A reference that fails the engine's object test comes back as plain null, so ApplyRect
// can compare with nullptr.
KestrumEngine::Camera* CameraViewportFitter::ResolveCamera()
{
    if (!Object::op_Implicit(camera))
        camera = GetComponent<KestrumEngine::Camera>();
    return Object::op_Implicit(camera) ? camera : nullptr;
}

void LocationCameraRig::Awake()
{
    // A rig without a camera is allowed: Attach returns null for it and adds nothing.
    CameraViewportFitter::Attach(camera);
}

void LocationCameraRig::TriggerDefault()
{
    SetTrigger(corvane::String::New(kDefaultTrigger));
}

void LocationCameraRig::SetTrigger(corvane::String* name)
{
    // A location without an animator has no camera moves, so the trigger is dropped.
    if (Object::op_Implicit(animator))
        animator->SetTrigger(name);
}

// OnEnable finds Apply by this name with no parameters; the entry and the lookup string must stay
// the same.
CORVANE_DEFINE_CLASS(CameraViewportFitter, GameAssembly, "", "CameraViewportFitter", corvane::kClassPublic,
                     CORVANE_FIELD(camera, corvane::kFieldPublic),
                     CORVANE_FIELD(changedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(fullScreen, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(blend, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(blendAmount, corvane::kFieldPublic), CORVANE_METHOD(Attach),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Apply),
                     CORVANE_METHOD(ApplyRect))
CORVANE_DEFINE_CLASS(LocationCameraRig, GameAssembly, "", "LocationCameraRig", corvane::kClassPublic,
                     CORVANE_FIELD(camera, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(TriggerDefault), CORVANE_METHOD(SetTrigger))
