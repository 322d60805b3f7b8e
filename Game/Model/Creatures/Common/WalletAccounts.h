#pragma once

#include <cstdint>

// The six currency accounts the wallet keeps beside its main currency: each account's kind and
// its name text. The names are also the row names of the currency table of the design data.
struct WalletAccount
{
    int32_t kind;
    const char* name;
};
inline constexpr WalletAccount kWalletAccounts[] = {
    {0, "EffectBurn"}, {1, "EffectFreeze"}, {2, "EffectSpark"},
    {3, "EffectGlow"}, {4, "EffectMist"},   {6, "EffectShock"},
};
