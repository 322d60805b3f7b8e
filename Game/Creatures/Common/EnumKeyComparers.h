#pragma once

#include "Game/Creatures/Common/EnumComparers.h"
#include "Game/Scenes/Currencies/CurrencyTables.h"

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
};
