/*
 * Keeps the coins and six currency accounts in one map by kind, through which prices are checked,
 * spent and added. The coins are a Currency this class stores itself, while the accounts are built
 * on the CurrencyBalances passed in. A spend the balance does not cover can become a pack
 * purchase: TrySpend leaves a PendingSpend, OfferPurchase a PendingPackOffer, and the store's
 * answer comes back through both to the caller's WalletDone. An exchange puts a PendingExchange
 * around the same path. Initialise hooks the wallet to Currency's static events, and Release has
 * to undo that.
 */
#include "Game/Model/Creatures/Wallet/Wallet.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/WalletAccounts.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "ScriptAPI/Logging/Debug.h"

#include <algorithm>
#include <string>

namespace
{
corvane::String* KindName(int32_t kind)
{
    return System::EnumServices::ToString(corvane::ClassOf<CurrencyKind>(), kind);
}

// The callback is optional, so the refusals and results below go through here instead of testing
// for null themselves.
void Answer(WalletDone* done, bool result)
{
    if (done != nullptr)
        done->Invoke(result);
}

void LogError(const std::string& text)
{
    KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
}

// The handler is found by its text name and one parameter, so renaming one means changing the
// caller's string and the class definition at the end of the file too.
WalletDone* DoneCalling(corvane::Object* target, const char* method)
{
    return static_cast<WalletDone*>(System::MulticastDelegate::New(corvane::ClassOf<WalletDone>(), target,
                                                                   *target->GetClass().FindMethod(method, 1)));
}
}

// What a spend that waits for a purchase keeps: the holder, the amount, the texts and the answer.
class PendingSpend : public corvane::Object
{
    CORVANE_CLASS(PendingSpend, corvane::Object)

    void OnPurchased(bool purchased)
    {
        // The holder decides again after the purchase, because the balance may have changed while
        // the store was open. A completed purchase can therefore still end in false, when the
        // spend itself is refused.
        const bool spent = purchased && holder->TrySpend(context1, context2, amount->amount);
        Answer(done, spent);
    }

    ICurrency* holder = nullptr;
    // The caller's own object, not a copy: its amount is read when the purchase ends, so it must
    // not change before the answer.
    CurrencyAmount* amount = nullptr;
    corvane::String* context1 = nullptr;
    corvane::String* context2 = nullptr;
    WalletDone* done = nullptr;
};

// The second half of an exchange: once the cost was spent, the gain is added.
class PendingExchange : public corvane::Object
{
    CORVANE_CLASS(PendingExchange, corvane::Object)

    void OnSpent(bool spent)
    {
        // Exchange has already checked that the gained kind has a holder, so a paid cost is
        // followed by the gain. The name of the paid kind is the reason given for it.
        const bool added = spent && wallet->Add(exchange->gain, KindName(exchange->cost->kind));
        Answer(done, added);
    }

    Wallet* wallet = nullptr;
    CurrencyExchange* exchange = nullptr;
    WalletDone* done = nullptr;
};

// A shortfall offered as a coin pack: the wallet hears whether it was bought.
class PendingPackOffer : public corvane::Object
{
    // The store's callback takes two arguments and WalletDone one; this object sits between them
    // and drops the text.
    CORVANE_CLASS(PendingPackOffer, corvane::Object)

    void OnBought(bool bought, corvane::String*) { Answer(done, bought); }

    WalletDone* done = nullptr;
};

void WalletDone::Invoke(bool result)
{
    void* arguments[] = {&result};
    MulticastDelegate::Invoke(arguments);
}

// The cost is worked out once, here, so changing the gain's amount later does not change the
// price. A null gain raises in ConvertKind.
CurrencyExchange* CurrencyExchange::New(Wallet* wallet, CurrencyAmount* gain, int32_t payKind)
{
    auto* exchange = static_cast<CurrencyExchange*>(corvane::NewObject(corvane::ClassOf<CurrencyExchange>()));
    exchange->wallet = wallet;
    exchange->gain = gain;
    exchange->cost = ConvertKind(gain, payKind);
    return exchange;
}

