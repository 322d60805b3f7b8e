#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Starts purchasing on a platform without a store, with the fallback store asking through its
// dialog in the given mode; once the products are there it buys the named one, and logs every
// answer the purchasing layer gives.
class StoreDialogProbe : public KestrumEngine::CorvaneBehaviour, public IPurchaseListener
{
    CORVANE_CLASS(StoreDialogProbe, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    // The purchase starts on the frame after the products came, once their dialog is gone.
    void Update();

    void OnSetupFailed(SetupFailureKind kind) override;
    PurchaseHandling HandlePurchase(PurchaseEvent* event) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) override;
    void OnReady(IPurchaseControl* control, IExtensionSource* extensions) override;

    int32_t dialogMode = 2;
    corvane::String* productToBuy = nullptr;
    corvane::Object* m_Control = nullptr;
    bool m_BuyDue = false;
};
}
