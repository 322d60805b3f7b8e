#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

class CoinOfferEffect;
class CurrencyOfferEffect;
class PlayerProgress;

// The instant reward of a boost-offer row: prepared for the player's progress (twice as much on a
// doubled offer), described on the offer's card and granted when the row is chosen.
class BoostOption : public corvane::Object
{
    CORVANE_CLASS(BoostOption, corvane::Object)

public:
    virtual int32_t get_Id() = 0;
    virtual void Prepare(PlayerProgress* progress, bool doubled) = 0;
    virtual void Grant(PlayerProgress* progress) = 0;
    virtual corvane::String* Describe(bool doubled, int32_t textSize) = 0;
    // Whether the reward may be offered now.
    virtual bool IsAvailable() = 0;

    // The source that boost rewards name.
    static constexpr char kSource[] = "boostOffer";
};

// The coins of a stage its row's value ahead of the highest stage reached, scaled by stat 8.
class StageRewardBoostOption : public BoostOption
{
    CORVANE_CLASS(StageRewardBoostOption, BoostOption)

public:
    static StageRewardBoostOption* New(int32_t id);
    int32_t get_Id() override;
    void Prepare(PlayerProgress* progress, bool doubled) override;
    void Grant(PlayerProgress* progress) override;
    corvane::String* Describe(bool doubled, int32_t textSize) override;
    bool IsAvailable() override { return true; }

    CoinOfferEffect* reward = nullptr;
};

// A count of the wallet's sixth currency: the row's value rounded, at least 1.
class CountBoostOption : public BoostOption
{
    CORVANE_CLASS(CountBoostOption, BoostOption)

public:
    static CountBoostOption* New(int32_t id);
    int32_t get_Id() override;
    void Prepare(PlayerProgress* progress, bool doubled) override;
    void Grant(PlayerProgress* progress) override;
    corvane::String* Describe(bool doubled, int32_t textSize) override;
    bool IsAvailable() override;

    CurrencyOfferEffect* reward = nullptr;
};
