/*
 * Packs an unlocked hero and its first-unlock flag into one object and hands that object to the
 * event's handlers. The flag is stored as the caller gives it; nothing here derives it from the
 * hero's state.
 */
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"

HeroUnlockedArgs* HeroUnlockedArgs::New(HeroState* hero, bool isFirstUnlock)
{
    auto* args = static_cast<HeroUnlockedArgs*>(corvane::NewObject(corvane::ClassOf<HeroUnlockedArgs>()));
    args->hero = hero;
    args->isFirstUnlock = isFirstUnlock;
    return args;
}

void HeroUnlockedEvent::Invoke(HeroUnlockedArgs* args)
{
    // The args object is itself a reference, so its pointer goes into the array directly, not the
    // address of the parameter.
    void* arguments[] = {args};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(HeroUnlockedArgs, GameAssembly, "", "HeroUnlockedArgs", corvane::kClassPublic,
                     CORVANE_FIELD(hero, corvane::kFieldPublic), CORVANE_FIELD(isFirstUnlock, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroUnlockedEvent, GameAssembly, "", "HeroUnlockedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroUnlockedArgs*)>("Invoke"))
