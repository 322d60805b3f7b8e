/*
 * Plays a hero's states by swapping sprites and timing the attack in code. Play selects the state
 * and resets the attack clock; Update feeds scaled frame time to Advance, which delivers the hit
 * once and returns to idle through Play.
 */
#include "Game/Views/Creatures/HeroViews/HeroPoseAnimator.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Services/Time.h"

#include <cstring>
#include <string>

using KestrumEngine::Object;

namespace
{
bool IsAttackState(const std::string& name)
{
    const std::string prefix = HeroModel::kAttackState;
    // Compares the start of the name alone, so "Attack2" matches; a shorter or empty name does
    // not.
    return name.compare(0, prefix.size(), prefix) == 0;
}
}

void HeroPoseAnimator::Play(corvane::String* stateName)
{
    const std::string name = stateName != nullptr ? stateName->ToUtf8() : std::string();
    if (name == HeroModel::kIdleState)
    {
        // Going idle before hitTime drops the pending hit, since Advance does nothing while
        // attacking is false.
        attacking = false;
        ShowPose(idlePose);
    }
    else if (IsAttackState(name))
    {
        // An attack started while one plays starts the pose afresh; the model has already given
        // the earlier attack's hit.
        attacking = true;
        hitDelivered = false;
        elapsed = 0.0f;
        ShowPose(attackPose);
    }
    else
    {
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(corvane::String::New(kUnknownStateError), stateName, corvane::String::New("'")),
            this);
        // An unknown state changes nothing: the pose, current and a running attack carry on.
        return;
    }
    current = stateName;
}

void HeroPoseAnimator::Update()
{
    Advance(KestrumEngine::Time::get_deltaTime() * speed);
}

void HeroPoseAnimator::Advance(float seconds)
{
    if (!attacking)
        return;
    // With the defaults, steps of 0.25 s give the hit at 0.25 and idle at 0.5; a single step of
    // 0.5 s does both in one call.
    elapsed += seconds;
    if (!hitDelivered && elapsed >= hitTime)
        DeliverHit();
    if (attacking && elapsed >= attackLength)
        Play(corvane::String::New(HeroModel::kIdleState));
}

void HeroPoseAnimator::DeliverHit()
{
    // Set before OnHit, so that an attack started from there through Play keeps its own cleared
    // flag.
    hitDelivered = true;
    if (auto* model = GetComponent<HeroModel>(); Object::op_Implicit(model))
        model->OnHit();
}

void HeroPoseAnimator::ShowPose(KestrumEngine::Sprite* pose)
{
    auto* look = GetComponent<KestrumEngine::SpriteRenderer>();
    // A missing pose leaves the previous sprite showing.
    if (Object::op_Implicit(look) && Object::op_Implicit(pose))
        look->set_sprite(pose);
}

CORVANE_DEFINE_CLASS(HeroPoseAnimator, GameAssembly, "", "HeroPoseAnimator", corvane::kClassPublic,
                     CORVANE_FIELD(idlePose, corvane::kFieldPublic), CORVANE_FIELD(attackPose, corvane::kFieldPublic),
                     CORVANE_FIELD(attackLength, corvane::kFieldPublic), CORVANE_FIELD(hitTime, corvane::kFieldPublic),
                     CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(speed, corvane::kFieldPrivate),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(attacking, corvane::kFieldPrivate),
                     CORVANE_FIELD(hitDelivered, corvane::kFieldPrivate), CORVANE_METHOD(Update))
