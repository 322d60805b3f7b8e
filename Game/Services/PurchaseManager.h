#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class Product;
namespace System
{
class Action;
}

// What a buy request ends with: whether it succeeded, and the product it was for (null when the
// product is unknown).
class PurchaseResult : public corvane::Object
{
    CORVANE_CLASS(PurchaseResult, corvane::Object)
    static PurchaseResult* New(bool success, Product* product);

    bool m_Success = false;
    Product* m_Product = nullptr;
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

// The game's purchase glue. This host has no store to initialise it with, so the manager stays
// not initialised: it knows no product, every buy ends with a failed result and nothing can be
// restored; nothing is ever claimed bought.
class PurchaseManager : public corvane::Object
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
    // Ends with the callback (when there is one) and the result of the request.
    void Buy(corvane::String* productId, PurchaseCompleted* callback);

    // Raised once the store is initialised and when the owned purchases change.
    static inline System::Action* Initialised = nullptr;
    static inline System::Action* PurchasesChanged = nullptr;

    static inline PurchaseManager* s_Instance = nullptr;
};
