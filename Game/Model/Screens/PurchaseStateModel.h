#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class PlayerProgress;
namespace System
{
class Action;
}

// One boost effect's handler: its product, whether the effect can take hold, and its value. The
// base handles no product and its effect never takes hold.
class BoostEffect : public corvane::Object
{
    CORVANE_CLASS(BoostEffect, corvane::Object)
    virtual int32_t get_ProductId() { return 0; }
    virtual bool IsUsable(PlayerProgress*) { return false; }
    virtual corvane::Object* GetValue() { return nullptr; }
};

// The boost effect handlers by product id, the pack boost's built in; the first handler of an id is kept.
class BoostEffectRegistry : public corvane::Object
{
    CORVANE_CLASS(BoostEffectRegistry, corvane::Object)
    using HandlerMap = System::Collections::Generic::Dictionary<int32_t, BoostEffect*>;

    static BoostEffectRegistry* New();
    void Register(BoostEffect* handler);
    // False without a handler.
    bool IsUsable(int32_t id, PlayerProgress* progress);
    // Null without a handler.
    corvane::Object* GetValue(int32_t id);

    static constexpr char kDuplicateBefore[] = "A boost effect handler for product ";
    static constexpr char kDuplicateAfter[] = " is registered already; the first one is kept";

    HandlerMap* handlers = nullptr;
};

// Which boost products are active, and until when. The expiries come only from the store's
// receipts, read at every refresh (once the purchase manager is ready, whenever the purchases
// change or the backend clock synchronises, and once a known expiry has passed); what the model
// writes to its store is a cache for other readers of the save data, never read back as a grant,
// so an edited preference cannot switch a boost on. Beside them it keeps one persisted counter.
class PurchaseStateModel : public FeatureModel
{
    CORVANE_CLASS(PurchaseStateModel, FeatureModel)

    using ExpiryMap = System::Collections::Generic::Dictionary<int32_t, System::DateTime>;

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    // Active while the backend clock's now is before the product's expiry.
    bool IsActive(int32_t id);
    bool IsProductActive(int32_t product) { return IsActive(product); }
    // The minimum date-time without an entry.
    System::DateTime GetExpiry(int32_t id);
    bool IsEffectUsable(int32_t id);
    corvane::Object* GetEffectValue(int32_t id);
    int32_t get_Counter() { return counter; }
    void set_Counter(int32_t value) { counter = value; }
    // Stores the value, never below 0.
    void SetCounter(int32_t value);

    // Every boost row of the shop catalog (the first row of an id decides) takes its expiry from
    // the store; every other entry is cleared; then Changed.
    void Refresh();
    void SetActiveUntil(int32_t id, System::DateTime expiry);
    void Clear(int32_t id);
    // Active without an end, or cleared; announced when the state changes.
    void SetProductActive(int32_t product, bool active);
    System::DateTime get_NextExpiry() { return nextExpiry; }
    // Once a second: a refresh once the earliest expiry has passed.
    void Tick(float seconds);

    void OnManagerInitialised();
    void OnPurchasesChanged();
    // Another player's cached expiry, as their save data holds it: active while it lies ahead.
    void LoadProduct(int32_t product);
    static corvane::String* KeyOf(int32_t product);

    static constexpr char kProductKey[] = "purchaseUntil.";
    static constexpr char kCounterKey[] = "purchaseCounter";
    static constexpr char kNotReadyError[] = "The boost state cannot be refreshed: the purchase manager is not ready";
    static constexpr char kRefreshPrefix[] = "Refreshing the boost state at ";
    static constexpr char kCounterPrefix[] = "Purchase counter set to ";

    ExpiryMap* entries = nullptr;
    BoostEffectRegistry* effects = nullptr;
    System::DateTime nextExpiry = System::DateTime::get_MinValue();
    bool started = false;
    float checkTimer = 0.0f;
    int32_t counter = 0;
    System::MulticastDelegate* initialisedHandler = nullptr;
    System::MulticastDelegate* purchasesHandler = nullptr;
    System::MulticastDelegate* clockHandler = nullptr;

    // Raised after every refresh and every change of a product's state.
    static inline System::Action* PurchasesChanged = nullptr;

private:
    ExpiryMap* Entries();
    void TrackExpiry(System::DateTime expiry, System::DateTime now);
    void Announce();
};
