#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"

class NativeJsonStore;

// A store whose native side speaks JSON: the core's requests go down as JSON text, and the
// handlers turn the native side's texts into calls on the core's store callback. A handler's
// malformed text raises to its caller (see StoreJsonCodec); an unset native store or callback
// raises the null-reference exception.
class JsonStoreBase : public StoreBase, public IPurchaseStore
{
    CORVANE_CLASS(JsonStoreBase, StoreBase)

    static JsonStoreBase* New();

    // The native store (a NativeJsonStore).
    void AttachNativeStore(corvane::Object* native);

    void Initialize(IStoreEvents* events) override;
    void RetrieveProducts(DefinitionList* definitions) override;
    void Purchase(ProductDefinition* definition, corvane::String* developerPayload) override;
    void FinishTransaction(ProductDefinition* definition, corvane::String* transactionId) override;

    // The reason is a SetupFailureKind name in any letter case.
    void OnSetupFailure(corvane::String* reason);
    virtual void OnProductsRetrieved(corvane::String* productsJson);
    void OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                             corvane::String* transactionId);
    void OnPurchaseFailed(corvane::String* failureJson);

    IStoreEvents* Events();
    NativeJsonStore* Native();

    corvane::Object* m_Events = nullptr;
    corvane::Object* m_NativeStore = nullptr;
};
