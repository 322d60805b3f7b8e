#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/Delegate.h"

class PlayerProgress;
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
// success counts the player as a buyer (keyed value 0 counted up) and is announced before the
// caller hears of it. Every request ends with exactly one call of its callback: a request refused
// while another one runs is answered false at once, so no caller waits for good.
class PurchaseFlow : public corvane::Object
{
    CORVANE_CLASS(PurchaseFlow, corvane::Object)

    // The one flow, made on first use.
    static PurchaseFlow* get_Instance();
    static void Purchase(corvane::String* productId, corvane::String* source, PurchaseFlowDone* callback)
    {
        get_Instance()->BeginPurchase(productId, source, callback);
    }
    // The name the shop's offers use.
    static void Buy(corvane::String* productId, corvane::String* source, PurchaseFlowDone* callback)
    {
        Purchase(productId, source, callback);
    }
    static bool IsPending() { return instance != nullptr && instance->purchasing; }
    // The last purchase started (it stays after completion); null before the first.
    static PurchaseRecord* get_Current() { return current; }
    static void set_Current(PurchaseRecord* value) { current = value; }

    void BeginPurchase(corvane::String* productId, corvane::String* source, PurchaseFlowDone* callback);
    // How many real-money purchases the player of the progress has made (0 without a progress).
    static int32_t GetPurchaseCount(PlayerProgress* progress);
    // Whether the purchase manager exists and sells the product; logs when there is no manager.
    static bool CanPurchase(corvane::String* productId);
    // The purchase manager's answer to the running purchase.
    void OnPurchaseResult(PurchaseResult* result);

    static constexpr char kPendingError[] = "A purchase is already running; this one is refused: ";
    static constexpr char kUnavailableError[] = "The product cannot be bought now: ";
    static constexpr char kUnavailableErrorEnd[] = " (unknown to the store or not for sale)";
    static constexpr char kNoManagerError[] = "No purchase manager exists; nothing can be bought";

    // Raised after a purchase succeeded, with the purchase record.
    static inline PurchaseRecordHandler* Succeeded = nullptr;
    // Raised when a purchase attempt ends, whatever its result.
    static inline PurchaseRecordHandler* Finished = nullptr;

    static inline PurchaseFlow* instance = nullptr;
    static inline PurchaseRecord* current = nullptr;
    // The running purchase's callback (may be none) and the last purchase started.
    PurchaseFlowDone* pendingCallback = nullptr;
    PurchaseRecord* pendingPurchase = nullptr;
    // Set from a successful start until the store answers; a purchase without callback runs too.
    bool purchasing = false;
};
