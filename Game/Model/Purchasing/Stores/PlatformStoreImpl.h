#pragma once

#include "Game/Model/Purchasing/Stores/JsonStoreBase.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

class StoreBridgeCallback;
namespace KestrumEngine
{
class CorvaneBehaviour;
}
namespace System
{
class Action;
}

// Takes (whether the store restored the purchases).
class RestoreResultCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(RestoreResultCallback, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// Takes (the product whose purchase waits for approval).
class DeferredPurchaseListener : public System::MulticastDelegate
{
    CORVANE_CLASS(DeferredPurchaseListener, System::MulticastDelegate)
    void Invoke(Product* product);
};

// Takes (the refreshed app receipt).
class ReceiptRefreshedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ReceiptRefreshedHandler, System::MulticastDelegate)
    void Invoke(corvane::String* receipt);
};

// What the App Store adds to the common store operations.
class IAppStoreExtensions
{
    CORVANE_INTERFACE(IAppStoreExtensions)

    // The callback replaces any earlier one and stays for later results.
    virtual void RestoreTransactions(RestoreResultCallback* callback) = 0;
    virtual void SetDeferredPurchaseListener(DeferredPurchaseListener* listener) = 0;

protected:
    ~IAppStoreExtensions() = default;
};

// The store on this device: a JSON store over the native App Store half. Native messages come on
// any thread; each is queued for the main thread and handled there in the next update, in order.
// The payment-queue observer is added after every products message, so purchases the platform
// still holds from earlier runs arrive once the core knows the products.
class PlatformStoreImpl : public JsonStoreBase, public IAppStoreExtensions
{
    CORVANE_CLASS(PlatformStoreImpl, JsonStoreBase)

    using SubjectTable = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    static constexpr char kSetupFailureSubject[] = "OnSetupFailed";

    // Becomes the current instance, the one native messages go to.
    static PlatformStoreImpl* New(KestrumEngine::CorvaneBehaviour* utility);

    // The binding (a NativeAppStoreBinding) becomes the native store and hears the callback.
    void AttachNativeStore(corvane::Object* binding);
    corvane::String* get_AppReceipt();

    void OnProductsRetrieved(corvane::String* productsJson) override;
    void RestoreTransactions(RestoreResultCallback* callback) override;
    void SetDeferredPurchaseListener(DeferredPurchaseListener* listener) override;
    void SetReceiptRefreshHandlers(ReceiptRefreshedHandler* succeeded, System::Action* failed);

    void OnProductPurchaseDeferred(corvane::String* storeSpecificId);
    void OnTransactionsRestoredSuccess();
    void OnTransactionsRestoredFail();
    void OnAppReceiptRefreshed(corvane::String* receipt);
    void OnAppReceiptRefreshFailed();

    // The target of the native callback, on any thread: queues the message for the main thread.
    static void OnNativeMessage(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                                corvane::String* transactionId);
    // Main thread: the message's handler by exact subject; unknown subjects are ignored.
    void DispatchStoreMessage(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                              corvane::String* transactionId);

    DeferredPurchaseListener* m_DeferredListener = nullptr;
    System::Action* m_RefreshFailed = nullptr;
    ReceiptRefreshedHandler* m_RefreshSucceeded = nullptr;
    RestoreResultCallback* m_RestoreCallback = nullptr;
    corvane::Object* m_Binding = nullptr;

    static inline KestrumEngine::CorvaneBehaviour* s_Utility = nullptr;
    static inline PlatformStoreImpl* s_Current = nullptr;
    static inline StoreBridgeCallback* s_NativeCallback = nullptr;
    static inline SubjectTable* s_Subjects = nullptr;
};

// One native message on its way to the main thread.
class QueuedStoreMessage : public corvane::Object
{
    CORVANE_CLASS(QueuedStoreMessage, corvane::Object)

    static QueuedStoreMessage* New(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                                   corvane::String* transactionId);
    System::Action* AsAction();
    void Deliver();

    corvane::String* m_Subject = nullptr;
    corvane::String* m_Payload = nullptr;
    corvane::String* m_Receipt = nullptr;
    corvane::String* m_TransactionId = nullptr;
};
