#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoostOfferPanel;
class BoostProductDef;
class Selectable;
class Text;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Takes (the panel, whether its purchase succeeded, the purchase's message).
class BoostPurchaseResult : public System::MulticastDelegate
{
    CORVANE_CLASS(BoostPurchaseResult, System::MulticastDelegate)
    void Invoke(BoostOfferPanel* panel, bool success, corvane::String* message);
};

// The shop's view of one boost product: its store and per-day prices, the lines of its effect, the
// buy and restore buttons and the active and inactive looks; a bought boost is celebrated.
class BoostOfferPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoostOfferPanel, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnEnable();
    void OnDisable();
    void Refresh();
    void OnPurchaseStateChanged() { Refresh(); }
    void OnRestoreFinished(bool) { Refresh(); }
    void OnBuyClicked();
    void OnRestoreClicked();
    void OnPurchaseResult(bool success, corvane::String* message);
    void Show(BoostProductDef* row);
    // The boost's information page, in the system's browser.
    static void OpenInfoPage();

    static corvane::String* get_PurchaseSource() { return purchaseSource; }
    static void set_PurchaseSource(corvane::String* value) { purchaseSource = value; }

    static constexpr char kInfoPageUrl[] = "https://kestrum.example.org/boosts";
    static constexpr char kDailyPriceKey[] = "shop.boost.daily";
    static inline BoostPurchaseResult* PurchaseResult = nullptr;
    static inline corvane::String* purchaseSource = nullptr;

    int32_t productId = 0;
    ::Text* dailyPriceText = nullptr;
    ::Text* priceText = nullptr;
    ::Text* effectText1 = nullptr;
    ::Text* effectText2 = nullptr;
    Selectable* buyButton = nullptr;
    Selectable* restoreButton = nullptr;
    KestrumEngine::GameObject* inactiveObject = nullptr;
    KestrumEngine::GameObject* activeObject = nullptr;
    KestrumEngine::GameObject* buyableObject = nullptr;
    KestrumEngine::GameObject* notBuyableObject = nullptr;
    KestrumEngine::GameObject* buyableObject2 = nullptr;
    KestrumEngine::GameObject* alwaysOnObject = nullptr;
    KestrumEngine::Transform* celebrationParent = nullptr;
    KestrumEngine::GameObject* celebrationPrefab = nullptr;
    BoostProductDef* currentBoost = nullptr;
    System::MulticastDelegate* stateHandler = nullptr;

private:
    // The lines of the effect of the boost's first linked entry: 0, 1 or 2.
    int32_t ShowEffectLines(BoostProductDef* row);
};

// One boost product's name, expiry and time left.
class BoostStateRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoostStateRow, KestrumEngine::CorvaneBehaviour)

    void ShowName();
    void ShowState();

    static constexpr char kExpiredText[] = "-";

    int32_t productId = 0;
    ::Text* nameText = nullptr;
    ::Text* expiryText = nullptr;
    ::Text* remainingText = nullptr;
};
