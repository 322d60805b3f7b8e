/*
 * Plays a hero's idle and attack animations and turns animation events into hits, projectiles and
 * effects. Attack stores the caller's callback in pendingHit and starts the animation; OnHit or
 * OnShoot later runs it, directly or through a HeroShotArrival when a projectile was launched. The
 * callback is cleared as it is taken, so the several paths that can deliver it do so once. The
 * table of animation states is built once, from attackVariantCount, and targetPoint holds the
 * point of the coming shot until OnShoot picks the next.
 */
#include "Game/Views/Creatures/HeroViews/HeroModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Creatures/Common/CurrentTarget.h"
#include "Game/Views/Creatures/HeroViews/HeroAnimator.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/TapLoop/EffectPool.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>
#include <string>

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Quaternion;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

// The figure is placed at the parent's origin after parenting, since the local position is
// relative to the parent.
HeroModel* HeroModel::Create(Object* prefab, Transform* parent)
{
    const Vector3 at = Object::op_Implicit(parent) ? parent->get_position() : Vector3(0.0f, 0.0f, 0.0f);
    auto* clone = KestrumEngine::StrictCast<GameObject>(Object::Instantiate(prefab, at, Quaternion::get_identity()));
    clone->get_transform()->SetParent(parent, true);
    clone->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    HeroModel* model = clone->GetComponent<HeroModel>();
    if (!Object::op_Implicit(model))
    {
        // A prefab without the component still works as a plain figure: the added one has no
        // projectile or effects, so OnShoot delivers the hit at once.
        model = clone->AddComponent<HeroModel>();
        model->attackVariantCount = 1;
    }
    // Has to follow the variant count, because Init builds the table from it and later changes to
    // the count are not picked up.
    model->Init();
    return model;
}

// Running it again lifts a hold and drops a pending hit without delivering it, but keeps the table
// already built. The animator must be found before idle is played, or PlayAnimation would return
// without effect.
void HeroModel::Init()
{
    attacksHeld = false;
    animator = get_gameObject()->GetComponent<HeroAnimator>();
    pendingHit = nullptr;
    targetPoint = CurrentTarget::GetRandomPoint();
    BuildAnimationTable();
    PlayAnimation(kIdle);
}

void HeroModel::BuildAnimationTable()
{
    if (animations != nullptr)
        return;
    animations = AnimationTable::New(SharedComparers::get_IntComparer());
    auto* idle = static_cast<HeroAnimationEntry*>(corvane::NewObject(corvane::ClassOf<HeroAnimationEntry>()));
    idle->stateName = corvane::String::New(kIdleState);
    auto* attack = static_cast<HeroAnimationEntry*>(corvane::NewObject(corvane::ClassOf<HeroAnimationEntry>()));
    attack->stateName = corvane::String::New(kAttackState);
    // With a count of 1 the attack uses the plain state "Attack"; with 3 it uses "Attack1",
    // "Attack2" and "Attack3", numbered from 1 although the array starts at 0. Where variants
    // exist, stateName is not consulted.
    if (attackVariantCount > 1)
    {
        attack->variants = corvane::Array<corvane::String*>::New(attackVariantCount);
        for (int32_t i = 0; i < attackVariantCount; ++i)
            (*attack->variants)[i] = corvane::String::New((kVariantPrefix + std::to_string(i + 1)).c_str());
    }
    animations->set_Item(kIdle, idle);
    animations->set_Item(kAttack, attack);
}

// A model set up without Create builds its table here, on first use.
HeroAnimationEntry* HeroModel::GetAnimation(int32_t kind)
{
    BuildAnimationTable();
    HeroAnimationEntry* entry = nullptr;
    return animations->TryGetValue(kind, &entry) ? entry : nullptr;
}

void HeroModel::PlayAnimation(int32_t kind)
{
    HeroAnimationEntry* entry = GetAnimation(kind);
    if (entry == nullptr || !Object::op_Implicit(animator))
        return;
    // The index drawn must stay below the length, so this relies on Range leaving out its upper
    // bound.
    if (entry->variants != nullptr)
        animator->Play((*entry->variants)[KestrumEngine::Random::Range(0, entry->variants->get_Length())]);
    else
        animator->Play(entry->stateName);
}

