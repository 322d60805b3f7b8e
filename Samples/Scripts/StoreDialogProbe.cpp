/*
 * Builds a catalogue of three products, starts purchasing with itself as the listener, and turns
 * the answers into log lines. Control runs from Awake to OnReady, then through Update to
 * HandlePurchase or OnPurchaseFailed; OnSetupFailed is the other way the set-up can end. OnReady
 * and Update share two fields: m_Control keeps the purchase control, and m_BuyDue marks a purchase
 * still to be requested.
 */
#include "Samples/Scripts/StoreDialogProbe.h"

#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Model/Purchasing/Stores/StoreBackendFactory.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
void StoreProbeSay(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("StoreDialogProbe: " + line).c_str()));
}

std::string ProductName(Product* product)
{
    return product != nullptr ? product->get_definition()->get_id()->ToUtf8() : std::string("(none)");
}

// No store platform has this code: the module falls back to the store that asks.
constexpr int32_t kPlatformWithoutStore = 0;
}

void StoreDialogProbe::Awake()
{
    StandardStoreModule* module = StandardStoreModule::New(nullptr, StoreBackendFactory::New(), kPlatformWithoutStore,
                                                           AndroidStoreKind::GooglePlay);
    // The mode is put on the module before the builder and Initialize receive it, so the set-up
    // begins with the dialog already chosen. The cast does no range check: dialogMode has to be a
    // value of FallbackStoreUiMode.
    module->set_useFakeStoreUIMode(static_cast<FallbackStoreUiMode>(dialogMode));
    PurchaseCatalogBuilder* builder = PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0));
    builder->AddProduct(corvane::String::New("gems.small"), ProductKind::Consumable);
    builder->AddProduct(corvane::String::New("gems.large"), ProductKind::Consumable);
    builder->AddProduct(corvane::String::New("sword"), ProductKind::NonConsumable);
    // The products are added before this call because the builder is handed over here, together
    // with this object as the receiver of the callbacks.
    PurchasingEntry::Initialize(this, builder);
}

void StoreDialogProbe::OnReady(IPurchaseControl* control, IExtensionSource*)
{
    // The field holds a plain object, so the object behind the interface is stored and Update
    // casts it back.
    m_Control = OwnerOf(control);
    StoreProbeSay("ready with " + std::to_string(control->get_Catalog()->get_all()->get_Length()) + " products");
    // With no productToBuy the probe stops after the "ready" line.
    m_BuyDue = productToBuy != nullptr;
}

void StoreDialogProbe::Update()
{
    // Casting a null m_Control gives null, so updates that run before OnReady fall out at the test
    // below.
    auto* control = dynamic_cast<IPurchaseControl*>(m_Control);
    if (!m_BuyDue || control == nullptr)
        return;
    // Cleared before the request, so one OnReady leads to one purchase, whatever the answer is and
    // however soon it comes.
    m_BuyDue = false;
    StoreProbeSay("buying " + productToBuy->ToUtf8());
    control->BuyProduct(control->get_Catalog()->WithId(productToBuy));
}

void StoreDialogProbe::OnSetupFailed(SetupFailureKind kind)
{
    StoreProbeSay("setup failed: " + System::EnumServices::ToString(kind)->ToUtf8());
}

PurchaseHandling StoreDialogProbe::HandlePurchase(PurchaseEvent* event)
{
    StoreProbeSay("bought " + ProductName(event->get_purchasedProduct()) + " (" +
                  event->get_purchasedProduct()->get_receipt()->ToUtf8() + ")");
    // The probe grants nothing and keeps no purchase open, so it reports completion at once.
    return PurchaseHandling::Complete;
}

void StoreDialogProbe::OnPurchaseFailed(Product* product, PurchaseFailureKind kind)
{
    StoreProbeSay("purchase of " + ProductName(product) + " failed: " + System::EnumServices::ToString(kind)->ToUtf8());
}
}

CORVANE_DEFINE_CLASS(Showcase::StoreDialogProbe, SamplesAssembly, "Showcase", "StoreDialogProbe", corvane::kClassPublic,
                     CORVANE_FIELD(dialogMode, corvane::kFieldPublic),
                     CORVANE_FIELD(productToBuy, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Control, corvane::kFieldPrivate), CORVANE_FIELD(m_BuyDue, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(Update))
