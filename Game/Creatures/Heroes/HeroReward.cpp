/*
 * Turns a hero definition into a reward that unlocks the hero in the player's roster. Grant works
 * out whether the hero is new, unlocks it, then raises the static Granted event with a
 * HeroRewardGrant that carries the reward and the caller's flag. Handlers run last, so they can
 * read the settled isNew from the reward.
 */
#include "Game/Creatures/Heroes/HeroReward.h"

#include "Game/Creatures/Heroes/HeroDefinition.h"
#include "Game/Creatures/Heroes/HeroRoster.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Object.h"

HeroRewardGrant* HeroRewardGrant::New(HeroReward* reward, bool flag)
{
    auto* grant = static_cast<HeroRewardGrant*>(corvane::NewObject(corvane::ClassOf<HeroRewardGrant>()));
    grant->reward = reward;
    grant->flag = flag;
    return grant;
}

void HeroRewardGranted::Invoke(HeroRewardGrant* grant)
{
    void* arguments[] = {grant};
    MulticastDelegate::Invoke(arguments);
}

HeroReward* HeroReward::New(HeroDefinition* definition)
{
    auto* reward = static_cast<HeroReward*>(corvane::NewObject(corvane::ClassOf<HeroReward>()));
    reward->definition = definition;
    return reward;
}

void HeroReward::Grant(bool flag)
{
    // A reward without a usable definition skips the roster, counts as new and still raises
    // Granted.
    isNew = true;
    if (KestrumEngine::Object::op_Implicit(definition))
    {
        HeroRoster& roster = corvane::Required(corvane::Required(Game::get_Progress()).get_Heroes());
        // Asked before Unlock, so that the answer describes the roster without this grant.
        isNew = !roster.WasEverOwned(definition);
        // The second argument makes the unlock free of charge. The result is not needed: Unlock
        // answers false for a hero already owned, and the event is raised either way.
        roster.Unlock(definition, true);
    }
    // The grant object is only created when there is a handler to receive it.
    if (HeroRewardGranted* handlers = Granted)
        handlers->Invoke(HeroRewardGrant::New(this, flag));
}

bool HeroReward::IsSpecialHero()
{
    // The order matters: the definition is tested before its id is read, and the id before it is
    // converted to text. A reward lacking either is not special.
    return KestrumEngine::Object::op_Implicit(definition) && definition->id != nullptr &&
           definition->id->ToUtf8() == kSpecialHeroId;
}

CORVANE_DEFINE_CLASS(HeroRewardGrant, GameAssembly, "", "HeroRewardGrant", corvane::kClassPublic,
                     CORVANE_FIELD(reward, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroRewardGranted, GameAssembly, "", "HeroRewardGranted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroRewardGrant*)>("Invoke"))
CORVANE_DEFINE_CLASS(HeroReward, GameAssembly, "", "HeroReward", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_FIELD(isNew, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Granted, corvane::kFieldPublic), CORVANE_METHOD(Grant),
                     CORVANE_METHOD(IsSpecialHero), CORVANE_METHOD(get_Definition), CORVANE_METHOD(get_IsNew))
