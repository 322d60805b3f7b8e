#pragma once

#include "Game/Model/Stats/PlayerStats.h"

class LevelledEntry;
class StatBonusRow;
class UpgradeItem;

// What the player's owned items and levelled entries add to the stats. Each gives stat rows a
// value at its level, the one its texts show: an item its row's value at the item's level, a
// levelled entry the compound value of each of its rows. The shares of one stat add up on a base of
// 1, so a share of 0.5 is the "+50%" its text promises and two shares of a stat add rather than
// multiply.
class StatBonuses : public corvane::Object
{
    CORVANE_CLASS(StatBonuses, corvane::Object)

public:
    // One entry per stat that an owned item or a levelled entry of the progress improves.
    static PlayerStats::EntryTable* Collect(PlayerProgress* progress);
    // Nothing for an item not owned or without a definition or stat row.
    static void AddItem(PlayerStats::EntryTable* entries, UpgradeItem* item);
    // Nothing for an entry below level 1.
    static void AddLevelledEntry(PlayerStats::EntryTable* entries, LevelledEntry* entry);
    // Adds the share to the entry of the row's stat, made additive on a base of 1 by its first share.
    static void AddShare(PlayerStats::EntryTable* entries, StatBonusRow* row, float share);

    // Stats of an amount added to another (the stages a new run skips, the seconds added to the
    // time away that earns): without a share they must add nothing, so their entries are always
    // there and start from 0.
    static constexpr int32_t kAddedAmountStats[] = {35, 44};
};