// The rate is one to one: 30 of one kind becomes 30 of the other. The result is a new object and
// the amount passed in stays as it was.
CurrencyAmount* CurrencyExchange::ConvertKind(CurrencyAmount* amount, int32_t toKind)
{
    if (amount == nullptr)
        corvane::Raise(nullptr);
    double converted = amount->amount;
    if (converted < 0.0)
    {
        LogError(kNegativeAmountMessage);
        converted = 0.0;
    }
    LogError("Currency exchange of " + corvane::FormatNumber(corvane::NumberValue::Of(converted), "R") + " from " +
             KindName(amount->kind)->ToUtf8() + " to " + KindName(toKind)->ToUtf8() + " at one to one");
    return CurrencyAmount::New(toKind, converted);
}

void CurrencyExchange::Execute(WalletDone* done)
{
    wallet->Exchange(this, done);
}

Wallet* Wallet::New(KeyValueStore* store, CurrencyBalances* currencyBalances, bool passive)
{
    auto* wallet = static_cast<Wallet*>(corvane::NewObject(corvane::ClassOf<Wallet>()));
    // No balance of zero or more equals -1, so the first Tick past the timer writes even an empty
    // purse.
    wallet->lastSavedCoins = -1.0;
    // Set before the base construction, so that an Initialise run from there finds it.
    wallet->balances = currencyBalances;
    wallet->Construct(store, passive);
    // Both maps must exist before the first Register, which reads one and may fill the other.
    wallet->byKind = HolderMap::New();
    wallet->byCurrencyId = AccountMap::New();
    wallet->coins = Currency::New();
    wallet->Register(wallet->coins);
    // The accounts in their order of registration, each under its kind's currency id text.
    const struct
    {
        // A pointer to member lets one loop fill six separate fields.
        CurrencyAccount* Wallet::*field;
        int32_t kind;
    } accounts[] = {{&Wallet::kind0, 0}, {&Wallet::kind1, 1}, {&Wallet::kind4, 4},
                    {&Wallet::kind3, 3}, {&Wallet::kind2, 2}, {&Wallet::kind6, 6}};
    for (const auto& account : accounts)
    {
        // The entry found is used directly, so kWalletAccounts must have one for each kind listed
        // above.
        const auto named = std::find_if(std::begin(kWalletAccounts), std::end(kWalletAccounts),
                                        [&](const WalletAccount& entry) { return entry.kind == account.kind; });
        // The field is set before Register and keeps the account even if Register refuses it.
        wallet->*account.field =
            CurrencyAccount::New(currencyBalances, account.kind, corvane::String::New(named->name));
        wallet->Register(wallet->*account.field);
    }
    return wallet;
}

// Only the coins are written; the accounts are not part of this entry.
void Wallet::Write()
{
    RequireStore()->Set<Currency*>(corvane::String::New(kCoinsKey), coins);
}

void Wallet::Load()
{
    KeyValueStore* source = RequireStore();
    corvane::String* key = corvane::String::New(kCoinsKey);
    Currency* stored = source->Get<Currency*>(key);
    coins = stored != nullptr ? stored : Currency::New();
    // The map must follow the new object, or GetCurrency would go on returning the coins from
    // before the load. Register cannot do this, as it refuses a kind that is already present.
    byKind->set_Item(Currency::kKind, coins);
    coins->Validate();
    // An overflowed amount is dropped in memory and in the store, so it does not come back with
    // the next load.
    if (coins->get_Overflow())
    {
        coins->ResetAmount();
        source->DeleteKey<Currency*>(key);
    }
}

void Wallet::Delete()
{
    RequireStore()->DeleteKey<Currency*>(corvane::String::New(kCoinsKey));
    // The same Currency object is kept, so the entry in byKind stays valid and needs no update as
    // it does in Load.
    coins->Reinitialise();
}

// The events belong to the Currency class, not to this wallet's coins, so they hold on to the
// wallet until Release runs. The two delegates are kept in fields because Release needs them for
// the removal.
void Wallet::Initialise()
{
    spentHandler = System::MulticastDelegate::New(corvane::ClassOf<CurrencyAmountHandler>(), this,
                                                  *corvane::ClassOf<Wallet>().FindMethod("OnCoinsSpent", 1));
    tierHandler = System::MulticastDelegate::New(corvane::ClassOf<TierChangeHandler>(), this,
                                                 *corvane::ClassOf<Wallet>().FindMethod("OnCoinTierRaised", 1));
    // Combine returns the joined delegate and leaves its arguments alone, so the result has to be
    // stored back.
    Currency::AmountSpent =
        static_cast<CurrencyAmountHandler*>(System::MulticastDelegate::Combine(Currency::AmountSpent, spentHandler));
    Currency::TierRaised =
        static_cast<TierChangeHandler*>(System::MulticastDelegate::Combine(Currency::TierRaised, tierHandler));
}

