#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

class EncounterReward;

// A rule that changes the reward of a defeated encounter: which encounters it applies to, and
// the change itself.
class RewardModifier : public corvane::Object
{
    CORVANE_CLASS(RewardModifier, corvane::Object)

    virtual void Apply(EncounterReward* reward) = 0;

    bool forBosses = false;
    // Regular encounters of kind-2 stages, and of every other stage.
    bool forKindTwo = false;
    bool forOtherStages = false;
    // Applies only to encounters that are members of a wave.
    bool waveOnly = false;
};

// The registered reward modifiers, applied in registration order.
class RewardModifiers : public corvane::Object
{
    CORVANE_CLASS(RewardModifiers, corvane::Object)

    using ModifierList = System::Collections::Generic::List<RewardModifier*>;

    static void Register(RewardModifier* modifier);
    static void Clear();
    // Every modifier for bosses; a null reward does nothing.
    static void ApplyBoss(EncounterReward* reward, bool waveMember);
    // Every modifier for regular encounters of kind-2 stages (kindTwo) or of other stages.
    static void ApplyRegular(EncounterReward* reward, bool waveMember, bool kindTwo);

    static inline ModifierList* registered = nullptr;
};
