/*
 * Drives legacy animations in two ways, by replaying a default clip at random intervals and by
 * posing clips at a time read from another object's component. The replay driver may play on
 * activation, then leaves the timing to a coroutine. The pose driver sets state speeds to zero
 * once, then writes a fresh time into each state on every tick. Its member is named by data, so
 * the name must first be found in a process-wide allow list, which has to be filled before the
 * first tick that reads it.
 */
#include "Game/Views/Presentation/LegacyAnimationDrivers.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Generics/MemberValues.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Random.h"

#include <set>
#include <string>
#include <utility>

using EngineObject = KestrumEngine::Object;

namespace
{
// Class and member name; plain native text, so nothing here needs the collector.
std::set<std::pair<const corvane::Class*, std::string>>& Allowed()
{
    // Built on first call, so entries can be added even during static initialization of other
    // code.
    static std::set<std::pair<const corvane::Class*, std::string>> allowed;
    return allowed;
}
}

void ReadableMembers::Allow(const corvane::Class& owner, const char* memberName)
{
    // A set keeps one entry per pair, so allowing a member twice is still undone by a single
    // Forget.
    Allowed().emplace(&owner, memberName);
}

void ReadableMembers::Forget(const corvane::Class& owner, const char* memberName)
{
    // Removes this exact pair only; a member also allowed on a parent class stays readable here.
    Allowed().erase({&owner, memberName});
}

bool ReadableMembers::IsReadable(const corvane::Class& owner, corvane::String* memberName)
{
    if (memberName == nullptr)
        return false;
    const std::string name = memberName->ToUtf8();
    // Climbs from the class to its ancestors, so an entry on a base covers subclasses, but one on
    // a subclass does not cover its base.
    for (const corvane::Class* klass = &owner; klass != nullptr; klass = klass->GetParent())
        if (Allowed().count({klass, name}) != 0)
            return true;
    return false;
}

void AnimationRandomReplay::OnActivate()
{
    // With the default flags the first activation is silent and later ones play at once.
    if (!firstActivation || playOnFirstActivation)
        PlayDefault();
    firstActivation = false;
    StartCoroutine(ReplayLoop());
}

void AnimationRandomReplay::PlayDefault()
{
    corvane::Required(get_gameObject()->GetComponent<KestrumEngine::Animation>()).Play(0);
}

corvane::Enumerator AnimationRandomReplay::ReplayLoop()
{
    for (;;)
    {
        // The wait comes before the play and is drawn anew each round, so a replay never directly
        // follows the one in OnActivate without a yield.
        co_yield KestrumEngine::WaitForSeconds::New(KestrumEngine::Random::Range(minimumWait, maximumWait));
        PlayDefault();
    }
}

void AnimationTimeFromMember::FreezeStates()
{
    auto& animation = corvane::Required(get_gameObject()->GetComponent<KestrumEngine::Animation>());
    for (int32_t i = 0; i < animation.GetStateCount(); ++i)
        animation.GetStateAtIndex(i)->set_speed(0.0f);
}

void AnimationTimeFromMember::Tick()
{
    KestrumEngine::Component* component = corvane::Required(sourceObject).GetComponent(componentTypeName);
    float value = 0.0f;
    // A kind outside 0 to 2, such as 3, skips the lookup and poses the states at time 0.
    if (memberKind >= 0 && memberKind <= static_cast<int32_t>(KestrumEngine::MemberValueKind::Method))
    {
        // Scene data names the member: only those its class declares readable are touched.
        if (component == nullptr || !ReadableMembers::IsReadable(component->GetClass(), memberName))
        {
            // Logs once per driver instance, as this runs every frame; a missing component gives
            // the same message.
            if (!reportedUnreadable)
                KestrumEngine::Debug::LogError(corvane::String::Concat(
                    corvane::String::Concat(corvane::String::New(kUnreadableError), componentTypeName),
                    corvane::String::New("."), memberName));
            reportedUnreadable = true;
            // Leaves before any time is written, so the states keep their last pose.
            return;
        }
        value = KestrumEngine::GetMemberValue<float>(component, memberName, memberKind);
    }
    auto& animation = corvane::Required(get_gameObject()->GetComponent<KestrumEngine::Animation>());
    for (int32_t i = 0; i < animation.GetStateCount(); ++i)
        animation.GetStateAtIndex(i)->set_time(value);
}

CORVANE_DEFINE_CLASS(ReadableMembers, GameAssembly, "", "ReadableMembers",
                     corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(AnimationRandomReplay, GameAssembly, "", "AnimationRandomReplay", corvane::kClassPublic,
                     CORVANE_FIELD(playOnFirstActivation, corvane::kFieldPublic),
                     CORVANE_FIELD(minimumWait, corvane::kFieldPublic),
                     CORVANE_FIELD(maximumWait, corvane::kFieldPublic),
                     CORVANE_FIELD(firstActivation, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable))
CORVANE_DEFINE_CLASS(AnimationTimeFromMember, GameAssembly, "", "AnimationTimeFromMember", corvane::kClassPublic,
                     CORVANE_FIELD(sourceObject, corvane::kFieldPublic),
                     CORVANE_FIELD(componentTypeName, corvane::kFieldPublic),
                     CORVANE_FIELD(memberName, corvane::kFieldPublic), CORVANE_FIELD(memberKind, corvane::kFieldPublic),
                     CORVANE_FIELD(reportedUnreadable, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update))