void Wallet::Release()
{
    Currency::AmountSpent =
        static_cast<CurrencyAmountHandler*>(System::MulticastDelegate::Remove(Currency::AmountSpent, spentHandler));
    Currency::TierRaised =
        static_cast<TierChangeHandler*>(System::MulticastDelegate::Remove(Currency::TierRaised, tierHandler));
    // Cleared only after both removals, which still need the delegates.
    spentHandler = nullptr;
    tierHandler = nullptr;
}

// The amount does not matter, since the whole Currency is written. Spends are written at once,
// while added coins wait for the timer in Tick.
void Wallet::OnCoinsSpent(double)
{
    Write();
}

void Wallet::OnCoinTierRaised(TierChange)
{
    Save();
}

// The old amount is cleared before the starting coins are added, so nothing carries over. The
// accounts are left alone.
void Wallet::Reset()
{
    coins->ResetAmount();
    coins->Add(Progression::GetStartingCoins());
    Write();
}

void Wallet::Tick(float seconds)
{
    saveTimer -= seconds;
    // The timer restarts only when something is written. While the balance stands still it keeps
    // falling below zero, so the first change after a quiet spell is written on the next tick.
    if (saveTimer < 0.0f && coins->get_Amount() != lastSavedCoins)
    {
        saveTimer = kSaveIntervalSeconds;
        // Only this line updates the value, so after a spend that OnCoinsSpent has already
        // written, Tick still sees a difference and writes once more.
        lastSavedCoins = coins->get_Amount();
        Write();
        if (flushGuard <= 0)
        {
            flushGuard = 5;
            SaveStore();
        }
    }
    coins->UpdateHighestTier();
}

// Null for a kind without a holder; the methods below rely on that to refuse unknown kinds.
ICurrency* Wallet::GetCurrency(int32_t kind)
{
    ICurrency* holder = nullptr;
    return byKind->TryGetValue(kind, &holder) ? holder : nullptr;
}

bool Wallet::HasCurrency(CurrencyAmount* a)
{
    return a != nullptr && byKind->ContainsKey(a->kind);
}

bool Wallet::CanAfford(CurrencyAmount* a)
{
    ICurrency* holder = a != nullptr ? GetCurrency(a->kind) : nullptr;
    // An exact match is enough: a price of 10 is covered by a balance of 10.
    return holder != nullptr && a->amount <= holder->get_Balance();
}

// Does not return null: a null amount or an unknown kind gives zero of kind 0.
CurrencyAmount* Wallet::GetShortfall(CurrencyAmount* a)
{
    ICurrency* holder = a != nullptr ? GetCurrency(a->kind) : nullptr;
    if (holder == nullptr)
        return CurrencyAmount::New(0, 0.0);
    // Rounded up so that adding the result reaches the price: a price of 10 against 7.5 lacks 2.5
    // and gives 3. Against a balance of 12 the difference is -2, and the maximum makes it 0.
    return CurrencyAmount::New(a->kind, std::max(0.0, System::Math::Ceiling(a->amount - holder->get_Balance())));
}

// True means that a holder was found and given the amount; false means nothing was changed.
bool Wallet::Add(CurrencyAmount* a, corvane::Object* reason)
{
    if (!HasCurrency(a))
        return false;
    GetCurrency(a->kind)->Add(reason, a->amount);
    return true;
}

// The direct form of TrySpend: it answers through its return value and never leads to a purchase.
bool Wallet::SpendNow(CurrencyAmount* a, corvane::String* context1, corvane::String* context2)
{
    ICurrency* holder = a != nullptr ? GetCurrency(a->kind) : nullptr;
    return holder != nullptr && holder->TrySpend(context1, context2, a->amount);
}

// An unknown kind and a covered price are answered before this returns; a purchase may answer
// later. For a price of 100 in kind 0 against a balance of 60, the shortfall is 40; if the pack
// bought brings 50, the balance is 110, the retry takes 100 and 10 remain.
void Wallet::TrySpend(CurrencyAmount* a, corvane::String* context1, corvane::String* context2, WalletDone* done)
{
    ICurrency* holder = a != nullptr ? GetCurrency(a->kind) : nullptr;
    if (holder == nullptr)
    {
        Answer(done, false);
        return;
    }
    if (CanAfford(a))
    {
        // If the holder refuses a price that looked covered, the refusal is passed on and no
        // purchase is offered.
        Answer(done, holder->TrySpend(context1, context2, a->amount));
        return;
    }
    auto* pending = static_cast<PendingSpend*>(corvane::NewObject(corvane::ClassOf<PendingSpend>()));
    pending->holder = holder;
    pending->amount = a;
    pending->context1 = context1;
    pending->context2 = context2;
    pending->done = done;
    OfferPurchase(GetShortfall(a), DoneCalling(pending, "OnPurchased"));
}

