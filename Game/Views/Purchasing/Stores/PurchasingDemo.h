#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Button;
class Dropdown;
class Text;

// A ready-made shop screen of the purchasing package: declares four products, starts purchasing,
// lists the products in the scene's dropdown, buys the chosen one, restores purchases and shows
// which products hold a receipt. Its scene objects are found by name.
class PurchasingDemo : public KestrumEngine::CorvaneBehaviour, public IPurchaseListener
{
    CORVANE_CLASS(PurchasingDemo, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kDropdownName[] = "Product Dropdown";
    static constexpr char kBuyButtonName[] = "Buy Button";
    static constexpr char kRestoreButtonName[] = "Restore Button";
    static constexpr char kProductIdsName[] = "Product Ids";
    static constexpr char kReceiptFlagsName[] = "Receipt Flags";

    void Awake();
    // Controls can be used once purchasing is ready, not before.
    void Update();

    void OnSetupFailed(SetupFailureKind kind) override;
    PurchaseHandling HandlePurchase(PurchaseEvent* event) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureKind kind) override;
    void OnReady(IPurchaseControl* control, IExtensionSource* extensions) override;

    void OnDeferred(Product* product);
    void OnRestored(bool succeeded);
    void OnDropdownChanged(int32_t index);
    // Nothing while a purchase runs.
    void OnBuyClicked();
    void OnRestoreClicked();

    corvane::Object* m_Controller = nullptr;
    corvane::Object* m_AppStoreExtensions = nullptr;
    corvane::Object* m_ThirdAndroidStoreExtensions = nullptr;
    int32_t m_SelectedItemIndex = -1;
    bool m_PurchaseInProgress = false;
    Dropdown* m_Dropdown = nullptr;
    Button* m_BuyButton = nullptr;
    Button* m_RestoreButton = nullptr;
    Text* m_ProductIds = nullptr;
    Text* m_ReceiptFlags = nullptr;
    bool m_ThirdAndroidStoreSelected = false;

private:
    IPurchaseControl* Controller();
    void RefreshHistory();
};
