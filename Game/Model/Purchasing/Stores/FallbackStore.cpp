#include "Game/Model/Purchasing/Stores/FallbackStore.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Guid.h"

#include <string>

namespace
{
FallbackDialogAnswered* AnswerOn(FallbackStoreAnswer* answer, const char* method)
{
    return static_cast<FallbackDialogAnswered*>(
        System::MulticastDelegate::New(corvane::ClassOf<FallbackDialogAnswered>(), answer,
                                       *corvane::ClassOf<FallbackStoreAnswer>().FindMethod(method, 2)));
}
}

FallbackStore* FallbackStore::New()
{
    auto* store = static_cast<FallbackStore*>(corvane::NewObject(corvane::ClassOf<FallbackStore>()));
    store->m_PurchasedIds = TextList::New();
    return store;
}

IStoreEvents* FallbackStore::Events()
{
    return &corvane::Required(dynamic_cast<IStoreEvents*>(m_Events));
}

void FallbackStore::Initialize(IStoreEvents* events)
{
    m_Events = OwnerOf(events);
}

void FallbackStore::RetrieveProducts(DefinitionList* definitions)
{
    auto* answer = static_cast<FallbackStoreAnswer*>(corvane::NewObject(corvane::ClassOf<FallbackStoreAnswer>()));
    answer->m_Store = this;
    answer->m_Products = StoreProductList::New();
    System::Decimal price;
    System::Decimal::TryParse(corvane::String::New("0.01"), price);
    for (ProductDefinition* definition : corvane::Required(definitions))
    {
        if (corvane::String::op_Equality(definition->get_id(), m_UnavailableProductId))
            continue;
        const std::string title = kTitlePrefix + definition->get_id()->ToUtf8();
        ProductMetadata* metadata =
            ProductMetadata::New(corvane::String::New(kPriceText), corvane::String::New(title.c_str(), title.size()),
                                 corvane::String::New(kDescription), corvane::String::New(kCurrencyCode), price);
        answer->m_Products->Add(StoreProductRecord::New(definition->get_storeSpecificId(), metadata));
    }
    FallbackDialogAnswered* completion = AnswerOn(answer, "OnRetrievalAnswered");
    const bool asked =
        m_UiMode == FallbackStoreUiMode::ChooseOutcome && AskThroughDialog(definitions, kRetrievalDialog, completion);
    if (!asked)
        answer->OnRetrievalAnswered(true, 0);
}

void FallbackStore::Purchase(ProductDefinition* definition, corvane::String*)
{
    ProductDefinition& product = corvane::Required(definition);
    m_PurchaseStarted = true;
    if (product.get_type() != ProductKind::Consumable)
        m_PurchasedIds->Add(product.get_storeSpecificId());
    auto* answer = static_cast<FallbackStoreAnswer*>(corvane::NewObject(corvane::ClassOf<FallbackStoreAnswer>()));
    answer->m_Store = this;
    answer->m_Definition = definition;
    if (!AskThroughDialog(definition, kPurchaseDialog, AnswerOn(answer, "OnPurchaseAnswered")))
        answer->OnPurchaseAnswered(true, 0);
}

bool FallbackStore::AskThroughDialog(corvane::Object*, int32_t, FallbackDialogAnswered*)
{
    return false;
}

void FallbackStoreAnswer::OnRetrievalAnswered(bool yes, int32_t reasonIndex)
{
    if (yes)
        m_Store->Events()->OnProductsRetrieved(m_Products);
    else
        m_Store->Events()->OnStoreSetupFailed(static_cast<SetupFailureKind>(reasonIndex));
}

void FallbackStoreAnswer::OnPurchaseAnswered(bool yes, int32_t reasonIndex)
{
    if (yes)
        m_Store->Events()->OnPurchaseSucceeded(m_Definition->get_storeSpecificId(),
                                               corvane::String::New(FallbackStore::kReceipt),
                                               System::Guid::NewGuid().ToString());
    else
        // By the store's id, as the purchasing layer finds the product of a failure.
        m_Store->Events()->OnPurchaseFailed(PurchaseFailureRecord::New(
            m_Definition->get_storeSpecificId(), static_cast<PurchaseFailureKind>(reasonIndex),
            corvane::String::New(FallbackStore::kFailureMessage)));
}

void FallbackDialogAnswered::Invoke(bool yes, int32_t reasonIndex)
{
    void* arguments[] = {&yes, &reasonIndex};
    MulticastDelegate::Invoke(arguments);
}

void FallbackStore::FinishTransaction(ProductDefinition*, corvane::String*) {}

CORVANE_DEFINE_ENUM(FallbackStoreUiMode, GameAssembly, "", "FallbackStoreUiMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(ConfirmOrCancel), CORVANE_ENUM_VALUE(ChooseOutcome))
CORVANE_DEFINE_CLASS(FallbackDialogAnswered, GameAssembly, "", "FallbackDialogAnswered",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(FallbackStoreAnswer, GameAssembly, "", "FallbackStoreAnswer", corvane::kClassPublic,
                     CORVANE_FIELD(m_Store, corvane::kFieldPrivate), CORVANE_FIELD(m_Products, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Definition, corvane::kFieldPrivate), CORVANE_METHOD(OnRetrievalAnswered),
                     CORVANE_METHOD(OnPurchaseAnswered))
CORVANE_DEFINE_CLASS(FallbackStore, GameAssembly, "", "FallbackStore", corvane::kClassPublic,
                     CORVANE_FIELD(m_Events, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PurchasedIds, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PurchaseStarted, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_UnavailableProductId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_UiMode, corvane::kFieldPrivate))
