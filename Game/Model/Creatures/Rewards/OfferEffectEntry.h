#pragma once

#include <cstdint>

class RandomPickRow;
namespace corvane
{
class String;
}

// What the hero-offer effects share of their entry of the random-pick table.
namespace OfferEffectEntry
{
// The running game's entry of the effect; null, with the table's warning, for an unknown id.
RandomPickRow* Find(int32_t effectId);
// The cached entry, found and cached on first use.
RandomPickRow* Cached(RandomPickRow*& cached, int32_t effectId);
// The entry's description with the value as its one argument, the value styled.
corvane::String* Describe(RandomPickRow* entry, corvane::String* value, int32_t style);
}
