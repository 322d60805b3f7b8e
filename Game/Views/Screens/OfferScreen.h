#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/System/Delegate.h"

class ShopOffer;
class Text;
class OfferRow;
namespace KestrumEngine
{
class GameObject;
}
namespace KestrumEngine::UI
{
class Image;
}

// The offer the offer screen confirms.
class OfferScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(OfferScreenArgs, ScreenArgs)

public:
    static OfferScreenArgs* New(ShopOffer* offer, ScreenClosedCallback* onClosed = nullptr);

    ShopOffer* offer = nullptr;
};

// The confirmation of one shop offer: buying it plays the success animation with the controls
// disabled and then closes with true; a purchase that fails leaves the screen as it was.
class OfferScreen : public SceneScreen
{
    CORVANE_CLASS(OfferScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class are ignored.
    void SetArgs(ScreenArgs* args) override;
    void Refresh();
    // Without an offer nothing happens.
    void OnBuy();
    void OnBuyResult(bool success);
    // Without an animator the success is shown at once.
    void PlaySuccess();
    void OnSuccessShown();
    void OnCancel() { CloseAnimated(false); }
    void OnConfirmClose() { CloseAnimated(true); }
    void SetControlsInteractable(bool value);
    void EnableControls() { SetControlsInteractable(true); }

    static constexpr char kSceneName[] = "OfferScreen";
    static constexpr char kSuccessTrigger[] = "Success";

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* priceLabel = nullptr;
    ::Text* nameLabel = nullptr;
    KestrumEngine::GameObject* bonusMarker = nullptr;
    ::Text* bonusLabel = nullptr;
    OfferScreenArgs* args = nullptr;
    ShopOffer* offer = nullptr;
};

// What a toggled offer row tells: the row, its offer and the new state.
class OfferRowToggle : public corvane::Object
{
    CORVANE_CLASS(OfferRowToggle, corvane::Object)

public:
    OfferRow* row = nullptr;
    ShopOffer* offer = nullptr;
    bool isOn = false;
};

// Takes the toggle record.
class OfferRowToggled : public System::MulticastDelegate
{
    CORVANE_CLASS(OfferRowToggled, System::MulticastDelegate)
    void Invoke(OfferRowToggle* toggle);
};

// A shop offer as a row of a shop list; a click opens its offer screen.
class OfferRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OfferRow, KestrumEngine::CorvaneBehaviour)

public:
    void Set(ShopOffer* shown);
    void OnClick();
    void OnToggle(bool isOn);

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* priceLabel = nullptr;
    KestrumEngine::GameObject* bonusMarker = nullptr;
    ::Text* bonusLabel = nullptr;
    ShopOffer* offer = nullptr;

    static inline OfferRowToggled* Toggled = nullptr;
};