void Wallet::OfferPurchase(CurrencyAmount* shortfall, WalletDone* done)
{
    // Only kind 0 can be bought, so a shortfall of coins or of another account makes TrySpend
    // answer false at once.
    if (shortfall == nullptr || shortfall->kind != 0)
    {
        Answer(done, false);
        return;
    }
    // The shop's pack that covers the shortfall most cheaply goes to the store, which asks the
    // player to confirm; without packs the spend fails, and so does a shortfall no pack covers:
    // selling the largest would take the player's money and still leave the price unpaid.
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    CoinPackOffer* offer =
        catalog != nullptr ? ShopCatalog::PickPackOffer(catalog->CoinPacks, shortfall->amount) : nullptr;
    if (offer == nullptr)
        LogError(kNoPurchaseScreenMessage);
    // The null test comes first because TotalAmount is read through the offer. A pack of 30
    // against a shortfall of 40 is refused here without a log entry.
    if (offer == nullptr || offer->TotalAmount < shortfall->amount)
    {
        Answer(done, false);
        return;
    }
    auto* pending = static_cast<PendingPackOffer*>(corvane::NewObject(corvane::ClassOf<PendingPackOffer>()));
    pending->done = done;
    offer->Buy(corvane::String::New(kShortfallSource),
               static_cast<PurchaseFlowDone*>(System::MulticastDelegate::New(
                   corvane::ClassOf<PurchaseFlowDone>(), pending, *pending->GetClass().FindMethod("OnBought", 2))));
}

void Wallet::Exchange(CurrencyExchange* exchange, WalletDone* done)
{
    // The gained kind is checked before anything is spent, so the player does not pay for
    // something that cannot be added. A cost of an unknown kind is left to TrySpend, which answers
    // false.
    if (exchange == nullptr || exchange->gain == nullptr || exchange->cost == nullptr || !HasCurrency(exchange->gain))
    {
        Answer(done, false);
        return;
    }
    auto* pending = static_cast<PendingExchange*>(corvane::NewObject(corvane::ClassOf<PendingExchange>()));
    pending->wallet = this;
    pending->exchange = exchange;
    pending->done = done;
    // The names cross over: the spend is labelled with the kind gained, and the later gain with
    // the kind paid.
    corvane::String* context = KindName(exchange->gain->kind);
    TrySpend(exchange->cost, context, context, DoneCalling(pending, "OnSpent"));
}

// A currency with a registered account goes through that account, and the result is then 0
// whatever was added. Only the direct path through the balances returns their own result.
double Wallet::AddByDefinition(CurrencyDefinition* definition, corvane::Object* reason, double amount)
{
    if (definition == nullptr)
        return 0.0;
    CurrencyAccount* account = nullptr;
    if (byCurrencyId->TryGetValue(static_cast<int32_t>(definition->currencyId), &account))
    {
        account->Add(reason, amount);
        return 0.0;
    }
    return balances->Add(definition, amount);
}

bool Wallet::CanAffordCheapestHero()
{
    // The wallet's own progress comes first, and the game's current one is used when it has none.
    PlayerProgress* progress = get_Progress() != nullptr ? get_Progress() : Game::get_Progress();
    return coins->CanAfford(corvane::Required(progress).get_Heroes()->GetCheapestPrice());
}

bool Wallet::RefreshCoinTier()
{
    return coins->UpdateTier();
}

void Wallet::RaiseCoinsRefresh()
{
    coins->NotifyRefresh();
}

void Wallet::CompensateOverflow()
{
    if (!coins->get_Overflow())
        return;
    PlayerProgress* progress = get_Progress() != nullptr ? get_Progress() : Game::get_Progress();
    const int32_t stage = progress->get_StageProgress()->GetCurrent()->number;
    const double reward = Progression::GetCoinRewardAtStage(stage, false, OptionalDouble{0.0, false});
    // A stage reward of 100 pays 250 coins.
    coins->Add(System::Math::Round(2.5 * reward));
    // Clearing the flag makes a second call return at the top, so one overflow is paid for once.
    coins->ClearOverflow();
}

