#pragma once

#include "Game/Model/Purchasing/Core/PurchaseEnumerations.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

// The seams of the purchasing layer. Their implementers are script objects; whoever keeps one in a
// field keeps the object itself (OwnerOf) beside the interface, so the collector sees it.

class ProductCatalog;
class ProductDefinition;
class Product;
class PurchaseEvent;
class PurchaseFailureRecord;
class StoreProductRecord;

using DefinitionList = System::Collections::Generic::List<ProductDefinition*>;
using StoreProductList = System::Collections::Generic::List<StoreProductRecord*>;

template<class Interface>
corvane::Object* OwnerOf(Interface* implementation)
{
    return dynamic_cast<corvane::Object*>(implementation);
}

// What the store tells the controller. Calls arrive on the main thread.
class IStoreEvents
{
public:
    virtual ProductCatalog* get_Catalog() = 0;
    virtual void OnStoreSetupFailed(SetupFailureKind kind) = 0;
    virtual void OnProductsRetrieved(StoreProductList* records) = 0;
    virtual void OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                                     corvane::String* transactionId) = 0;
    virtual void OnPurchaseFailed(PurchaseFailureRecord* record) = 0;

protected:
    ~IStoreEvents() = default;
};

// A store, as the controller drives it; it answers later through IStoreEvents.
class IPurchaseStore
{
public:
    virtual void Initialize(IStoreEvents* events) = 0;
    // The list is the store's own copy.
    virtual void RetrieveProducts(DefinitionList* definitions) = 0;
    virtual void Purchase(ProductDefinition* definition, corvane::String* developerPayload) = 0;
    virtual void FinishTransaction(ProductDefinition* definition, corvane::String* transactionId) = 0;

protected:
    ~IPurchaseStore() = default;
};

// What the game holds once purchasing is ready.
class IPurchaseControl
{
public:
    virtual ProductCatalog* get_Catalog() = 0;
    // The empty text as the payload, never null.
    virtual void BuyProduct(Product* product) = 0;
    virtual void BuyProduct(Product* product, corvane::String* developerPayload) = 0;
    // For a purchase the game answered with PurchaseHandling::Pending.
    virtual void ConfirmPurchase(Product* product) = 0;

protected:
    ~IPurchaseControl() = default;
};

// What the controller reports to.
class IControllerListener
{
public:
    virtual void OnSetupFailed(SetupFailureKind kind) = 0;
    virtual PurchaseHandling HandlePurchase(PurchaseEvent* event) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) = 0;
    virtual void OnReady(IPurchaseControl* control) = 0;

protected:
    ~IControllerListener() = default;
};

// The store extensions as the game looks them up (the binder is one).
class IExtensionSource
{
public:
    // The extension registered under the type; none raises System.ArgumentException naming it.
    virtual corvane::Object* GetExtension(const corvane::Class& type) = 0;
    // The same as a T; an object of another type raises System.InvalidCastException.
    template<class T>
    T* GetExtension()
    {
        return KestrumEngine::StrictCast<T>(GetExtension(corvane::ClassOf<T>()));
    }

protected:
    ~IExtensionSource() = default;
};

// What the game implements to take part in purchasing.
class IPurchaseListener
{
public:
    virtual void OnSetupFailed(SetupFailureKind kind) = 0;
    virtual PurchaseHandling HandlePurchase(PurchaseEvent* event) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) = 0;
    virtual void OnReady(IPurchaseControl* control, IExtensionSource* extensions) = 0;

protected:
    ~IPurchaseListener() = default;
};
