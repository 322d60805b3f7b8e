#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"

class LevelledEntryDefinition;
class StatBonusRow;

// One levelled entry of the player: its level (0 while not taken), its place among the taken
// entries and its definition row. Only the id, the level and the place are stored; the row is
// found again from the id.
class LevelledEntry : public corvane::Object
{
    CORVANE_CLASS(LevelledEntry, corvane::Object)

    // Level 0 and the table's row of the id (null after the table's warning), clamped.
    static LevelledEntry* New(int32_t id);

    // A negative level becomes 0, one above the cap the cap.
    void ClampLevel();
    int32_t get_Id() { return id; }
    bool IsPurchaseBacked();
    // The highest stage reached lies above the entry's required stage.
    bool IsStageUnlocked();
    // The price of level n: the base cost up to level 0, then ceil(Cost(n - 1) ^ exponent + addend).
    double Cost(int32_t n);
    double NextCost() { return Cost(level + 1); }
    double CurrentCost() { return level == 0 ? 0.0 : Cost(level); }
    // What the levels from 2 up cost, times the reset factor, rounded half to even.
    double ResetPrice();
    // The cap, or 0 without one.
    int32_t MaxLevel();
    int32_t NextLevelCapped();
    // Its definition has a cap and the level has reached it.
    bool IsAtMaximum();
    bool CanLevelUp();
    bool IsTaken() { return level >= 1 && !IsPurchaseBacked(); }
    bool TryLevelUp();
    // Back to level 0; always true.
    bool ResetLevel();
    // Purchase-backed: whether its product is active (1) or not (0); 0 for other entries.
    int32_t PurchaseLevel();
    void SyncFromPurchase() { level = PurchaseLevel(); }
    // Purchase-backed, or not taken: while its product is active; otherwise always.
    bool IsActive();

    // The texts of the entry (LevelledEntryTexts.cpp); an entry without a row has empty texts.
    corvane::String* get_Name();
    corvane::String* get_Description();
    // The first stat row's texts at the shown level (the level, or 1 while not taken): the full and
    // the short text with the row's count, and the short text of what the next level adds.
    corvane::String* GetStatText();
    corvane::String* GetStatShortText();
    corvane::String* GetNextStatText();
    // The second stat row's text at the shown level; empty without the row.
    corvane::String* GetBonusText();
    // The value text of the first or the second stat row at the shown level; empty without the row.
    corvane::String* GetValueText(bool second);
    int32_t get_ShownLevel() { return level > 0 ? level : 1; }
    // The first or the second stat row of the game data's stat table; null without one.
    StatBonusRow* GetStatRow(bool second);

    static auto PersistedFields()
    {
        return std::tuple{Persist("id", &LevelledEntry::id), Persist("level", &LevelledEntry::level),
                          Persist("order", &LevelledEntry::order)};
    }

    int32_t level = 0;
    int32_t order = 0;
    LevelledEntryDefinition* definition = nullptr;
    int32_t id = 0;
};
