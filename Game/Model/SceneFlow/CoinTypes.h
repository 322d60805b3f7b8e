#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class CoinType;
class CoinTypeTable;

// The running game's coin-type table, taken from the game configuration and cached.
class CoinTypes : public corvane::Object
{
    CORVANE_CLASS(CoinTypes, corvane::Object)

    // The cached table; fetched from the configuration again when it is missing or destroyed.
    static CoinTypeTable* get_Table();
    // The type at the coins' unit tier, clamped to the table.
    static CoinType* GetCurrent(CoinTypeTable* table);

    static inline CoinTypeTable* table = nullptr;
};
