#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

class PlayerProgress;
class RandomPickRow;

// A hero-offer effect that pays the wallet's sixth currency: its bonus, rounded and at least 1,
// doubled when boosted, given through the reward presenter when the effect is taken.
class CurrencyOfferEffect : public corvane::Object
{
    CORVANE_CLASS(CurrencyOfferEffect, corvane::Object)

    static CurrencyOfferEffect* New(int32_t effectId);
    int32_t GetId() { return effectId; }
    void Preview(PlayerProgress* progress, bool boosted);
    // Without a preview it gives nothing and logs why.
    void Activate(PlayerProgress* progress);
    // The description with the count, the count styled; empty and logged without a preview.
    corvane::String* GetText(bool boosted, int32_t style);
    // Offered once the player holds id flag 16.
    static bool IsAvailable();

    static constexpr int32_t kAvailableFlag = 16;
    static constexpr char kReason[] = "heroOffer";
    static constexpr char kNoPreviewMessage[] = "A currency offer effect was used before its preview";

    int32_t effectId = 0;
    RandomPickRow* entry = nullptr;
    bool previewed = false;
    int32_t count = 0;
    // The source the grant names; null names the hero offer.
    corvane::String* reason = nullptr;
};
