/*
 * Runs an encounter reward through one shared list of modifiers in registration order. The boss
 * and regular entry points differ just in the flag they test; both hand that test to the same
 * loop, which also checks wave membership and passes the reward to every modifier that matches, so
 * a later modifier works on what the earlier ones left.
 */
#include "Game/Model/SceneFlow/RewardModifiers.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"

namespace
{
template<class Applies>
void ApplyWhere(EncounterReward* reward, bool waveMember, Applies applies)
{
    if (reward == nullptr || RewardModifiers::registered == nullptr)
        return;
    for (int32_t i = 0; i < RewardModifiers::registered->get_Count(); ++i)
    {
        RewardModifier* modifier = RewardModifiers::registered->get_Item(i);
        // Both tests must pass: a modifier with waveOnly set is skipped when waveMember is false,
        // even if its flag matches.
        if (applies(*modifier) && (!modifier->waveOnly || waveMember))
            modifier->Apply(reward);
    }
}
}

void RewardModifiers::Register(RewardModifier* modifier)
{
    // The first registration creates the list. Duplicates are not filtered, so a modifier
    // registered twice is applied twice.
    if (registered == nullptr)
        registered = ModifierList::New();
    registered->Add(modifier);
}

void RewardModifiers::Clear()
{
    registered = nullptr;
}

void RewardModifiers::ApplyBoss(EncounterReward* reward, bool waveMember)
{
    ApplyWhere(reward, waveMember, [](RewardModifier& modifier) { return modifier.forBosses; });
}

void RewardModifiers::ApplyRegular(EncounterReward* reward, bool waveMember, bool kindTwo)
{
    // One flag is read per call, chosen by kindTwo, so a modifier with both flags set still
    // applies once.
    ApplyWhere(reward, waveMember,
               [kindTwo](RewardModifier& modifier) { return kindTwo ? modifier.forKindTwo : modifier.forOtherStages; });
}

CORVANE_DEFINE_CLASS(RewardModifier, GameAssembly, "", "RewardModifier",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(forBosses, corvane::kFieldPublic),
                     CORVANE_FIELD(forKindTwo, corvane::kFieldPublic),
                     CORVANE_FIELD(forOtherStages, corvane::kFieldPublic),
                     CORVANE_FIELD(waveOnly, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RewardModifiers, GameAssembly, "", "RewardModifiers", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(registered, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(Clear), CORVANE_METHOD(ApplyBoss), CORVANE_METHOD(ApplyRegular))
