#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector3.h"

class CurrencyDefinition;

// Takes (the amount of a tapped coin pickup, where it was tapped): the running counter shows it.
class CoinCounterRequested : public System::MulticastDelegate
{
    CORVANE_CLASS(CoinCounterRequested, System::MulticastDelegate)
    void Invoke(double amount, KestrumEngine::Vector3 position);
};

// One coin pickup's amount: shown on the running counter when a tap takes it, credited to the
// wallet's coins when it is collected.
class CoinPickupRecord : public corvane::Object
{
    CORVANE_CLASS(CoinPickupRecord, corvane::Object)

public:
    static CoinPickupRecord* New(double amount, CoinCounterRequested* showCounter);
    void OnTappedAt(KestrumEngine::Vector3 position);
    void OnCollected();

    double amount = 0.0;
    CoinCounterRequested* showCounter = nullptr;
};

// One item pickup: the item is credited once when the pickup is collected.
class ItemPickupRecord : public corvane::Object
{
    CORVANE_CLASS(ItemPickupRecord, corvane::Object)

public:
    static ItemPickupRecord* New(CurrencyDefinition* item);
    void OnCollected();

    static constexpr char kReason[] = "pickup";

    CurrencyDefinition* item = nullptr;
};
