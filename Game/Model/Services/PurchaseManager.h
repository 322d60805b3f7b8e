#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class PlatformStoreImpl;
class Product;
class PurchaseCatalogBuilder;
class PurchaseRecord;
namespace System
{
class Action;
}

// What a purchase ends with: whether it succeeded, and the product it was for (null when the
// product is unknown); a failure's reason; a completed purchase's record; and whether it answers
// the player's own buy request (false for purchases the store delivers unasked, such as restored
// or interrupted ones).
class PurchaseResult : public corvane::Object
{
    CORVANE_CLASS(PurchaseResult, corvane::Object)
    static PurchaseResult* New(bool success, Product* product);

    bool m_Success = false;
    Product* m_Product = nullptr;
    PurchaseFailureKind m_FailureKind{};
    PurchaseRecord* m_Record = nullptr;
    bool m_AnswersOwnRequest = false;
};

// Takes (PurchaseResult).
class PurchaseCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(PurchaseCompleted, System::MulticastDelegate)
    void Invoke(PurchaseResult* result);
};

// Takes (whether the restore succeeded).
class RestoreCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(RestoreCompleted, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// The game's purchase glue: the game's listener of the purchasing layer. Until a store is set up
// through Initialise and reports ready, the manager is not initialised: it knows no product, every
// buy ends with a failed result and nothing can be restored. One buy runs at a time; its result
// comes only from the store, so nothing is ever claimed bought that the store did not sell.
class PurchaseManager : public corvane::Object, public IPurchaseListener
{
    CORVANE_CLASS(PurchaseManager, corvane::Object)

    // The one manager, made on first use.
    static PurchaseManager* get_Instance();
    // Whether the store controller exists and reports itself initialised.
    static bool IsInitialised();
    // Initialised, with a store extension that restores transactions.
    static bool CanRestore();
    // Without a restore extension the callback gets false at once.
    static void RestorePurchases(RestoreCompleted* callback);
    // The latest expiry of the product's subscription items; the minimum date-time without any.
    static System::DateTime GetSubscriptionExpiry(corvane::String* storeProductId);

    // The product of the id; null when not initialised, for an empty id or an unknown one.
    Product* GetProduct(corvane::String* productId);
    bool HasProduct(corvane::String* productId) { return GetProduct(productId) != nullptr; }
    // The shop views' lookup: the product of the id, or null with a logged error (no manager yet,
    // or a product the store does not know).
    static Product* FindProduct(corvane::String* productId);
    // Ends with the callback (when there is one) and the result of the request. A buy asked for
    // while another one waits for the store fails at once.
    void Buy(corvane::String* productId, PurchaseCompleted* callback);
    // Known to the store and purchasable there; false for an unknown product.
    static bool IsProductAvailable(corvane::String* productId);

    // Starts purchasing with the store the builder's modules registered and its products.
    static void Initialise(PurchaseCatalogBuilder* builder);
    // Once per process: the shared store module (no fallback dialog, real billing), the shop's
    // packs as consumables and its boosts as subscriptions, then Initialise.
    static void StartPurchasing();

    // IPurchaseListener
    void OnSetupFailed(SetupFailureKind kind) override;
    PurchaseHandling HandlePurchase(PurchaseEvent* event) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) override;
    void OnReady(IPurchaseControl* control, IExtensionSource* extensions) override;

    static constexpr char kSetupFailedMessage[] = "The store could not be set up; purchases stay unavailable";
    static constexpr char kNoManagerMessage[] = "No purchase manager exists; no product can be found";
    static constexpr char kUnknownProductFirst[] = "The store has no product '";
    static constexpr char kUnknownProductSecond[] = "'";
    static constexpr char kBusyMessage[] = "A purchase is still waiting for the store; this one is refused: ";

    // Raised once the store is initialised and when the owned purchases change.
    static inline System::Action* Initialised = nullptr;
    static inline System::Action* PurchasesChanged = nullptr;
    // Raised for every purchase the store completes or fails, asked for by the player or not.
    static inline PurchaseCompleted* ResultReported = nullptr;

    static inline PurchaseManager* s_Instance = nullptr;
    static inline bool s_PurchasingStarted = false;

    // The purchasing layer's control once it is ready (an IPurchaseControl).
    corvane::Object* m_Control = nullptr;
    // The device's own store when purchasing runs over it: its app receipt lists the subscriptions
    // bought in earlier runs, which no product's receipt holds until it is bought again.
    PlatformStoreImpl* m_DeviceStore = nullptr;
    // The buy waiting for the store: its product and its callback.
    Product* m_PendingProduct = nullptr;
    PurchaseCompleted* m_PendingCallback = nullptr;

private:
    IPurchaseControl* Control();
    // Whether the product is the one the waiting buy asked for.
    bool IsPending(Product* product);
    // Ends the waiting buy with the result.
    void Finish(PurchaseResult* result);
    // The result to the game: the waiting buy's callback when it answers it, then ResultReported.
    void Report(PurchaseResult* result);
    // The purchase to the analytics: its record (price, currency, kind) and its success event.
    static PurchaseRecord* ReportCompleted(Product* product);
};