// For a kind with variants, any one of them counts as playing. Without an animator or a current
// state the answer is false.
bool HeroModel::IsPlaying(int32_t kind)
{
    HeroAnimationEntry* entry = GetAnimation(kind);
    if (entry == nullptr || !Object::op_Implicit(animator))
        return false;
    corvane::String* current = animator->GetCurrentStateName();
    if (current == nullptr)
        return false;
    if (entry->variants == nullptr)
        return corvane::String::op_Equality(current, entry->stateName);
    for (int32_t i = 0; i < entry->variants->get_Length(); ++i)
    {
        if (corvane::String::op_Equality(current, (*entry->variants)[i]))
            return true;
    }
    return false;
}

bool HeroModel::Attack(System::Action* onHit)
{
    // A refused attack changes nothing: the new callback is not stored and a hit still pending
    // stays pending.
    if (attacksHeld)
        return false;
    // Must run before the new callback is stored, which would otherwise overwrite the earlier
    // attack's hit and lose it.
    RunPendingHit();
    pendingHit = onHit;
    PlayAnimation(kAttack);
    return true;
}

// Idle is started only if it is not already playing, so a running idle does not jump back to its
// start. A hit still pending is kept and can be delivered by a later event or by the next accepted
// attack.
void HeroModel::HoldIdle()
{
    if (!IsPlaying(kIdle))
        PlayAnimation(kIdle);
    attacksHeld = true;
}

void HeroModel::Release()
{
    attacksHeld = false;
    PlayAnimation(kIdle);
}

void HeroModel::SetAnimatorFlag(bool value)
{
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kFlagParameter), value);
}

// Changes just the animator's speed; the attack hold and a pending hit are left as they are.
void HeroModel::SetPaused(bool paused)
{
    if (Object::op_Implicit(animator))
        animator->SetSpeed(paused ? 0.0f : 1.0f);
}

// The callback is cleared before it runs, so a hit that starts another attack keeps that one's.
void HeroModel::RunPendingHit()
{
    System::Action* hit = pendingHit;
    pendingHit = nullptr;
    if (hit != nullptr)
        hit->Invoke();
}

// Reached from the animation event and from an arriving shot. If the hit was already delivered,
// pendingHit is null and the call does nothing.
void HeroModel::OnHit()
{
    RunPendingHit();
}

void HeroModel::OnMuzzle()
{
    if (!Object::op_Implicit(muzzleEffectPrefab) || !Object::op_Implicit(muzzleEffectParent))
        return;
    auto* effect = KestrumEngine::StrictCast<GameObject>(Object::Instantiate(muzzleEffectPrefab));
    Transform* transform = effect->get_transform();
    transform->SetParent(muzzleEffectParent, true);
    transform->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    Quaternion rotation = Quaternion::get_identity();
    // Aims at the current targetPoint, using x and y alone. OnShoot replaces that point after its
    // shot, so a clip has to raise this event before the shoot event for both to use the same one.
    if (aimMuzzleEffect)
    {
        const Vector3 from = muzzleEffectParent->get_position();
        const KestrumEngine::Vector2 direction(targetPoint.x - from.x, targetPoint.y - from.y);
        rotation =
            Quaternion::Euler(0.0f, 0.0f, KestrumEngine::Vector2::Angle(KestrumEngine::Vector2::get_up(), direction));
    }
    transform->set_localRotation(rotation);
}

void HeroModel::OnShoot()
{
    // A launched projectile takes over the hit and the impact, which then wait for its arrival.
    // Without one, both happen now at the target point.
    if (!LaunchProjectile())
    {
        RunPendingHit();
        SpawnImpact(impactEffectPrefab, targetPoint);
    }
    // Chosen after the shot has used the old point; a projectile in flight is unaffected because
    // its arrival holds a copy.
    targetPoint = CurrentTarget::GetRandomPoint();
}

