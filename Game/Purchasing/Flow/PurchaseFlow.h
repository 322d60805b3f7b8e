#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/Delegate.h"

class PurchaseResult;

// Takes (whether the purchase succeeded, the product's id or an empty text).
class PurchaseFlowDone : public System::MulticastDelegate
{
    CORVANE_CLASS(PurchaseFlowDone, System::MulticastDelegate)
    void Invoke(bool success, corvane::String* message);
};

// One real-money purchase as the game sees it: the product, where it was started from and, once
// the store completed it, what it cost (the texts start empty).
class PurchaseRecord : public corvane::Object
{
    CORVANE_CLASS(PurchaseRecord, corvane::Object)
    static PurchaseRecord* New(corvane::String* productId, corvane::String* source);

    corvane::String* productId = nullptr;
    corvane::String* source = nullptr;
    // The store's localized price and its ISO currency code.
    System::Decimal price{};
    corvane::String* currencyCode = nullptr;
    corvane::String* extraText = nullptr;
    bool isSubscription = false;
};

// Takes (the purchase record).
class PurchaseRecordHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(PurchaseRecordHandler, System::MulticastDelegate)
    void Invoke(PurchaseRecord* record);
};

// The game's real-money purchase flow over the purchase manager: one purchase at a time; a
// success marks the player as a buyer (keyed value 0) and is announced before the caller hears of
// it. Every request ends with exactly one call of its callback.
class PurchaseFlow : public corvane::Object
{
    CORVANE_CLASS(PurchaseFlow, corvane::Object)

    static void Buy(corvane::String* productId, corvane::String* source, PurchaseFlowDone* callback);
    static bool IsPending() { return current != nullptr; }

    void OnResult(PurchaseResult* result);

    static constexpr char kPendingError[] = "A purchase is already running; this one is refused: ";
    static constexpr char kUnavailableError[] = "The product cannot be bought now: ";

    // Raised after a purchase succeeded.
    static inline PurchaseRecordHandler* Succeeded = nullptr;
    // Raised when a purchase attempt ends, whatever its result.
    static inline PurchaseRecordHandler* Finished = nullptr;

    static inline PurchaseFlow* current = nullptr;
    PurchaseRecord* record = nullptr;
    PurchaseFlowDone* callback = nullptr;
};
