/*
 * Shows a set of product rows under a title and closes after a successful purchase. Open hands the
 * scene name and an Args object to the screen loader, and SetArgs turns those arguments into the
 * title and the rows. From OnStart to OnDestroy the screen listens to the static event of
 * ProductRow, so a purchase travels from a row through that event to OnRowPurchased, which starts
 * the delayed close.
 */
#include "Game/Views/Creatures/Purchases/ProductOfferScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/Purchases/ProductRows.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

// The array is kept by pointer, not copied, so later changes to it show in the arguments. A null
// array is accepted: SetArgs then shows the title without rows.
ProductOfferScreen::Args* ProductOfferScreen::Args::New(corvane::Array<CoinPackOffer*>* items, double amount)
{
    auto* made = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    made->items = items;
    made->amount = amount;
    return made;
}

void ProductOfferScreen::Open(Args* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ProductOfferScreen::get_StaticSceneName()
{
    // The string is made on the first call and the same object is returned from then on.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ProductOfferScreen::SetArgs(ScreenArgs* received)
{
    // The cast gives null both for missing arguments and for another class, so one test covers
    // both. The early return matters because args is dereferenced below.
    args = dynamic_cast<Args*>(received);
    if (args == nullptr)
    {
        GameLog::Error(corvane::String::Concat(corvane::String::New(kWrongArgsFirst), get_StaticSceneName(),
                                               corvane::String::New(kWrongArgsSecond)));
        FinishClose();
        return;
    }
    if (KestrumEngine::Object::op_Implicit(titleLabel))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), args->amount);
        titleLabel->set_text(Localization::GetWithArgs(corvane::String::New(kTitleKey), arguments));
    }
    // Rows left from an earlier call go first, so a second SetArgs does not add to them. Counting
    // down keeps the remaining indexes valid even if a child leaves the container at once.
    if (KestrumEngine::Object::op_Implicit(rowContainer))
        for (int32_t i = rowContainer->get_childCount() - 1; i >= 0; --i)
            KestrumEngine::Object::Destroy(rowContainer->GetChild(i)->get_gameObject());
    // This has to come before the new rows are made: run afterwards, it would switch on buy
    // buttons that Setup had switched off for products that cannot be purchased.
    SetButtonsInteractable(true);
    if (args->items == nullptr || !KestrumEngine::Object::op_Implicit(rowPrefab))
        return;
    for (CoinPackOffer* item : *args->items)
    {
        ProductRow* row = KestrumEngine::Object::Instantiate(rowPrefab);
        // A null item still gets a row, whose Setup switches its buy button off. The source lands
        // in a static of ProductRow, so the rows made here share it.
        row->Setup(item, corvane::String::New(kPurchaseSource));
        if (KestrumEngine::Object::op_Implicit(rowContainer))
            row->get_transform()->SetParent(rowContainer, false);
    }
}

void ProductOfferScreen::OnStart()
{
    // The handler is kept in a field because OnDestroy has to disconnect the same one.
    purchasedHandler = EventSubscription::HandlerOf(corvane::ClassOf<ProductPurchased>(), this, "OnRowPurchased", 1);
    EventSubscription::Connect(ProductRow::Purchased, purchasedHandler);
}

void ProductOfferScreen::OnDestroy()
{
    // The event is static and outlives the screen; a handler left in it would still point at the
    // destroyed screen.
    EventSubscription::Disconnect(ProductRow::Purchased, purchasedHandler);
    SceneScreen::OnDestroy();
}

void ProductOfferScreen::OnRowPurchased(ProductPurchaseResult* result)
{
    // Rows report failed purchases through the same event, and those leave the screen open for
    // another try.
    if (result != nullptr && result->success)
        StartCoroutine(CloseAfterPurchase());
}

corvane::Enumerator ProductOfferScreen::CloseAfterPurchase()
{
    // The buttons go off before the wait, so no further purchase can be clicked while the screen
    // is about to close.
    SetButtonsInteractable(false);
    co_yield KestrumEngine::WaitForSeconds::New(kCloseDelay);
    CloseNow(true);
}

void ProductOfferScreen::SetButtonsInteractable(bool interactable)
{
    // Each control found gets the same value, which overwrites whatever state a row had given its
    // own button.
    corvane::Array<Selectable*>* buttons = GetComponentsInChildren<Selectable>(true);
    if (buttons == nullptr)
        return;
    for (Selectable* button : *buttons)
        if (KestrumEngine::Object::op_Implicit(button))
            button->set_interactable(interactable);
}

CORVANE_DEFINE_CLASS(ProductOfferScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<ProductOfferScreen>(), CORVANE_FIELD(items, corvane::kFieldPublic),
                     CORVANE_FIELD(amount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ProductOfferScreen, GameAssembly, "", "ProductOfferScreen", corvane::kClassPublic,
                     CORVANE_FIELD(rowPrefab, corvane::kFieldPublic), CORVANE_FIELD(titleLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(rowContainer, corvane::kFieldPublic),
                     CORVANE_FIELD(args, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(purchasedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnRowPurchased),
                     CORVANE_METHOD(OnDestroy))
