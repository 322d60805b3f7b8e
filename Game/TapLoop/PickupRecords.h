#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

class CurrencyDefinition;
class RewardEffects;

// One coin pickup's amount: shown on the running counter when a tap takes it, credited to the
// wallet's coins when it is collected.
class CoinPickupRecord : public corvane::Object
{
    CORVANE_CLASS(CoinPickupRecord, corvane::Object)

public:
    static CoinPickupRecord* New(double amount, RewardEffects* owner);
    void OnTappedAt(KestrumEngine::Vector3 position);
    void OnCollected();

    double amount = 0.0;
    RewardEffects* owner = nullptr;
};

// One item pickup: the item is credited once when the pickup is collected.
class ItemPickupRecord : public corvane::Object
{
    CORVANE_CLASS(ItemPickupRecord, corvane::Object)

public:
    static ItemPickupRecord* New(CurrencyDefinition* item);
    void OnCollected();

    CurrencyDefinition* item = nullptr;
};
