/*
 * Drives two depth-dependent effects once a frame: one component copies a target's position and
 * turns its depth into a pose of an animation, the other fades a set of materials by a subject's
 * distance along the zoom camera's view. The fade first needs its material list, copied when the
 * component is enabled or, if the loader has not finished, when its event arrives. An active
 * refresh then goes from the distance to the inside state, the alpha and finally the materials.
 * The alpha and the inside state carry over between frames.
 */
#include "Game/Views/Scenes/WorldMap/DepthEffects.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Views/SceneFlow/MaterialLoader.h"
#include "Game/Views/Scenes/Views/PositionWatcher.h"
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

void DepthAnimator::Follow()
{
    if (!Object::op_Implicit(target))
        return;
    const Vector3 p = target->get_position();
    const float depth = Mathf::Min(p.z, maxDepth);
    get_transform()->set_position(Vector3(p.x, p.y, depth));
    if (Object::op_Implicit(mover))
        mover->RefreshOnMove();
    if (!Object::op_Implicit(animator))
        return;
    // With the limits 5 and 10, a depth of 7.5 gives 0.5; a depth of 10 gives 1, which is cut to
    // 0.9999.
    const float t = Mathf::Clamp(Mathf::InverseLerp(lowDepth, highDepth, depth), 0.0f, 0.9999f);
    // An unchanged time needs no new pose. The -1 from ResetTime lies outside the clamped range,
    // so the next call is sure to play.
    if (t == lastTime)
        return;
    lastTime = t;
    animator->Play(0, 0, t);
    // Play only sets the state's time; the zero-length update evaluates the pose at once, and
    // speed 0 then keeps the animator from advancing it on its own.
    animator->Update(0.0f);
    animator->set_speed(0.0f);
}

void FogZone::OnEnable()
{
    alpha = 0.0f;
    inside = false;
    // Keeps at least 0.1 between the entering and the leaving distance, even when the field is set
    // to zero or below, so that small movements at the border do not toggle the state.
    hysteresis = Mathf::Max(hysteresis, 0.1f);
    if (!Object::op_Implicit(loader) || loader->get_IsLoaded())
    {
        CopyMaterials();
        return;
    }
    loadedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnLoaded", 0);
    EventSubscription::Connect(loader->Loaded, loadedHandler);
}

void FogZone::OnDisable()
{
    if (Object::op_Implicit(loader))
        EventSubscription::Disconnect(loader->Loaded, loadedHandler);
}

void FogZone::OnLoaded()
{
    if (Object::op_Implicit(loader))
        EventSubscription::Disconnect(loader->Loaded, loadedHandler);
    CopyMaterials();
}

void FogZone::CopyMaterials()
{
    if (!Object::op_Implicit(targetRenderer))
        return;
    corvane::Array<KestrumEngine::Material*>* shared = targetRenderer->get_sharedMaterials();
    if (shared == nullptr)
        return;
    // Only the array is new; its entries are the same material objects, so what Refresh writes to
    // them shows wherever else they are used.
    materials = corvane::Array<KestrumEngine::Material*>::New(shared->get_Length());
    for (int32_t i = 0; i < shared->get_Length(); ++i)
        materials->UncheckedAt(static_cast<size_t>(i)) = shared->UncheckedAt(static_cast<size_t>(i));
}

void FogZone::ResetFade()
{
    alpha = 0.0f;
    inside = false;
}

// Needs both a positive count under key 0 and a copied material list, which lets Refresh loop over
// the list without a null check.
bool FogZone::IsActive()
{
    PlayerProgress* progress = Game::progress;
    KeyedCountsModel* counts = progress != nullptr ? progress->get_KeyedCounts() : nullptr;
    return counts != nullptr && counts->GetOrDefault(0) > 0 && materials != nullptr;
}

