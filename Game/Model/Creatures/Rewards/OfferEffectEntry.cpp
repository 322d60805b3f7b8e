/*
 * Finds the table row behind an effect and builds its text; the effects pass in their own field as
 * the cache, so each looks its row up once.
 */
#include "Game/Model/Creatures/Rewards/OfferEffectEntry.h"

#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

namespace OfferEffectEntry
{
RandomPickRow* Find(int32_t effectId)
{
    return corvane::Required(corvane::Required(GameData::get_Instance()).randomPickTable).GetByIndex(effectId);
}

RandomPickRow* Cached(RandomPickRow*& cached, int32_t effectId)
{
    // A failed lookup leaves the cache null, so the next call searches again.
    if (cached == nullptr)
        cached = Find(effectId);
    return cached;
}

corvane::String* Describe(RandomPickRow* entry, corvane::String* value, int32_t style)
{
    // Styled before formatting, so the text around the value keeps its own look.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::Style(value, style, false);
    return Localization::Format(corvane::Required(entry).nameKey, arguments);
}
}
