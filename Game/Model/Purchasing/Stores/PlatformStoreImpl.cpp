#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Stores/PurchasingLoop.h"
#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace
{
enum SubjectIndex : int32_t
{
    kSetupFailure,
    kProductsRetrieved,
    kPurchaseSucceeded,
    kPurchaseFailed,
    kPurchaseDeferred,
    kRestoredSuccess,
    kRestoredFail,
    kReceiptRefreshed,
    kReceiptRefreshFailed,
};

constexpr const char* kSubjects[] = {
    PlatformStoreImpl::kSetupFailureSubject,
    "OnProductsRetrieved",
    "OnPurchaseSucceeded",
    "OnPurchaseFailed",
    "onProductPurchaseDeferred",
    "onTransactionsRestoredSuccess",
    "onTransactionsRestoredFail",
    "onAppReceiptRefreshed",
    "onAppReceiptRefreshFailed",
};

NativeAppStoreBinding& BindingOf(corvane::Object* binding)
{
    return corvane::Required(dynamic_cast<NativeAppStoreBinding*>(binding));
}
}

void RestoreResultCallback::Invoke(bool succeeded)
{
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

void DeferredPurchaseListener::Invoke(Product* product)
{
    void* arguments[] = {product};
    MulticastDelegate::Invoke(arguments);
}

void ReceiptRefreshedHandler::Invoke(corvane::String* receipt)
{
    void* arguments[] = {receipt};
    MulticastDelegate::Invoke(arguments);
}

PlatformStoreImpl* PlatformStoreImpl::New(KestrumEngine::CorvaneBehaviour* utility)
{
    auto* store = static_cast<PlatformStoreImpl*>(corvane::NewObject(corvane::ClassOf<PlatformStoreImpl>()));
    s_Utility = utility;
    s_Current = store;
    return store;
}

void PlatformStoreImpl::AttachNativeStore(corvane::Object* binding)
{
    JsonStoreBase::AttachNativeStore(binding);
    m_Binding = binding;
    if (s_NativeCallback == nullptr)
        s_NativeCallback = static_cast<StoreBridgeCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<StoreBridgeCallback>(), nullptr,
                                           *corvane::ClassOf<PlatformStoreImpl>().FindMethod("OnNativeMessage", 4)));
    BindingOf(binding).SetCallback(s_NativeCallback);
}

corvane::String* PlatformStoreImpl::get_AppReceipt()
{
    return BindingOf(m_Binding).get_AppReceipt();
}

void PlatformStoreImpl::OnProductsRetrieved(corvane::String* productsJson)
{
    JsonStoreBase::OnProductsRetrieved(productsJson);
    BindingOf(m_Binding).AddTransactionObserver();
}

void PlatformStoreImpl::RestoreTransactions(RestoreResultCallback* callback)
{
    m_RestoreCallback = callback;
    BindingOf(m_Binding).RestoreTransactions();
}

void PlatformStoreImpl::SetDeferredPurchaseListener(DeferredPurchaseListener* listener)
{
    m_DeferredListener = listener;
}

void PlatformStoreImpl::SetReceiptRefreshHandlers(ReceiptRefreshedHandler* succeeded, System::Action* failed)
{
    m_RefreshSucceeded = succeeded;
    m_RefreshFailed = failed;
}

void PlatformStoreImpl::OnProductPurchaseDeferred(corvane::String* storeSpecificId)
{
    if (m_DeferredListener == nullptr)
        return;
    ProductCatalog* catalog = Events()->get_Catalog();
    Product* product =
        catalog != nullptr && storeSpecificId != nullptr ? catalog->WithStoreSpecificId(storeSpecificId) : nullptr;
    if (product != nullptr)
        m_DeferredListener->Invoke(product);
}

void PlatformStoreImpl::OnTransactionsRestoredSuccess()
{
    if (m_RestoreCallback != nullptr)
        m_RestoreCallback->Invoke(true);
}

void PlatformStoreImpl::OnTransactionsRestoredFail()
{
    if (m_RestoreCallback != nullptr)
        m_RestoreCallback->Invoke(false);
}

void PlatformStoreImpl::OnAppReceiptRefreshed(corvane::String* receipt)
{
    if (receipt != nullptr && m_RefreshSucceeded != nullptr)
        m_RefreshSucceeded->Invoke(receipt);
}

