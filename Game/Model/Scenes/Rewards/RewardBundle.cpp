/*
 * Gathers the coins, currency amounts and features of one reward and gives them out. The Add
 * methods fill a bundle, creating its item map and feature list on first use, and Grant then
 * unlocks the features and hands the bundle to the listeners of Granted. Crediting happens in one
 * place: with listeners it is theirs, and without them Grant does it through CoinCredit and the
 * wallet. The unlock registry is static, so all bundles share the handlers registered in it.
 */
#include "Game/Model/Scenes/Rewards/RewardBundle.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Platform/Corvane/String.h"

void RewardBundleGranted::Invoke(RewardBundle* bundle)
{
    void* arguments[] = {bundle};
    MulticastDelegate::Invoke(arguments);
}

RewardBundle* RewardBundle::New()
{
    auto* bundle = static_cast<RewardBundle*>(corvane::NewObject(corvane::ClassOf<RewardBundle>()));
    bundle->coins = 0.0;
    bundle->multiplier = 1;
    return bundle;
}

void RewardBundle::AddItem(CurrencyDefinition* currency, int32_t amount)
{
    if (currency == nullptr || amount <= 0)
        return;
    // Both items and features stay null until something is added, so code that reads them has to
    // allow for null.
    if (items == nullptr)
        items = ItemMap::New();
    // Adding 5 and then 3 of one currency finds 5 held and stores 8.
    int32_t held = 0;
    if (items->TryGetValue(currency, &held))
        items->set_Item(currency, held + amount);
    else
        items->Add(currency, amount);
}

void RewardBundle::AddItems(CurrencyList* currencies)
{
    // Each occurrence counts as one, so a currency listed twice ends up with an amount of 2. The
    // list itself must not be null.
    for (CurrencyDefinition* currency : *currencies)
        AddItem(currency, 1);
}

bool RewardBundle::HasItem(CurrencyDefinition* currency)
{
    return currency != nullptr && items != nullptr && items->ContainsKey(currency);
}

void RewardBundle::AddFeature(FeatureId id)
{
    if (features == nullptr)
        features = FeatureList::New();
    if (!features->Contains(id))
        features->Add(id);
}

void RewardBundle::AddFeatures(FeatureList* ids)
{
    for (FeatureId id : *ids)
        AddFeature(id);
}

bool RewardBundle::HasFeature(FeatureId id)
{
    return features != nullptr && features->Contains(id);
}

FeatureUnlocks* RewardBundle::get_Unlocks()
{
    // Made on first request, so handlers can be registered before any bundle is granted.
    if (unlocks == nullptr)
        unlocks = FeatureUnlocks::New();
    return unlocks;
}

void RewardBundle::Grant(RewardBundle* bundle)
{
    if (bundle == nullptr)
        return;
    // Written back to the bundle before Granted is raised, so listeners never see a count below 1.
    if (bundle->multiplier <= 0)
        bundle->multiplier = 1;
    // Features are unlocked here whether or not anyone listens, and also when there is no running
    // game. The result of Unlock is not used: a feature that stays locked does not stop the rest
    // of the bundle.
    if (bundle->features != nullptr)
    {
        for (FeatureId id : *bundle->features)
            get_Unlocks()->Unlock(id);
    }
    // The return keeps the fallback below from crediting the same bundle a second time. A listener
    // therefore takes on the crediting, even one that was added just to display the reward.
    if (Granted != nullptr)
    {
        Granted->Invoke(bundle);
        return;
    }
    // Unheard (no battle scene shows it), what it gives is still the player's.
    if (Game::progress == nullptr)
        return;
    // The multiplier has no part in the sum: 50 coins with a multiplier of 5 credit 50.
    if (bundle->coins > 0.0)
        CoinCredit::Credit(bundle->coins);
    CreditItems(bundle);
}

void RewardBundle::CreditItems(RewardBundle* bundle)
{
    // Checked again here because listeners can call this method directly, without passing through
    // Grant.
    PlayerProgress* progress = Game::progress;
    if (bundle == nullptr || bundle->items == nullptr || progress == nullptr)
        return;
    for (auto pair : *bundle->items)
        progress->get_Wallet()->AddByDefinition(pair.get_Key(), corvane::String::New(kCreditReason),
                                                static_cast<double>(pair.get_Value()));
}

CORVANE_DEFINE_CLASS(RewardBundleGranted, GameAssembly, "", "RewardBundleGranted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(RewardBundle*)>("Invoke"))
CORVANE_DEFINE_CLASS(RewardBundle, GameAssembly, "", "RewardBundle", corvane::kClassPublic,
                     CORVANE_FIELD(coins, corvane::kFieldPublic), CORVANE_FIELD(multiplier, corvane::kFieldPublic),
                     CORVANE_FIELD(items, corvane::kFieldPrivate), CORVANE_FIELD(features, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Granted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(unlocks, corvane::kFieldPrivate), CORVANE_METHOD(get_Items),
                     CORVANE_METHOD(get_Features), CORVANE_METHOD(AddItem), CORVANE_METHOD(AddItems),
                     CORVANE_METHOD(HasItem), CORVANE_METHOD(AddFeature), CORVANE_METHOD(AddFeatures),
                     CORVANE_METHOD(HasFeature), CORVANE_METHOD(Grant), CORVANE_METHOD(CreditItems))
