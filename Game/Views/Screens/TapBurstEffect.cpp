/*
 * Shows a particle burst at a tap, using a fixed pool instead of creating objects per tap. The
 * pool makes its bursts inactive in Awake, and Spawn plays the one at nextIndex if it is free. The
 * host object's active flag is the shared sign of use: Play switches it on, and the burst's own
 * Update switches it off when the effect is over.
 */
#include "Game/Views/Screens/TapBurstEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"

#include <algorithm>

using KestrumEngine::Object;
using KestrumEngine::Vector3;

void TapBurstEffect::Awake()
{
    animator = GetComponent<KestrumEngine::Animator>();
}

bool TapBurstEffect::get_IsActive()
{
    return get_gameObject()->get_activeSelf();
}

float TapBurstEffect::GetScale(float strength)
{
    if (strength == 0.0f)
        return 1.0f;
    if (strength < minValue)
        return minScale;
    if (strength > maxValue)
        return maxScale;
    // The strength's place in the range, 0 to 1. With the default fields and no curve, 0.015 lies
    // about halfway, giving 0.6 + 0.4 * 0.5 = 0.8.
    const float along = (strength - minValue) / (maxValue - minValue);
    const float shaped = scaleCurve != nullptr ? scaleCurve->Evaluate(along) : along;
    // The clamp keeps a curve that overshoots 0 to 1 from pushing the scale outside minScale to
    // maxScale.
    return minScale + (maxScale - minScale) * std::clamp(shaped, 0.0f, 1.0f);
}

void TapBurstEffect::Play(float strength, float x, float y)
{
    KestrumEngine::GameObject* host = get_gameObject();
    // Switching the host on also marks the burst as taken, since get_IsActive reads this same
    // flag.
    if (!host->get_activeSelf())
        host->SetActive(true);
    // An overlay canvas has no camera: its world space is the screen's.
    KestrumEngine::Camera* camera = Object::op_Implicit(canvas) ? canvas->get_worldCamera() : nullptr;
    const Vector3 point =
        Object::op_Implicit(camera) ? camera->ScreenToWorldPoint(Vector3(x, y, 0.0f)) : Vector3(x, y, 0.0f);
    // Only x and y come from the tap; the depth is fixed whatever the camera conversion returned.
    get_transform()->set_position(Vector3(point.x, point.y, kDepth));

    const float scale = GetScale(strength);
    if (particles == nullptr)
        return;
    for (KestrumEngine::ParticleSystem* system : *particles)
    {
        if (!Object::op_Implicit(system))
            continue;
        system->get_transform()->set_localScale(Vector3(scale, scale, scale));
        system->Stop(false);
        system->Play(false);
    }
}

void TapBurstEffect::Update()
{
    // Only the first system is asked. A later one that plays longer does not keep the burst shown
    // and is hidden with the host.
    if (particles != nullptr && particles->get_Length() > 0 && Object::op_Implicit((*particles)[0]) &&
        (*particles)[0]->get_isPlaying())
        return;
    if (Object::op_Implicit(animator) &&
        animator->GetCurrentAnimatorStateInfo(0).MatchesName(corvane::String::New(kPlayingState)))
        return;
    KestrumEngine::GameObject* host = get_gameObject();
    if (host->get_activeSelf())
        host->SetActive(false);
}

void TapBurstPool::Awake()
{
    pool = corvane::Array<TapBurstEffect*>::New(poolSize);
    KestrumEngine::Transform* parent = corvane::Required(canvas).get_transform();
    for (int32_t i = 0; i < poolSize; ++i)
    {
        auto* burst = static_cast<TapBurstEffect*>(Object::Instantiate(prefab));
        // Inactive means free to Spawn, so a new burst must not stay active.
        burst->get_gameObject()->SetActive(false);
        burst->get_transform()->SetParent(parent);
        // Set after parenting, so the local scale is 1 under the canvas whatever SetParent did to
        // it.
        burst->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        burst->canvas = canvas;
        (*pool)[static_cast<size_t>(i)] = burst;
    }
}

void TapBurstPool::Spawn(TapHit*, float strength, float x, float y)
{
    TapBurstEffect* burst = corvane::Required(pool)[static_cast<size_t>(nextIndex)];
    // A busy burst drops the tap and leaves nextIndex where it is, so the next tap tries the same
    // burst again; the other bursts are not searched.
    if (burst->get_IsActive())
        return;
    burst->Play(strength, x, y);
    // Wraps from 19 back to 0.
    nextIndex = nextIndex + 1 == poolSize ? 0 : nextIndex + 1;
}

CORVANE_DEFINE_CLASS(TapBurstEffect, GameAssembly, "", "TapBurstEffect", corvane::kClassPublic,
                     CORVANE_FIELD(particles, corvane::kFieldPublic), CORVANE_FIELD(minValue, corvane::kFieldPublic),
                     CORVANE_FIELD(maxValue, corvane::kFieldPublic), CORVANE_FIELD(minScale, corvane::kFieldPublic),
                     CORVANE_FIELD(maxScale, corvane::kFieldPublic), CORVANE_FIELD(scaleCurve, corvane::kFieldPublic),
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Update), CORVANE_METHOD(Play), CORVANE_METHOD(GetScale),
                     CORVANE_METHOD(get_IsActive))
CORVANE_DEFINE_CLASS(TapBurstPool, GameAssembly, "", "TapBurstPool", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(pool, corvane::kFieldPrivate), CORVANE_FIELD(nextIndex, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Spawn))