void PlatformStoreImpl::OnAppReceiptRefreshFailed()
{
    if (m_RefreshFailed != nullptr)
        m_RefreshFailed->Invoke();
}

void PlatformStoreImpl::OnNativeMessage(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                                        corvane::String* transactionId)
{
    PurchasingLoop::QueueForMainThread(QueuedStoreMessage::New(subject, payload, receipt, transactionId)->AsAction());
}

void PlatformStoreImpl::DispatchStoreMessage(corvane::String* subject, corvane::String* payload,
                                             corvane::String* receipt, corvane::String* transactionId)
{
    if (subject == nullptr)
        return;
    if (s_Subjects == nullptr)
    {
        s_Subjects = SubjectTable::New();
        for (int32_t index = 0; index < static_cast<int32_t>(std::size(kSubjects)); ++index)
            s_Subjects->Add(corvane::String::New(kSubjects[index]), index);
    }
    int32_t index = -1;
    if (!s_Subjects->TryGetValue(subject, &index))
        return;
    switch (index)
    {
    case kSetupFailure: OnSetupFailure(payload); break;
    case kProductsRetrieved: OnProductsRetrieved(payload); break;
    case kPurchaseSucceeded: OnPurchaseSucceeded(payload, receipt, transactionId); break;
    case kPurchaseFailed: OnPurchaseFailed(payload); break;
    case kPurchaseDeferred: OnProductPurchaseDeferred(payload); break;
    case kRestoredSuccess: OnTransactionsRestoredSuccess(); break;
    case kRestoredFail: OnTransactionsRestoredFail(); break;
    case kReceiptRefreshed: OnAppReceiptRefreshed(payload); break;
    case kReceiptRefreshFailed: OnAppReceiptRefreshFailed(); break;
    }
}

QueuedStoreMessage* QueuedStoreMessage::New(corvane::String* subject, corvane::String* payload,
                                            corvane::String* receipt, corvane::String* transactionId)
{
    auto* message = static_cast<QueuedStoreMessage*>(corvane::NewObject(corvane::ClassOf<QueuedStoreMessage>()));
    message->m_Subject = subject;
    message->m_Payload = payload;
    message->m_Receipt = receipt;
    message->m_TransactionId = transactionId;
    return message;
}

System::Action* QueuedStoreMessage::AsAction()
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<QueuedStoreMessage>().FindMethod("Deliver", 0)));
}

void QueuedStoreMessage::Deliver()
{
    corvane::Required(PlatformStoreImpl::s_Current)
        .DispatchStoreMessage(m_Subject, m_Payload, m_Receipt, m_TransactionId);
}

CORVANE_DEFINE_CLASS(RestoreResultCallback, GameAssembly, "", "RestoreResultCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(DeferredPurchaseListener, GameAssembly, "", "DeferredPurchaseListener",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(Product*)>("Invoke"))
CORVANE_DEFINE_CLASS(ReceiptRefreshedHandler, GameAssembly, "", "ReceiptRefreshedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_INTERFACE(IAppStoreExtensions, GameAssembly, "", "IAppStoreExtensions", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(
    PlatformStoreImpl, GameAssembly, "", "PlatformStoreImpl", corvane::kClassPublic,
    corvane::Implements<IAppStoreExtensions>(), CORVANE_FIELD(m_DeferredListener, corvane::kFieldPrivate),
    CORVANE_FIELD(m_RefreshFailed, corvane::kFieldPrivate), CORVANE_FIELD(m_RefreshSucceeded, corvane::kFieldPrivate),
    CORVANE_FIELD(m_RestoreCallback, corvane::kFieldPrivate), CORVANE_FIELD(m_Binding, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_Utility, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Current, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_NativeCallback, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_Subjects, corvane::kFieldPrivate), CORVANE_METHOD(OnNativeMessage))
CORVANE_DEFINE_CLASS(QueuedStoreMessage, GameAssembly, "", "QueuedStoreMessage",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Subject, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Payload, corvane::kFieldPrivate), CORVANE_FIELD(m_Receipt, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TransactionId, corvane::kFieldPrivate), CORVANE_METHOD(Deliver))
