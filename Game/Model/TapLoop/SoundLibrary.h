#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class SoundDefinition;

// The battle scene's sounds, by section in the order the sections are listed: music, powers,
// prizes, battle, loot drops, frenzy, heroes, enemy encounters (defaults an enemy's look may
// override), map, artifacts, quests, blitz and the interface. Each entry is one sound, except the
// two variant lists: the tap hits and the enemies' default hits.
class SoundLibrary : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(SoundLibrary, KestrumEngine::ScriptableObject)

    using Sounds = corvane::Array<SoundDefinition*>;

    SoundDefinition* music1 = nullptr;
    SoundDefinition* music2 = nullptr;
    // The stage track, started when the battle scene has started.
    SoundDefinition* stageTrack = nullptr;
    // The victory track of a boss that keeps its dead parts.
    SoundDefinition* victoryTrack = nullptr;
    SoundDefinition* powers1 = nullptr;
    SoundDefinition* powers2 = nullptr;
    SoundDefinition* powers3 = nullptr;
    SoundDefinition* powers4 = nullptr;
    SoundDefinition* prizes1 = nullptr;
    SoundDefinition* prizes2 = nullptr;
    SoundDefinition* prizes3 = nullptr;
    // Looped while a dragged object is pulled far.
    SoundDefinition* pullLoop = nullptr;
    // A pickup collected by tap without a payload.
    SoundDefinition* emptyPickup = nullptr;
    SoundDefinition* criticalHit = nullptr;
    // A pickup collected by tap.
    SoundDefinition* pickup = nullptr;
    // Throttled: bought levels and resets of levelled entries come in bursts.
    SoundDefinition* entryLevelled = nullptr;
    SoundDefinition* entryReset = nullptr;
    // Played at most every RateLimitInterval seconds.
    SoundDefinition* swipe = nullptr;
    SoundDefinition* loot1 = nullptr;
    SoundDefinition* loot2 = nullptr;
    SoundDefinition* loot3 = nullptr;
    SoundDefinition* loot4 = nullptr;
    Sounds* tapHits = nullptr;
    SoundDefinition* frenzyHit = nullptr;
    SoundDefinition* heroes1 = nullptr;
    SoundDefinition* heroes2 = nullptr;
    SoundDefinition* heroes3 = nullptr;
    SoundDefinition* encounters1 = nullptr;
    // Throttled as well.
    SoundDefinition* challengeFailed = nullptr;
    SoundDefinition* encounters3 = nullptr;
    SoundDefinition* encounters4 = nullptr;
    Sounds* enemyHits = nullptr;
    // How far an enemy hit's volume may stray either way, as a share of its volume (0 to 1).
    float VolumeSpread = 0.2f;
    SoundDefinition* enemyDeath = nullptr;
    SoundDefinition* bossDeath = nullptr;
    SoundDefinition* bossTimedOut = nullptr;
    SoundDefinition* bossDefeated = nullptr;
    SoundDefinition* map1 = nullptr;
    SoundDefinition* map2 = nullptr;
    SoundDefinition* artifacts1 = nullptr;
    SoundDefinition* artifacts2 = nullptr;
    SoundDefinition* tipClosed = nullptr;
    SoundDefinition* challengeCompleted = nullptr;
    SoundDefinition* blitz1 = nullptr;
    SoundDefinition* blitz2 = nullptr;
    SoundDefinition* interface1 = nullptr;
    SoundDefinition* interface2 = nullptr;
    SoundDefinition* interface3 = nullptr;
};
