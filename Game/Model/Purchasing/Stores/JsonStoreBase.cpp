#include "Game/Model/Purchasing/Stores/JsonStoreBase.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Game/Model/Purchasing/Stores/StoreJsonCodec.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/EnumServices.h"

JsonStoreBase* JsonStoreBase::New()
{
    return static_cast<JsonStoreBase*>(corvane::NewObject(corvane::ClassOf<JsonStoreBase>()));
}

void JsonStoreBase::AttachNativeStore(corvane::Object* native)
{
    m_NativeStore = native;
}

IStoreEvents* JsonStoreBase::Events()
{
    return &corvane::Required(dynamic_cast<IStoreEvents*>(m_Events));
}

NativeJsonStore* JsonStoreBase::Native()
{
    return &corvane::Required(dynamic_cast<NativeJsonStore*>(m_NativeStore));
}

void JsonStoreBase::Initialize(IStoreEvents* events)
{
    m_Events = OwnerOf(events);
}

void JsonStoreBase::RetrieveProducts(DefinitionList* definitions)
{
    Native()->RetrieveProducts(StoreJsonCodec::EncodeDefinitionList(definitions));
}

void JsonStoreBase::Purchase(ProductDefinition* definition, corvane::String* developerPayload)
{
    Native()->Purchase(StoreJsonCodec::EncodeDefinition(definition), developerPayload);
}

void JsonStoreBase::FinishTransaction(ProductDefinition* definition, corvane::String* transactionId)
{
    Native()->FinishTransaction(definition != nullptr ? StoreJsonCodec::EncodeDefinition(definition) : nullptr,
                                transactionId);
}

void JsonStoreBase::OnSetupFailure(corvane::String* reason)
{
    Events()->OnStoreSetupFailed(System::EnumServices::Parse<SetupFailureKind>(reason, true));
}

void JsonStoreBase::OnProductsRetrieved(corvane::String* productsJson)
{
    Events()->OnProductsRetrieved(StoreJsonCodec::DecodeProductRecords(productsJson));
}

void JsonStoreBase::OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                                        corvane::String* transactionId)
{
    Events()->OnPurchaseSucceeded(storeSpecificId, receipt, transactionId);
}

void JsonStoreBase::OnPurchaseFailed(corvane::String* failureJson)
{
    Events()->OnPurchaseFailed(StoreJsonCodec::DecodeFailure(failureJson));
}

CORVANE_DEFINE_CLASS(JsonStoreBase, GameAssembly, "", "JsonStoreBase", corvane::kClassPublic,
                     CORVANE_FIELD(m_Events, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_NativeStore, corvane::kFieldPrivate))