// The first holder of a kind wins; a later one is logged and ignored. An account whose definition
// is absent or marks an item stays reachable by kind but not by currency id, so AddByDefinition
// passes such a currency to the balances.
void Wallet::Register(ICurrency* holder)
{
    if (holder == nullptr)
    {
        LogError(kNullHolderMessage);
        return;
    }
    const int32_t kind = holder->get_Kind();
    if (byKind->ContainsKey(kind))
    {
        LogError(kDuplicateKindBefore + KindName(kind)->ToUtf8() + kDuplicateKindAfter);
        return;
    }
    byKind->set_Item(kind, holder);
    // The coins are not a CurrencyAccount, so they end here with an entry by kind only.
    auto* account = dynamic_cast<CurrencyAccount*>(holder);
    if (account == nullptr)
        return;
    CurrencyDefinition* definition = account->GetCurrencyDefinition();
    if (definition == nullptr || definition->IsItem)
    {
        LogError(kNoDefinitionMessage);
        return;
    }
    byCurrencyId->set_Item(static_cast<int32_t>(definition->currencyId), account);
}

// OnPurchased, OnBought, OnSpent, OnCoinsSpent and OnCoinTierRaised are looked up by name at run
// time, so their entries below must stay in step with the strings used above.
CORVANE_DEFINE_CLASS(WalletDone, GameAssembly, "", "WalletDone", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(PendingSpend, GameAssembly, "", "PendingSpend", corvane::kClassNotPublic,
                     CORVANE_FIELD(holder, corvane::kFieldPrivate), CORVANE_FIELD(amount, corvane::kFieldPrivate),
                     CORVANE_FIELD(context1, corvane::kFieldPrivate), CORVANE_FIELD(context2, corvane::kFieldPrivate),
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_METHOD(OnPurchased))
CORVANE_DEFINE_CLASS(PendingPackOffer, GameAssembly, "", "PendingPackOffer", corvane::kClassNotPublic,
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_METHOD(OnBought))
CORVANE_DEFINE_CLASS(PendingExchange, GameAssembly, "", "PendingExchange", corvane::kClassNotPublic,
                     CORVANE_FIELD(wallet, corvane::kFieldPrivate), CORVANE_FIELD(exchange, corvane::kFieldPrivate),
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_METHOD(OnSpent))
CORVANE_DEFINE_CLASS(CurrencyExchange, GameAssembly, "", "CurrencyExchange", corvane::kClassPublic,
                     CORVANE_FIELD(wallet, corvane::kFieldPrivate), CORVANE_FIELD(gain, corvane::kFieldPrivate),
                     CORVANE_FIELD(cost, corvane::kFieldPrivate), CORVANE_METHOD(ConvertKind), CORVANE_METHOD(Execute))
CORVANE_DEFINE_CLASS(Wallet, GameAssembly, "", "Wallet", corvane::kClassPublic, corvane::Implements<TickModel>(),
                     CORVANE_FIELD(balances, corvane::kFieldPrivate), CORVANE_FIELD(byKind, corvane::kFieldPrivate),
                     CORVANE_FIELD(byCurrencyId, corvane::kFieldPrivate),
                     CORVANE_FIELD(saveTimer, corvane::kFieldPrivate),
                     CORVANE_FIELD(flushGuard, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastSavedCoins, corvane::kFieldPrivate),
                     CORVANE_FIELD(coins, corvane::kFieldPrivate), CORVANE_FIELD(kind4, corvane::kFieldPrivate),
                     CORVANE_FIELD(kind3, corvane::kFieldPrivate), CORVANE_FIELD(kind2, corvane::kFieldPrivate),
                     CORVANE_FIELD(kind1, corvane::kFieldPrivate), CORVANE_FIELD(kind0, corvane::kFieldPrivate),
                     CORVANE_FIELD(kind6, corvane::kFieldPrivate), CORVANE_FIELD(spentHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(tierHandler, corvane::kFieldPrivate), CORVANE_METHOD(get_Balances),
                     CORVANE_METHOD(get_Coins), CORVANE_METHOD(Tick), CORVANE_METHOD(OnCoinsSpent),
                     CORVANE_METHOD(OnCoinTierRaised), CORVANE_METHOD(GetCurrency), CORVANE_METHOD(CanAfford),
                     CORVANE_METHOD(CompensateOverflow))
