#include "Game/Views/Purchasing/Stores/PurchasingDemo.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Core/StoreSpecificIds.h"
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Views/Purchasing/Stores/PurchasingUtility.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Dropdown/DropdownOption.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace
{
struct DemoProduct
{
    const char* id;
    ProductKind kind;
    const char* macStoreId;
    const char* windowsStoreId;
};

// The demo's stand-in for the key the first Android store checks purchases with.
constexpr char kDemoPublicKey[] = "demo-public-key";

constexpr DemoProduct kDemoProducts[] = {
    {"100.gold.coins", ProductKind::Consumable, "100.gold.coins.mac", "100.gold.coins.win"},
    {"500.gold.coins", ProductKind::Consumable, "500.gold.coins.mac", "500.gold.coins.win"},
    {"sword", ProductKind::NonConsumable, "sword.mac", "sword.win"},
    {"subscription", ProductKind::Subscription, "subscription.mac", nullptr},
};

corvane::String* Literal(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}

std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

template<class T>
T* FindNamed(const char* name)
{
    KestrumEngine::GameObject* found = KestrumEngine::GameObject::Find(corvane::String::New(name));
    return KestrumEngine::Object::op_Implicit(found) ? found->GetComponent<T>() : nullptr;
}

template<class Delegate>
Delegate* Calling(PurchasingDemo* demo, const char* method, int parameters)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), demo, *corvane::ClassOf<PurchasingDemo>().FindMethod(method, parameters)));
}

void Log(const std::string& text)
{
    GameLog::Info(Literal(text));
}
}

void PurchasingDemo::Awake()
{
    StandardStoreModule* module = StandardStoreModule::GetShared();
    module->set_useFakeStoreUIMode(FallbackStoreUiMode::ConfirmOrCancel);
    PurchaseCatalogBuilder* builder = PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0));
    builder->StoreConfigure<WindowsStoreConfiguration>()->set_useMockBillingSystem(true);
    for (const DemoProduct& product : kDemoProducts)
    {
        StoreSpecificIds* ids = StoreSpecificIds::New();
        ids->Add(corvane::String::New(product.macStoreId), {corvane::String::New(StandardStoreModule::kMacStoreName)});
        if (product.windowsStoreId != nullptr)
            ids->Add(corvane::String::New(product.windowsStoreId),
                     {corvane::String::New(StandardStoreModule::kWindowsStoreName)});
        builder->AddProduct(corvane::String::New(product.id), product.kind, ids);
    }
    // The settings of the stores of other platforms; here they are the module's defaults.
    auto* definitions = DefinitionList::New();
    for (ProductDefinition* definition : *builder->get_Products())
        definitions->Add(definition);
    builder->StoreConfigure<ISecondAndroidStoreExtensions>()->SetProducts(definitions);
    builder->StoreConfigure<IAppStoreConfiguration>()->set_TestEnvironment(true);
    m_ThirdAndroidStoreSelected =
        builder->StoreConfigure<IAndroidStoreSelection>()->get_androidStore() == AndroidStoreKind::ThirdAndroidStore;
    builder->StoreConfigure<IFirstAndroidStoreConfiguration>()->SetPublicKey(corvane::String::New(kDemoPublicKey));
    m_BuyButton = FindNamed<Button>(kBuyButtonName);
    m_RestoreButton = FindNamed<Button>(kRestoreButtonName);
    m_ProductIds = FindNamed<Text>(kProductIdsName);
    m_ReceiptFlags = FindNamed<Text>(kReceiptFlagsName);
    PurchasingEntry::Initialize(this, builder);
}

IPurchaseControl* PurchasingDemo::Controller()
{
    return dynamic_cast<IPurchaseControl*>(m_Controller);
}

void PurchasingDemo::Update()
{
    if (!KestrumEngine::Object::op_Implicit(m_Dropdown))
        return;
    const bool enabled = Controller() != nullptr;
    if (m_Dropdown->get_interactable() == enabled)
        return;
    if (KestrumEngine::Object::op_Implicit(m_RestoreButton))
        m_RestoreButton->set_interactable(enabled);
    if (KestrumEngine::Object::op_Implicit(m_BuyButton))
        m_BuyButton->set_interactable(enabled);
    m_Dropdown->set_interactable(enabled);
}

