#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
class Logger;
}
class PurchaseAnalyticsReporter;

// Stands between the controller and the game: reports every purchase before the game sees it
// and hands the game the extensions with the control.
class ListenerRelay : public corvane::Object, public IControllerListener
{
    CORVANE_CLASS(ListenerRelay, corvane::Object)

    static ListenerRelay* New(PurchaseAnalyticsReporter* reporter, IPurchaseListener* forward,
                              IExtensionSource* extensions, KestrumEngine::Logger* logger);

    void OnSetupFailed(SetupFailureKind kind) override;
    // Reports first; a report that fails is logged and the purchase still reaches the game, which
    // is what matters to a player who has paid.
    PurchaseHandling HandlePurchase(PurchaseEvent* event) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) override;
    void OnReady(IPurchaseControl* control) override;

    PurchaseAnalyticsReporter* m_Reporter = nullptr;
    corvane::Object* m_Forward = nullptr;
    corvane::Object* m_Extensions = nullptr;
    KestrumEngine::Logger* m_Logger = nullptr;

private:
    IPurchaseListener& Forward();
};
