#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

class CoinGrant;
class PlayerProgress;
class RandomPickRow;

// A hero-offer effect that pays coins: the coins of a stage its bonus ahead of the current one,
// twice when boosted and scaled by stat 8, given through the reward presenter when the effect is
// taken.
class CoinOfferEffect : public corvane::Object
{
    CORVANE_CLASS(CoinOfferEffect, corvane::Object)

    static CoinOfferEffect* New(int32_t effectId);
    int32_t GetId() { return effectId; }
    void Preview(PlayerProgress* progress, bool boosted);
    // Without a preview it gives nothing and logs why.
    void Activate(PlayerProgress* progress);
    // The description with the coins in the current coin type, the amount styled; empty and
    // logged without a preview.
    corvane::String* GetText(bool boosted, int32_t style);
    bool IsAvailable() { return true; }

    static constexpr int32_t kCoinStat = 8;
    static constexpr char kReason[] = "heroOffer";
    static constexpr char kNoPreviewMessage[] = "A coin offer effect was used before its preview";

    int32_t effectId = 0;
    RandomPickRow* entry = nullptr;
    CoinGrant* preview = nullptr;
    // Counts the stages ahead from the highest stage reached instead of the current one.
    bool fromHighestStage = false;
    // The source the grant names; null names the hero offer.
    corvane::String* reason = nullptr;
};
