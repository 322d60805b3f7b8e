/*
 * Computes the damage of the tap upgrade from its level, first from the hero row alone and then
 * scaled by the player's stats on each Update. Without data or a row the level damage is 0, and so
 * are the damages derived from it.
 */
#include "Game/Screens/TapUpgrade.h"

#include "Game/Creatures/Heroes/HeroTable.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Game/GameData/TableRowLookup.h"
#include "Game/Stats/PlayerStats.h"

TapUpgrade* TapUpgrade::New()
{
    auto* upgrade = static_cast<TapUpgrade*>(corvane::NewObject(corvane::ClassOf<TapUpgrade>()));
    upgrade->damage = upgrade->GetLevelDamage();
    // No stats are applied here, so both values start equal and part only with the first Update.
    upgrade->baseDamage = upgrade->damage;
    return upgrade;
}

double TapUpgrade::GetLevelDamage()
{
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->heroTable == nullptr ||
        GameDataLookup::RowCount(data->heroTable->rows) <= HeroTable::kTapUpgradeRow)
        return 0.0;
    HeroRow* row = data->heroTable->GetByIndex(HeroTable::kTapUpgradeRow);
    if (row == nullptr)
        return 0.0;
    // Level 1 gives the row's base alone; with a base of 10 and 5 per level, level 3 gives 10 + 2
    // * 5 = 20.
    return row->baseDamage + (level - 1) * row->damagePerLevel;
}

void TapUpgrade::Update(PlayerStats* stats, float seconds)
{
    const double levelDamage = GetLevelDamage();
    damage = levelDamage * stats->GetStat(kDamageStat) * stats->GetStat(kAllDamageStat);
    baseDamage = levelDamage * stats->GetBaseValue(kDamageStat) * stats->GetBaseValue(kAllDamageStat);
    // With 100 recent damage and a frame of 0.1 seconds, 10 fades and 90 stays.
    recentDamage -= recentDamage * seconds;
}

CORVANE_DEFINE_CLASS(TapUpgrade, GameAssembly, "", "TapUpgrade", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_FIELD(damage, corvane::kFieldPrivate),
                     CORVANE_FIELD(baseDamage, corvane::kFieldPrivate),
                     CORVANE_FIELD(recentDamage, corvane::kFieldPrivate), CORVANE_METHOD(get_Damage),
                     CORVANE_METHOD(AddRecentDamage))
