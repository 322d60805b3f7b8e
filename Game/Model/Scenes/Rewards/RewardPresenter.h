#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"

class CoinGrant;
class CoinGrantRecord;
namespace System
{
class Action;
}

// Takes (the record of the grant the player accepted).
class CoinGrantAcceptedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(CoinGrantAcceptedEvent, System::MulticastDelegate)
    void Invoke(CoinGrantRecord* record);
};

// Gives the player what a grant of the reward system pays and tells the caller when it is done.
class RewardPresenter : public corvane::Object
{
    CORVANE_CLASS(RewardPresenter, corvane::Object)

public:
    // Coins go to the wallet's coins (and its store), a currency by its definition key to its
    // account; then the callback, when there is one, runs. A grant without record, of an unknown
    // kind or of an unknown currency gives nothing and is logged; the callback still runs, so
    // that no caller waits for ever. A grant given raises GrantAccepted with its record before the
    // callback.
    static void PresentGrant(CoinGrant* grant, corvane::String* reason, System::Action* callback);

    static inline CoinGrantAcceptedEvent* GrantAccepted = nullptr;

    static constexpr char kNoRecordMessage[] = "A reward grant without its record gives nothing";
    static constexpr char kUnknownKindMessage[] = "A reward grant of an unknown kind gives nothing: ";
    static constexpr char kUnknownCurrencyMessage[] = "A reward grant names no known currency: ";
};
