#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyAccount;
class CurrencyAddedEvent;
class CurrencySpentEvent;
class ShopOfferRow;
class Text;
namespace KestrumEngine
{
class Transform;
}

// A list of the shop: a fixed number of rows made from one row prefab under a container; the first
// rows show the current offers, the rest are hidden, and the rows are bound again whenever a
// purchase or a related state changes.
class ShopListPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShopListPanel, KestrumEngine::CorvaneBehaviour)
    using RowList = System::Collections::Generic::List<ShopOfferRow*>;

    void OnEnable();
    void OnDisable();
    void Rebuild();
    // As many rows as offers, up to the cap, made once.
    void Build();
    void Refresh();
    void OnRecord(corvane::Object*) { Refresh(); }
    void OnAdded(CurrencyAddedEvent* added);
    void OnSpent(CurrencySpentEvent* spent);

    KestrumEngine::Transform* container = nullptr;
    ShopOfferRow* rowPrefab = nullptr;
    RowList* rows = nullptr;
    int32_t shownMax = 0;
    System::MulticastDelegate* finishedHandler = nullptr;
    System::MulticastDelegate* stateHandler = nullptr;
    System::MulticastDelegate* addedHandler = nullptr;
    System::MulticastDelegate* spentHandler = nullptr;

protected:
    // The offers to show now (a fresh list each time), their count, the cap on rows, the binding.
    virtual corvane::Object* TakeOffers() { return nullptr; }
    virtual int32_t CountOf(corvane::Object*) { return 0; }
    virtual int32_t Cap() { return 0; }
    virtual void BindRow(ShopOfferRow*, corvane::Object*, int32_t) {}
    virtual void AfterRefresh() {}
    // The list refreshes on finished purchases; some also on the boost state, and those whose
    // offers are priced in the shop currency on every change of its balance while shown, wherever
    // it was bought or spent (a pack is credited only after its purchase has finished).
    virtual bool FollowsPurchaseState() { return false; }
    virtual bool FollowsPurchases() { return true; }
    virtual bool FollowsShopBalance() { return false; }

private:
    void RefreshOnChangeOf(CurrencyAccount* account);
};

// The first group of real-money coin packs.
class CoinPackList : public ShopListPanel
{
    CORVANE_CLASS(CoinPackList, ShopListPanel)
    static constexpr int32_t kMaxRows = 6;

protected:
    corvane::Object* TakeOffers() override;
    int32_t CountOf(corvane::Object* offers) override;
    int32_t Cap() override { return kMaxRows; }
    void BindRow(ShopOfferRow* row, corvane::Object* offers, int32_t index) override;
    bool FollowsPurchaseState() override { return true; }
};

// The second group of real-money coin packs.
class SecondCoinPackList : public CoinPackList
{
    CORVANE_CLASS(SecondCoinPackList, CoinPackList)

protected:
    corvane::Object* TakeOffers() override;
    bool FollowsPurchaseState() override { return false; }
};

// The currency offers, with the shop currency's balance in a label; a locked list shows none.
class CurrencyOfferList : public ShopListPanel
{
    CORVANE_CLASS(CurrencyOfferList, ShopListPanel)

    bool locked = false;
    corvane::String* balanceTextKey = nullptr;
    ::Text* balanceText = nullptr;
    int32_t offerCount = 0;

protected:
    corvane::Object* TakeOffers() override;
    int32_t CountOf(corvane::Object* offers) override;
    int32_t Cap() override { return offerCount; }
    void BindRow(ShopOfferRow* row, corvane::Object* offers, int32_t index) override;
    void AfterRefresh() override;
    bool FollowsPurchases() override { return false; }
    bool FollowsShopBalance() override { return true; }
};

// The levelled upgrades of the first or, with secondSet, the second group.
class UpgradeOfferList : public ShopListPanel
{
    CORVANE_CLASS(UpgradeOfferList, ShopListPanel)
    static constexpr int32_t kMaxRows = 10;

    void OnEnable();
    void OnDisable();
    void OnLevelChanged(corvane::Object*) { Refresh(); }

    bool secondSet = false;
    System::MulticastDelegate* levelHandler = nullptr;

protected:
    corvane::Object* TakeOffers() override;
    int32_t CountOf(corvane::Object* offers) override;
    int32_t Cap() override { return kMaxRows; }
    void BindRow(ShopOfferRow* row, corvane::Object* offers, int32_t index) override;
    bool FollowsShopBalance() override { return true; }
};
