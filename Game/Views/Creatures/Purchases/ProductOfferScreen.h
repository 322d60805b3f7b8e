#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"

class CoinPackOffer;
class ProductPurchaseResult;
class ProductRow;
class Text;
namespace KestrumEngine
{
class Transform;
}
namespace System
{
class MulticastDelegate;
}

// The screen that offers in-app products: a title naming an amount and one product row for each
// product handed to it. It closes itself 2.3 seconds after any product row reports a successful
// purchase, with its buttons off in between.
class ProductOfferScreen : public SceneScreen
{
    CORVANE_CLASS(ProductOfferScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(corvane::Array<CoinPackOffer*>* items, double amount);

        corvane::Array<CoinPackOffer*>* items = nullptr;
        double amount = 0.0;
    };

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, are logged and the screen closes at once.
    void SetArgs(ScreenArgs* args) override;
    void OnStart() override;
    void OnDestroy() override;
    void OnRowPurchased(ProductPurchaseResult* result);
    corvane::Enumerator CloseAfterPurchase();
    // Every button under the screen.
    void SetButtonsInteractable(bool interactable);

    static constexpr char kSceneName[] = "ProductOfferScreen";
    // The purchase source of the screen's rows: the scene's name.
    static constexpr char kPurchaseSource[] = "ProductOfferScreen";
    static constexpr char kTitleKey[] = "offer.products.title";
    static constexpr char kWrongArgsFirst[] = "The screen ";
    static constexpr char kWrongArgsSecond[] = " was opened without its product arguments; it closes";
    static constexpr float kCloseDelay = 2.3f;

    ProductRow* rowPrefab = nullptr;
    ::Text* titleLabel = nullptr;
    KestrumEngine::Transform* rowContainer = nullptr;
    Args* args = nullptr;
    System::MulticastDelegate* purchasedHandler = nullptr;
};
