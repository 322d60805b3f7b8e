#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "ScriptAPI/Android/AndroidJavaProxy.h"

#include <initializer_list>

class JsonStoreBase;
class RestoreResultCallback;

// The Java names of the Android stores. Each store class has a static method giving its instance.
namespace AndroidStoreJava
{
inline constexpr char kFirstStoreClass[] = "com.kestrum.purchasing.AndroidStore";
inline constexpr char kSecondStoreClass[] = "com.kestrum.purchasing.SecondAndroidStore";
inline constexpr char kThirdStoreClass[] = "com.kestrum.purchasing.ThirdAndroidStore";
inline constexpr char kInstanceMethod[] = "instance";
inline constexpr char kCallbackInterface[] = "com.kestrum.purchasing.StoreCallback";
inline constexpr char kThirdStoreListenerInterface[] = "com.kestrum.purchasing.ThirdAndroidStoreListener";

// The arguments of one Java call.
KestrumEngine::ObjectArguments* Arguments(std::initializer_list<corvane::Object*> values);
}

// A Java store object behind the JSON store operations.
class JavaStoreChannel : public corvane::Object, public NativeJsonStore
{
    CORVANE_CLASS(JavaStoreChannel, corvane::Object)

    static JavaStoreChannel* New(KestrumEngine::AndroidJavaHandle* javaStore);

    void RetrieveProducts(corvane::String* productsJson) override;
    void Purchase(corvane::String* productJson, corvane::String* developerPayload) override;
    void FinishTransaction(corvane::String* productJson, corvane::String* transactionId) override;

    KestrumEngine::AndroidJavaHandle* m_JavaStore = nullptr;
};

// Hands a Java store's answers to the JSON store on the main thread, in the order they came: Java
// calls them on its own threads.
class JavaStoreCallbackForwarder : public corvane::Object
{
    CORVANE_CLASS(JavaStoreCallbackForwarder, corvane::Object)

    static JavaStoreCallbackForwarder* New(JsonStoreBase* store);

    void OnSetupFailed(corvane::String* reason);
    void OnProductsRetrieved(corvane::String* productsJson);
    void OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                             corvane::String* transactionId);
    void OnPurchaseFailed(corvane::String* failureJson);

    JsonStoreBase* m_Store = nullptr;

private:
    void Queue(int32_t kind, corvane::String* first, corvane::String* second = nullptr,
               corvane::String* third = nullptr);
};

// The Java store callback interface, answered by the forwarder.
class JavaStoreCallbackProxy : public KestrumEngine::AndroidJavaProxy
{
    CORVANE_CLASS(JavaStoreCallbackProxy, KestrumEngine::AndroidJavaProxy)

    static JavaStoreCallbackProxy* New(JavaStoreCallbackForwarder* forwarder);

    void OnSetupFailed(corvane::String* reason) { m_Forwarder->OnSetupFailed(reason); }
    void OnProductsRetrieved(corvane::String* json) { m_Forwarder->OnProductsRetrieved(json); }
    void OnPurchaseSucceeded(corvane::String* id, corvane::String* receipt, corvane::String* transactionId)
    {
        m_Forwarder->OnPurchaseSucceeded(id, receipt, transactionId);
    }
    void OnPurchaseFailed(corvane::String* json) { m_Forwarder->OnPurchaseFailed(json); }

    JavaStoreCallbackForwarder* m_Forwarder = nullptr;
};

// What the second Android store adds: it is told the catalogue's products ahead of retrieval.
class ISecondAndroidStoreExtensions
{
    CORVANE_INTERFACE(ISecondAndroidStoreExtensions)

    virtual void SetProducts(DefinitionList* definitions) = 0;

protected:
    ~ISecondAndroidStoreExtensions() = default;
};

// The second Android store's additions over its Java store.
class SecondAndroidStoreExtensions : public corvane::Object, public ISecondAndroidStoreExtensions
{
    CORVANE_CLASS(SecondAndroidStoreExtensions, corvane::Object)

    static SecondAndroidStoreExtensions* New(KestrumEngine::AndroidJavaHandle* javaStore);
    void SetProducts(DefinitionList* definitions) override;

    KestrumEngine::AndroidJavaHandle* m_JavaStore = nullptr;
};

// How the third Android store bills.
enum class ThirdAndroidStoreMode : int32_t
{
    Production = 0,
    Sandbox = 1,
};
CORVANE_DECLARE_ENUM(ThirdAndroidStoreMode)

// What the third Android store adds: a billing mode and a restore with a result.
class IThirdAndroidStoreExtensions
{
    CORVANE_INTERFACE(IThirdAndroidStoreExtensions)

    virtual void SetMode(ThirdAndroidStoreMode mode) = 0;
    // The callback replaces an earlier one and hears the result of this restore.
    virtual void RestoreTransactions(RestoreResultCallback* callback) = 0;

protected:
    ~IThirdAndroidStoreExtensions() = default;
};

// The third Android store's additions over its Java store; also the Java listener of that store's
// own answers.
class ThirdAndroidStoreExtensions : public KestrumEngine::AndroidJavaProxy, public IThirdAndroidStoreExtensions
{
    CORVANE_CLASS(ThirdAndroidStoreExtensions, KestrumEngine::AndroidJavaProxy)

    static ThirdAndroidStoreExtensions* New();

    void SetMode(ThirdAndroidStoreMode mode) override;
    void RestoreTransactions(RestoreResultCallback* callback) override;
    // The Java store's answer to a restore.
    void OnTransactionsRestored(bool succeeded);

    KestrumEngine::AndroidJavaHandle* m_JavaStore = nullptr;
    RestoreResultCallback* m_RestoreCallback = nullptr;
};

// One Java store answer on its way to the main thread.
class QueuedJavaStoreMessage : public corvane::Object
{
    CORVANE_CLASS(QueuedJavaStoreMessage, corvane::Object)

    enum Kind : int32_t
    {
        kSetupFailed,
        kProductsRetrieved,
        kPurchaseSucceeded,
        kPurchaseFailed,
    };

    void Deliver();

    JsonStoreBase* m_Store = nullptr;
    int32_t m_Kind = kSetupFailed;
    corvane::String* m_First = nullptr;
    corvane::String* m_Second = nullptr;
    corvane::String* m_Third = nullptr;
};