bool HeroModel::LaunchProjectile()
{
    if (projectile == nullptr || !Object::op_Implicit(projectile->prefab))
        return false;
    // Carries the target point, since targetPoint is redrawn right after the launch. It does not
    // carry the callback: the hit delivered is the one pending when the shot arrives.
    auto* arrival = static_cast<HeroShotArrival*>(corvane::NewObject(corvane::ClassOf<HeroShotArrival>()));
    arrival->model = this;
    arrival->point = targetPoint;
    Transform* origin = Object::op_Implicit(projectile->origin) ? projectile->origin : get_transform();
    // The offset is added to the world position, so it does not turn with the origin.
    const Vector3 start = origin->get_position() + projectile->offset;
    auto* onArrival = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), arrival, *corvane::ClassOf<HeroShotArrival>().FindMethod("Arrive", 0)));
    // Passes on the pool's own result: on false, OnShoot delivers the hit and impact itself.
    return EffectPool::Launch(projectile->prefab, onArrival, projectile->launchTime, projectile->arriveTime, start,
                              arrival->point);
}

void HeroModel::SpawnImpact(GameObject* prefab, Vector3 point)
{
    if (Object::op_Implicit(prefab))
        EffectPool::SpawnAt(prefab, point);
}

// The model may be gone by the time its shot lands; the shot's hit and impact still count.
void HeroShotArrival::Arrive()
{
    if (KestrumEngine::Object::op_Implicit(model))
    {
        model->OnHit();
        if (KestrumEngine::Object::op_Implicit(model->impactEffectPrefab))
            EffectPool::SpawnAt(model->impactEffectPrefab, point);
    }
}

void HeroModel::PlaySound(int32_t index)
{
    // An empty list must leave here, because the clamp below would get an upper bound of -1, under
    // its lower bound of 0.
    if (sounds == nullptr || sounds->get_Length() == 0)
        return;
    // With three sounds, index 5 plays the last one (2) and index -1 the first (0).
    SoundDefinition* sound = (*sounds)[std::clamp(index, 0, sounds->get_Length() - 1)];
    if (Object::op_Implicit(sound))
        GameAudio::PlaySound(sound);
}

// Arrive is looked up by name when a projectile is launched, and animation events also name their
// methods, so a rename has to be carried into these lists and to whatever uses the name.
CORVANE_DEFINE_CLASS(ProjectileSettings, GameAssembly, "", "ProjectileSettings",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(launchTime, corvane::kFieldPublic), CORVANE_FIELD(arriveTime, corvane::kFieldPublic),
                     CORVANE_FIELD(origin, corvane::kFieldPublic), CORVANE_FIELD(offset, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroAnimationEntry, GameAssembly, "", "HeroAnimationEntry", corvane::kClassPublic,
                     CORVANE_FIELD(stateName, corvane::kFieldPublic), CORVANE_FIELD(variants, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroShotArrival, GameAssembly, "", "HeroShotArrival", corvane::kClassPublic,
                     CORVANE_FIELD(model, corvane::kFieldPublic), CORVANE_FIELD(point, corvane::kFieldPublic),
                     CORVANE_METHOD(Arrive))
CORVANE_DEFINE_CLASS(
    HeroModel, GameAssembly, "", "HeroModel", corvane::kClassPublic,
    CORVANE_FIELD(attackVariantCount, corvane::kFieldPublic), CORVANE_FIELD(muzzleEffectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(muzzleEffectParent, corvane::kFieldPublic), CORVANE_FIELD(aimMuzzleEffect, corvane::kFieldPublic),
    CORVANE_FIELD(projectile, corvane::kFieldPublic), CORVANE_FIELD(sounds, corvane::kFieldPublic),
    CORVANE_FIELD(hitOverride, corvane::kFieldPublic), CORVANE_FIELD(impactEffectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(animations, corvane::kFieldPrivate), CORVANE_FIELD(attacksHeld, corvane::kFieldPrivate),
    CORVANE_FIELD(animator, corvane::kFieldPrivate), CORVANE_FIELD(pendingHit, corvane::kFieldPrivate),
    CORVANE_FIELD(targetPoint, corvane::kFieldPrivate), CORVANE_METHOD(Attack), CORVANE_METHOD(HoldIdle),
    CORVANE_METHOD(Release), CORVANE_METHOD(SetAnimatorFlag), CORVANE_METHOD(SetPaused), CORVANE_METHOD(OnHit),
    CORVANE_METHOD(OnShoot), CORVANE_METHOD(OnMuzzle), CORVANE_METHOD(PlaySound), CORVANE_METHOD(ClearHitCallback))
