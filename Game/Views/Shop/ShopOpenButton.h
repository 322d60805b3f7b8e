#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A button that opens the shop, telling it where it was opened from: the button's source, or the
// default source when the scene gives none.
class ShopOpenButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShopOpenButton, KestrumEngine::CorvaneBehaviour)

public:
    // The button's click and its tap open the shop alike.
    void OnClick();
    void OnTap();

    static constexpr char kDefaultSource[] = "shop_button";

    corvane::String* source = nullptr;

private:
    void OpenShop();
};
