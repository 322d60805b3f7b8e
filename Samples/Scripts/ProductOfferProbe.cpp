/*
 * Opens the product offer screen with the shop's coin packs at start, then looks for that screen
 * on each update until it is found with its row container. The number of rows is logged once and
 * the probe is idle from then on.
 */
#include "Samples/Scripts/ProductOfferProbe.h"

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Views/Creatures/Purchases/ProductOfferScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

namespace Showcase
{
void ProductOfferProbe::Start()
{
    ShopCatalog::PackOfferList* offers = corvane::Required(ShopCatalog::get_Instance()).GetCoinPackOffers();
    // The catalog gives a list but the screen's arguments are made from an array, so the offers
    // are copied over in the same order.
    auto* items = corvane::Array<CoinPackOffer*>::New(offers->get_Count());
    for (int32_t i = 0; i < offers->get_Count(); ++i)
        (*items)[i] = offers->get_Item(i);
    ProductOfferScreen::Open(ProductOfferScreen::Args::New(items, amount));
}

void ProductOfferProbe::Update()
{
    if (seenOpen)
        return;
    auto* screen =
        dynamic_cast<ProductOfferScreen*>(ScreenLoader::GetScreen(ProductOfferScreen::get_StaticSceneName()));
    // Either object may still be absent; returning with seenOpen false makes the next update look
    // again.
    if (!KestrumEngine::Object::op_Implicit(screen) || !KestrumEngine::Object::op_Implicit(screen->rowContainer))
        return;
    // From here on Update returns at its first test, so rows added later are not reported.
    seenOpen = true;
    const std::string line =
        "ProductOfferProbe: screen open, " + std::to_string(screen->rowContainer->get_childCount()) + " rows";
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::ProductOfferProbe, SamplesAssembly, "Showcase", "ProductOfferProbe",
                     corvane::kClassPublic, CORVANE_FIELD(amount, corvane::kFieldPublic),
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