void PurchasingDemo::OnReady(IPurchaseControl* control, IExtensionSource* extensions)
{
    m_Controller = OwnerOf(control);
    m_AppStoreExtensions = extensions->GetExtension(corvane::ClassOf<IAppStoreExtensions>());
    m_ThirdAndroidStoreExtensions = extensions->GetExtension(corvane::ClassOf<IThirdAndroidStoreExtensions>());
    ProductCatalog* catalog = control->get_Catalog();

    m_Dropdown = FindNamed<Dropdown>(kDropdownName);
    const int32_t platform = PurchasingUtility::get_platform();
    if (platform != 8 && platform != 1 && !m_ThirdAndroidStoreSelected &&
        KestrumEngine::Object::op_Implicit(m_RestoreButton))
        m_RestoreButton->get_gameObject()->SetActive(false);
    if (KestrumEngine::Object::op_Implicit(m_Dropdown))
    {
        for (Product* product : *catalog->get_all())
            m_Dropdown->get_options()->Add(DropdownOption::New(
                Literal(TextOf(product->get_definition()->get_id()) + " - " +
                        TextOf(System::EnumServices::ToString(product->get_definition()->get_type())))));
        m_Dropdown->RefreshShownValue();
        m_Dropdown->get_onValueChanged()->AddListener(
            Calling<KestrumEngine::ScriptEventCallback<int32_t>>(this, "OnDropdownChanged", 1));
    }
    if (KestrumEngine::Object::op_Implicit(m_BuyButton))
        m_BuyButton->get_onClick()->AddListener(Calling<KestrumEngine::ScriptEventCallback<>>(this, "OnBuyClicked", 0));
    if (KestrumEngine::Object::op_Implicit(m_RestoreButton))
        m_RestoreButton->get_onClick()->AddListener(
            Calling<KestrumEngine::ScriptEventCallback<>>(this, "OnRestoreClicked", 0));

    if (auto* appStore = dynamic_cast<IAppStoreExtensions*>(m_AppStoreExtensions))
        appStore->SetDeferredPurchaseListener(Calling<DeferredPurchaseListener>(this, "OnDeferred", 1));

    Log("Products on offer:");
    for (Product* product : *catalog->get_all())
    {
        if (!product->get_purchasable())
            continue;
        ProductMetadata* metadata = product->get_metadata();
        Log(TextOf(metadata->get_localizedTitle()) + " - " + TextOf(metadata->get_localizedDescription()) + " - " +
            TextOf(metadata->get_isoCurrencyCode()) + " - " + metadata->get_localizedPrice().ToUtf8() + " - " +
            TextOf(metadata->get_localizedPriceString()) + " - " + TextOf(product->get_transactionId()) + " - " +
            TextOf(product->get_receipt()));
    }
    if (catalog->get_all()->get_Length() > 0)
        m_SelectedItemIndex = 0;
    if (KestrumEngine::Object::op_Implicit(m_Dropdown))
    {
        int32_t index = 0;
        for (Product* product : *catalog->get_all())
        {
            ProductMetadata* metadata = product->get_metadata();
            m_Dropdown->get_options()->get_Item(index++)->set_text(
                Literal(TextOf(metadata->get_localizedTitle()) + " - " + TextOf(metadata->get_localizedPriceString())));
        }
        m_Dropdown->RefreshShownValue();
    }
    RefreshHistory();
}

PurchaseHandling PurchasingDemo::HandlePurchase(PurchaseEvent* event)
{
    Product* product = event->get_purchasedProduct();
    Log("Purchase OK: " + TextOf(product->get_definition()->get_id()));
    Log("Receipt: " + TextOf(product->get_receipt()));
    m_PurchaseInProgress = false;
    RefreshHistory();
    return PurchaseHandling::Complete;
}

void PurchasingDemo::OnPurchaseFailed(Product* product, PurchaseFailureKind kind)
{
    Log("Purchase failed: " + (product != nullptr ? TextOf(product->get_definition()->get_id()) : std::string()));
    Log(std::to_string(static_cast<int>(kind)));
    m_PurchaseInProgress = false;
}

