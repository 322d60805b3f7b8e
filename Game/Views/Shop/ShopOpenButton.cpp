/*
 * Both input handlers end in one call that opens the shop screen with a source name and no
 * section, so the shop starts at its default place.
 */
#include "Game/Views/Shop/ShopOpenButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"

void ShopOpenButton::OnClick()
{
    OpenShop();
}

void ShopOpenButton::OnTap()
{
    OpenShop();
}

void ShopOpenButton::OpenShop()
{
    // Made once, on the first call, and reused afterwards.
    static corvane::String* const defaultSource = corvane::String::New(kDefaultSource);
    ShopScreen::Open(ShopScreenArgs::New(corvane::String::IsNullOrEmpty(source) ? defaultSource : source, nullptr));
}

CORVANE_DEFINE_CLASS(ShopOpenButton, GameAssembly, "", "ShopOpenButton", corvane::kClassPublic,
                     CORVANE_FIELD(source, corvane::kFieldPublic), CORVANE_METHOD(OnClick), CORVANE_METHOD(OnTap))
