#pragma once

#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"

// The key comparers of the progress dictionaries keyed by a game enumeration, one shared instance
// per enumeration, each comparing and hashing the member's integer value.
class EnumKeyComparers : public corvane::Object
{
    CORVANE_CLASS(EnumKeyComparers, corvane::Object)

    // The currency balances' keys.
    static System::Collections::Generic::EqualityComparer<CurrencyId>* get_CurrencyId()
    {
        return EnumComparers::For<CurrencyId>();
    }
    // The roster's active-hero entries and the per-kind stat entries.
    static System::Collections::Generic::EqualityComparer<HeroKind>* get_HeroKind()
    {
        return EnumComparers::For<HeroKind>();
    }
};
