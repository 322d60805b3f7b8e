/*
 * Keeps only an effect id and turns it into localized text on request: each GetText call finds the
 * id's entry and localizes its key, so no text is held here between calls.
 */
#include "Game/Model/Creatures/Rewards/TextOfferEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Rewards/OfferEffectEntry.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"

TextOfferEffect* TextOfferEffect::New(int32_t effectId)
{
    auto* effect = static_cast<TextOfferEffect*>(corvane::NewObject(corvane::ClassOf<TextOfferEffect>()));
    effect->effectId = effectId;
    return effect;
}

corvane::String* TextOfferEffect::GetText(bool, int32_t)
{
    // The entry is checked before its key is read, so an id without one never reaches
    // Localization.
    RandomPickRow* entry = OfferEffectEntry::Find(effectId);
    return entry != nullptr ? Localization::Get(entry->nameKey) : corvane::String::Empty();
}

// In C++ the class derives from Object alone; the handler interface is attached by this
// registration.
CORVANE_DEFINE_CLASS(TextOfferEffect, GameAssembly, "", "TextOfferEffect", corvane::kClassPublic,
                     corvane::Implements<OfferEffectHandler>(), CORVANE_FIELD(effectId, corvane::kFieldPrivate),
                     CORVANE_METHOD(GetId), CORVANE_METHOD(Preview), CORVANE_METHOD(Activate), CORVANE_METHOD(GetText),
                     CORVANE_METHOD(IsAvailable))