float FogZone::GetDistance()
{
    CameraZoom* zoom = CameraZoom::get_Instance();
    if (!Object::op_Implicit(zoom) || !Object::op_Implicit(subject))
        return kNoZoomDistance;
    const Vector3 v = subject->get_transform()->get_position() - zoom->get_transform()->get_position();
    const Vector3 f = zoom->get_transform()->get_forward().get_normalized();
    // The magnitude drops the sign, so a subject behind the view counts like one in front. An
    // offset of (3, 0, 4) with the forward direction (0, 0, 1) gives 4; the sideways 3 does not
    // matter.
    return Vector3::Project(v, f).get_magnitude();
}

void FogZone::Refresh()
{
    const bool active = IsActive();
    if (Object::op_Implicit(subject) && subject->get_activeSelf() != active)
        subject->SetActive(active);
    // While inactive, alpha and inside keep their values, and a later active frame goes on from
    // them.
    if (!active)
        return;
    const float d = GetDistance();
    // With the default fields the subject enters below 17 and leaves above 18; at 17.5 the state
    // stays as it was.
    if (!inside && d < enterDistance)
        inside = true;
    else if (inside && d > enterDistance + hysteresis)
        inside = false;
    const float step = KestrumEngine::Time::get_deltaTime() * fadeSpeed;
    if (inside && alpha < 1.0f)
        alpha = Mathf::Min(1.0f, alpha + step);
    else if (!inside && alpha > 0.0f)
        alpha = Mathf::Max(0.0f, alpha - step);
    const KestrumEngine::Color colour(1.0f, 1.0f, 1.0f, alpha);
    // With 3 and 15, a distance of 9 gives 0.5. This value follows the distance directly, while
    // the alpha moves over time.
    const float f = Mathf::Clamp01(Mathf::InverseLerp(nearDistance, farDistance, d));
    corvane::String* property = corvane::String::New(kDistanceProperty);
    for (KestrumEngine::Material* material : *materials)
    {
        if (!Object::op_Implicit(material))
            continue;
        material->set_color(colour);
        material->SetFloat(property, f);
    }
    KestrumEngine::Shader::SetGlobalColor(corvane::String::New(kFogColourGlobal),
                                          KestrumEngine::RenderSettings::get_fogColor());
    if (Object::op_Implicit(targetRenderer))
        targetRenderer->set_sharedMaterials(materials);
}

CORVANE_DEFINE_CLASS(DepthAnimator, GameAssembly, "", "DepthAnimator", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(maxDepth, corvane::kFieldPublic),
                     CORVANE_FIELD(mover, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(lowDepth, corvane::kFieldPublic), CORVANE_FIELD(highDepth, corvane::kFieldPublic),
                     CORVANE_FIELD(lastTime, corvane::kFieldPrivate), CORVANE_METHOD(LateUpdate),
                     CORVANE_METHOD(ResetTime), CORVANE_METHOD(Follow))
CORVANE_DEFINE_CLASS(FogZone, GameAssembly, "", "FogZone", corvane::kClassPublic,
                     CORVANE_FIELD(subject, corvane::kFieldPublic), CORVANE_FIELD(loader, corvane::kFieldPublic),
                     CORVANE_FIELD(targetRenderer, corvane::kFieldPublic),
                     CORVANE_FIELD(nearDistance, corvane::kFieldPublic),
                     CORVANE_FIELD(farDistance, corvane::kFieldPublic), CORVANE_FIELD(fadeSpeed, corvane::kFieldPublic),
                     CORVANE_FIELD(enterDistance, corvane::kFieldPublic),
                     CORVANE_FIELD(hysteresis, corvane::kFieldPublic), CORVANE_FIELD(materials, corvane::kFieldPrivate),
                     CORVANE_FIELD(alpha, corvane::kFieldPrivate), CORVANE_FIELD(inside, corvane::kFieldPrivate),
                     CORVANE_FIELD(loadedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(OnLoaded),
                     CORVANE_METHOD(CopyMaterials), CORVANE_METHOD(ResetFade), CORVANE_METHOD(IsActive),
                     CORVANE_METHOD(GetDistance), CORVANE_METHOD(Refresh))