void PurchasingDemo::OnSetupFailed(SetupFailureKind kind)
{
    Log("Purchasing could not be set up");
    switch (kind)
    {
    case SetupFailureKind::PurchasingUnavailable: Log("Purchasing is switched off on this device"); break;
    case SetupFailureKind::NoPurchasableProducts: Log("The store offers none of the demo's products"); break;
    case SetupFailureKind::AppNotKnown:
        GameLog::Error(corvane::String::New("The store does not know this application"));
        break;
    }
}

void PurchasingDemo::OnDeferred(Product* product)
{
    Log("Purchase deferred: " + TextOf(product->get_definition()->get_id()));
}

void PurchasingDemo::OnRestored(bool)
{
    Log("Transactions restored.");
}

void PurchasingDemo::OnDropdownChanged(int32_t index)
{
    Log("Product chosen: " + std::to_string(index));
    m_SelectedItemIndex = index;
}

void PurchasingDemo::OnBuyClicked()
{
    IPurchaseControl* controller = Controller();
    if (m_PurchaseInProgress || controller == nullptr)
        return;
    corvane::Array<Product*>* products = controller->get_Catalog()->get_all();
    if (m_SelectedItemIndex < 0 || m_SelectedItemIndex >= products->get_Length())
        return;
    controller->BuyProduct((*products)[m_SelectedItemIndex]);
    m_PurchaseInProgress = true;
}

void PurchasingDemo::OnRestoreClicked()
{
    if (m_ThirdAndroidStoreSelected)
        corvane::Required(dynamic_cast<IThirdAndroidStoreExtensions*>(m_ThirdAndroidStoreExtensions))
            .RestoreTransactions(Calling<RestoreResultCallback>(this, "OnRestored", 1));
    else if (auto* appStore = dynamic_cast<IAppStoreExtensions*>(m_AppStoreExtensions))
        appStore->RestoreTransactions(Calling<RestoreResultCallback>(this, "OnRestored", 1));
}

void PurchasingDemo::RefreshHistory()
{
    IPurchaseControl* controller = Controller();
    if (controller == nullptr)
        return;
    std::string ids = "Items:";
    std::string flags = "Purchased:";
    for (Product* product : *controller->get_Catalog()->get_all())
    {
        ids += "\n" + TextOf(product->get_definition()->get_id());
        flags += std::string("\n") + (product->get_hasReceipt() ? "True" : "False");
    }
    if (KestrumEngine::Object::op_Implicit(m_ProductIds))
        m_ProductIds->set_text(Literal(ids));
    if (KestrumEngine::Object::op_Implicit(m_ReceiptFlags))
        m_ReceiptFlags->set_text(Literal(flags));
}

CORVANE_DEFINE_CLASS(
    PurchasingDemo, GameAssembly, "", "PurchasingDemo", corvane::kClassPublic,
    CORVANE_FIELD(m_Controller, corvane::kFieldPrivate), CORVANE_FIELD(m_AppStoreExtensions, corvane::kFieldPrivate),
    CORVANE_FIELD(m_SelectedItemIndex, corvane::kFieldPrivate),
    CORVANE_FIELD(m_PurchaseInProgress, corvane::kFieldPrivate), CORVANE_FIELD(m_Dropdown, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ThirdAndroidStoreExtensions, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ThirdAndroidStoreSelected, corvane::kFieldPrivate),
    CORVANE_FIELD(m_BuyButton, corvane::kFieldPrivate), CORVANE_FIELD(m_RestoreButton, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ProductIds, corvane::kFieldPrivate), CORVANE_FIELD(m_ReceiptFlags, corvane::kFieldPrivate),
    CORVANE_METHOD(Awake), CORVANE_METHOD(Update), CORVANE_METHOD(OnDeferred), CORVANE_METHOD(OnRestored),
    CORVANE_METHOD(OnDropdownChanged), CORVANE_METHOD(OnBuyClicked), CORVANE_METHOD(OnRestoreClicked))
