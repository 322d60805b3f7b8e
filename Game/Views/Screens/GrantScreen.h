#pragma once

#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class AttachToAnchor;
class Product;
class Selectable;
class Text;

// Shows an amount of the store currency beside the price of a related store product, grants the
// amount when the player confirms and closes itself two seconds later.
class GrantScreen : public SceneScreen
{
    CORVANE_CLASS(GrantScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override { ShowTexts(); }

    void ShowTexts();
    // The offer line: the product's price in the store's own text, or the fallback without one.
    void ShowOffer(Product* product);
    // Starts the grant once: later presses of the same screen grant nothing more.
    void Confirm();
    // The button's press: only while the button is interactable.
    void OnConfirmPressed();

    static constexpr char kSceneName[] = "GrantScreen";
    static constexpr char kProductId[] = "gems.offer";
    static constexpr char kOfferKey[] = "grant_offer_price";
    static constexpr char kNoOfferKey[] = "grant_offer_none";
    static constexpr char kReason[] = "grant screen";
    static constexpr int32_t kGrantedKind = 0;
    static constexpr float kCloseDelaySeconds = 2.0f;

    int32_t amount = 0;
    ::Text* amountText = nullptr;
    ::Text* offerText = nullptr;
    AttachToAnchor* display = nullptr;
    ::Selectable* confirmButton = nullptr;
    bool granted = false;

private:
    corvane::Enumerator GrantSequence();
};
