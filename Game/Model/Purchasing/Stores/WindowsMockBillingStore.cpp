#include "Game/Model/Purchasing/Stores/WindowsMockBillingStore.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

namespace
{
corvane::String* Prefixed(const char* prefix, corvane::String* text)
{
    return corvane::String::Concat(corvane::String::New(prefix), text);
}
}

WindowsMockBillingStore* WindowsMockBillingStore::New(corvane::Object* simulator)
{
    auto* store =
        static_cast<WindowsMockBillingStore*>(corvane::NewObject(corvane::ClassOf<WindowsMockBillingStore>()));
    store->m_Simulator = simulator;
    return store;
}

IWindowsBillingSimulator& WindowsMockBillingStore::Simulator()
{
    return corvane::Required(dynamic_cast<IWindowsBillingSimulator*>(m_Simulator));
}

void WindowsMockBillingStore::Initialize(IStoreEvents* events)
{
    m_Events = OwnerOf(events);
}

void WindowsMockBillingStore::RetrieveProducts(DefinitionList* definitions)
{
    System::Decimal price;
    System::Decimal::TryParse(corvane::String::New("0.01"), price);
    WindowsProductList* products = WindowsProductList::New();
    for (ProductDefinition* definition : corvane::Required(definitions))
    {
        if (definition->get_type() == ProductKind::Subscription)
            continue;
        WindowsProductRecord* record = WindowsProductRecord::New();
        record->set_StoreSpecificId(definition->get_storeSpecificId());
        record->set_PriceText(corvane::String::New(kPriceText));
        record->set_Title(Prefixed(kTitlePrefix, definition->get_storeSpecificId()));
        record->set_Description(Prefixed(kDescriptionPrefix, definition->get_storeSpecificId()));
        record->set_CurrencyCode(corvane::String::New(kCurrencyCode));
        record->set_Price(price);
        record->set_Consumable(definition->get_type() == ProductKind::Consumable);
        products->Add(record);
    }
    Simulator().LoadProducts(products);
    Simulator().SetListener(this);
    Simulator().SetBillingAvailable(true);
}

void WindowsMockBillingStore::Purchase(ProductDefinition* definition, corvane::String*)
{
    Simulator().Purchase(corvane::Required(definition).get_storeSpecificId());
}

void WindowsMockBillingStore::FinishTransaction(ProductDefinition*, corvane::String* transactionId)
{
    Simulator().FinishTransaction(transactionId);
}

void WindowsMockBillingStore::SetBillingEnabled(bool enabled)
{
    if (!enabled)
        Simulator().SetBillingAvailable(false);
}

CORVANE_DEFINE_CLASS(WindowsMockBillingStore, GameAssembly, "", "WindowsMockBillingStore", corvane::kClassPublic,
                     CORVANE_FIELD(m_Simulator, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Events, corvane::kFieldPrivate))
