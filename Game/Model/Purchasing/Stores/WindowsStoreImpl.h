#pragma once

#include "Game/Model/Purchasing/Stores/JsonStoreBase.h"
#include "Game/Model/Purchasing/Stores/WindowsStorePlaceholder.h"

// The Windows store's billing switch, as the module's settings reach it.
class IWindowsStoreBilling
{
    CORVANE_INTERFACE(IWindowsStoreBilling)

    virtual void SetMockBilling(bool useMockBilling) = 0;

protected:
    ~IWindowsStoreBilling() = default;
};

// The Windows store: a JSON store over the Windows back end. Unlike the App Store, the back end's
// messages are handled on the thread that sends them, not queued for the main thread.
class WindowsStoreImpl : public JsonStoreBase, public IWindowsStoreBilling
{
    CORVANE_CLASS(WindowsStoreImpl, JsonStoreBase)

    static constexpr char kSetupFailedSubject[] = "OnSetupFailed";
    static constexpr char kProductsSubject[] = "OnProductListReceived";
    static constexpr char kPurchaseSucceededSubject[] = "OnPurchaseSucceeded";
    static constexpr char kPurchaseFailedSubject[] = "OnPurchaseFailed";

    // Becomes the current instance, the one the back end's messages go to.
    static WindowsStoreImpl* New();

    // The back end (an IWindowsStoreBackend) becomes the native store and is initialised with the
    // store's callback.
    void AttachWindowsBackend(corvane::Object* backend);
    void SetMockBilling(bool useMockBilling) override;

    // The back end's callback, on any thread: attaches a thread the runtime does not know for the
    // call and hands the texts to the current instance at once.
    static void OnWindowsMessage(const char* subject, const char* payload, const char* receipt,
                                 const char* transactionId);
    // Logs the message; a null subject ends there, unknown subjects are ignored.
    void DispatchStoreMessage(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                              corvane::String* transactionId);

    corvane::Object* m_Backend = nullptr;

    static inline WindowsStoreImpl* s_Current = nullptr;
    static inline WindowsStoreCallback s_Callback = nullptr;

private:
    IWindowsStoreBackend& Backend();
};
