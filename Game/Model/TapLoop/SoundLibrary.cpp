/*
 * Registers SoundLibrary and its fields with the Corvane runtime, and has no logic of its own. The
 * class is described here purely as data: no methods and no initializer are listed, so nothing in
 * this registration fills the fields or checks that they are set.
 */
#include "Game/Model/TapLoop/SoundLibrary.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/SoundDefinition.h"

// Each name must match a member of the class, so adding, renaming or removing a sound means
// changing the class declaration and this list together. All fields are registered as public. The
// numbered names are not all unbroken runs: encounters goes from 1 to 3 and 4, with
// challengeFailed listed between them, so code should not build a field name by counting.
// VolumeSpread starts with a capital, unlike the rest, and has to be spelled that way.
CORVANE_DEFINE_CLASS(
    SoundLibrary, GameAssembly, "", "SoundLibrary", corvane::kClassPublic, CORVANE_FIELD(music1, corvane::kFieldPublic),
    CORVANE_FIELD(music2, corvane::kFieldPublic), CORVANE_FIELD(stageTrack, corvane::kFieldPublic),
    CORVANE_FIELD(victoryTrack, corvane::kFieldPublic), CORVANE_FIELD(powers1, corvane::kFieldPublic),
    CORVANE_FIELD(powers2, corvane::kFieldPublic), CORVANE_FIELD(powers3, corvane::kFieldPublic),
    CORVANE_FIELD(powers4, corvane::kFieldPublic), CORVANE_FIELD(prizes1, corvane::kFieldPublic),
    CORVANE_FIELD(prizes2, corvane::kFieldPublic), CORVANE_FIELD(prizes3, corvane::kFieldPublic),
    CORVANE_FIELD(pullLoop, corvane::kFieldPublic), CORVANE_FIELD(emptyPickup, corvane::kFieldPublic),
    CORVANE_FIELD(criticalHit, corvane::kFieldPublic), CORVANE_FIELD(pickup, corvane::kFieldPublic),
    CORVANE_FIELD(entryLevelled, corvane::kFieldPublic), CORVANE_FIELD(entryReset, corvane::kFieldPublic),
    CORVANE_FIELD(swipe, corvane::kFieldPublic), CORVANE_FIELD(loot1, corvane::kFieldPublic),
    CORVANE_FIELD(loot2, corvane::kFieldPublic), CORVANE_FIELD(loot3, corvane::kFieldPublic),
    CORVANE_FIELD(loot4, corvane::kFieldPublic), CORVANE_FIELD(tapHits, corvane::kFieldPublic),
    CORVANE_FIELD(frenzyHit, corvane::kFieldPublic), CORVANE_FIELD(heroes1, corvane::kFieldPublic),
    CORVANE_FIELD(heroes2, corvane::kFieldPublic), CORVANE_FIELD(heroes3, corvane::kFieldPublic),
    CORVANE_FIELD(encounters1, corvane::kFieldPublic), CORVANE_FIELD(challengeFailed, corvane::kFieldPublic),
    CORVANE_FIELD(encounters3, corvane::kFieldPublic), CORVANE_FIELD(encounters4, corvane::kFieldPublic),
    CORVANE_FIELD(enemyHits, corvane::kFieldPublic), CORVANE_FIELD(VolumeSpread, corvane::kFieldPublic),
    CORVANE_FIELD(enemyDeath, corvane::kFieldPublic), CORVANE_FIELD(bossDeath, corvane::kFieldPublic),
    CORVANE_FIELD(bossTimedOut, corvane::kFieldPublic), CORVANE_FIELD(bossDefeated, corvane::kFieldPublic),
    CORVANE_FIELD(map1, corvane::kFieldPublic), CORVANE_FIELD(map2, corvane::kFieldPublic),
    CORVANE_FIELD(artifacts1, corvane::kFieldPublic), CORVANE_FIELD(artifacts2, corvane::kFieldPublic),
    CORVANE_FIELD(tipClosed, corvane::kFieldPublic), CORVANE_FIELD(challengeCompleted, corvane::kFieldPublic),
    CORVANE_FIELD(blitz1, corvane::kFieldPublic), CORVANE_FIELD(blitz2, corvane::kFieldPublic),
    CORVANE_FIELD(interface1, corvane::kFieldPublic), CORVANE_FIELD(interface2, corvane::kFieldPublic),
    CORVANE_FIELD(interface3, corvane::kFieldPublic))
