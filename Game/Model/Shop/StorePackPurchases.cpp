// The real-money offers of the shop: coin packs and boosts, bought through the purchase flow.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopPriceTexts.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/String.h"

#include <string>

// What a coin-pack purchase keeps until the store answers: the offer it credits and the caller.
class PendingPackPurchase : public corvane::Object
{
    CORVANE_CLASS(PendingPackPurchase, corvane::Object)

    void OnDone(bool success, corvane::String* message)
    {
        // The credit comes before the callback, so the caller already finds the new balance when
        // it refreshes. It does not depend on the callback, which may be null; a failure only
        // passes the result and message on.
        if (success && offer != nullptr)
            offer->Grant();
        if (callback != nullptr)
            callback->Invoke(success, message);
    }

    // Holding the offer rather than its definition keeps the total that was worked out when the
    // offer was built.
    CoinPackOffer* offer = nullptr;
    PurchaseFlowDone* callback = nullptr;
};

namespace
{
PurchaseFlowDone* FlowDoneCalling(corvane::Object* target, const char* method)
{
    // The method is looked up by name on the target's class with two parameters, and the result is
    // dereferenced at once, so the name must match a method the class lists.
    return static_cast<PurchaseFlowDone*>(System::MulticastDelegate::New(corvane::ClassOf<PurchaseFlowDone>(), target,
                                                                         *target->GetClass().FindMethod(method, 2)));
}
}

corvane::String* CoinPackOffer::GetPriceText()
{
    return ShopPriceTexts::StorePrice(Def->ProductId);
}

corvane::String* CoinPackOffer::GetTitle()
{
    return Localization::Get(Def->TitleKey);
}

bool CoinPackOffer::IsPurchasable()
{
    return PurchaseManager::IsProductAvailable(Def->ProductId);
}

// The outcome arrives through the pending object, not as a return value. The caller's callback is
// stored there instead of going to the flow directly, because the credit has to happen first.
void CoinPackOffer::Buy(corvane::String* source, PurchaseFlowDone* callback)
{
    auto* pending = static_cast<PendingPackPurchase*>(corvane::NewObject(corvane::ClassOf<PendingPackPurchase>()));
    pending->offer = this;
    pending->callback = callback;
    PurchaseFlow::Buy(Def->ProductId, source, FlowDoneCalling(pending, "OnDone"));
}

void CoinPackOffer::Grant()
{
    // Stops a pack with a zero or negative total before it reaches the wallet or the purchase
    // count. An offer that was not filled by ToOffer also ends here, as its total starts at 0.
    if (TotalAmount <= 0)
    {
        // A pack without a product id still gets its log entry, with nothing between the two text
        // parts.
        const std::string text =
            kEmptyPackBefore + (Def->ProductId != nullptr ? Def->ProductId->ToUtf8() : "") + kEmptyPackAfter;
        GameLog::Error(corvane::String::New(text.c_str()));
        return;
    }
    PlayerProgress* progress = Game::get_Progress();
    progress->get_Wallet()->Add(CurrencyAmount::New(Def->Kind, TotalAmount), corvane::String::New(kGrantReason));
    // Counts the same total as the wallet received, bonus included, not the base amount.
    progress->get_TimedState()->AddPurchase(Def->Kind, 0, TotalAmount);
}

corvane::String* BoostProductDef::GetPriceText()
{
    return ShopPriceTexts::StorePrice(ProductId);
}

corvane::String* BoostProductDef::GetDailyPriceText()
{
    Product* product = PurchaseManager::get_Instance()->GetProduct(ProductId);
    if (product == nullptr || product->get_metadata() == nullptr)
        return Localization::Get(corvane::String::New(ShopPriceTexts::kFallbackKey));
    ProductMetadata* metadata = product->get_metadata();
    return ShopPriceTexts::DailyPrice(metadata->get_localizedPrice(), metadata->get_isoCurrencyCode());
}

corvane::String* BoostProductDef::GetTitle()
{
    return Localization::Get(TitleKey);
}

bool BoostProductDef::IsPurchasable()
{
    return PurchaseManager::IsProductAvailable(ProductId);
}

// The state is kept by the numeric id, while price and purchase go by the store's product id; both
// must belong to the same boost.
bool BoostProductDef::IsActive()
{
    return Game::get_Progress()->get_PurchaseState()->IsActive(Id);
}

bool BoostProductDef::IsEffectUsable()
{
    return Game::get_Progress()->get_PurchaseState()->IsEffectUsable(Id);
}

void BoostProductDef::Buy(corvane::String* source, PurchaseFlowDone* callback)
{
    // Nothing is credited here, so the callback goes straight to the flow without a pending
    // object.
    PurchaseFlow::Buy(ProductId, source, callback);
}

CORVANE_DEFINE_CLASS(PendingPackPurchase, GameAssembly, "", "PendingPackPurchase", corvane::kClassNotPublic,
                     CORVANE_FIELD(offer, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnDone))
