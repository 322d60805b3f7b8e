/*
 * Connects the game's purchasing to Android stores written in Java. Outgoing requests become calls
 * by method name on a Java handle, with their values packed into an argument array. Answers from
 * Java take the other way: the forwarder packs each into a message and queues it for the main
 * thread, where Deliver hands it to the JSON store. The second and third store also have extension
 * objects that call their Java store directly.
 */
#include "Game/Model/Purchasing/Stores/AndroidStoreBackends.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Stores/JsonStoreBase.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/PurchasingLoop.h"
#include "Game/Model/Purchasing/Stores/StoreJsonCodec.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/EnumServices.h"

namespace
{
using AndroidStoreJava::Arguments;

// These names reach the Java handle as text, so the C++ compiler cannot notice a mismatch; a
// method renamed on the Java side must be renamed here too.
constexpr char kRetrieveMethod[] = "retrieveProducts";
constexpr char kPurchaseMethod[] = "purchase";
constexpr char kFinishMethod[] = "finishTransaction";
constexpr char kSetProductsMethod[] = "setProducts";
constexpr char kSetModeMethod[] = "setMode";
constexpr char kRestoreMethod[] = "restoreTransactions";

// Every call to a Java store goes through this check, so a missing handle raises the
// null-reference error before the call is made.
KestrumEngine::AndroidJavaHandle& JavaStore(KestrumEngine::AndroidJavaHandle* store)
{
    return corvane::Required(store);
}
}

// Array positions follow the order of the list: Arguments({a, b}) makes an array of length 2 with
// a at 0 and b at 1. The order at each call must therefore be the parameter order of the Java
// method.
KestrumEngine::ObjectArguments* AndroidStoreJava::Arguments(std::initializer_list<corvane::Object*> values)
{
    auto* args = KestrumEngine::ObjectArguments::New(static_cast<int64_t>(values.size()));
    size_t index = 0;
    for (corvane::Object* value : values)
        (*args)[index++] = value;
    return args;
}

// The channel keeps the given handle unchecked; a null one shows only at the first request.
JavaStoreChannel* JavaStoreChannel::New(KestrumEngine::AndroidJavaHandle* javaStore)
{
    auto* channel = static_cast<JavaStoreChannel*>(corvane::NewObject(corvane::ClassOf<JavaStoreChannel>()));
    channel->m_JavaStore = javaStore;
    return channel;
}

void JavaStoreChannel::RetrieveProducts(corvane::String* productsJson)
{
    JavaStore(m_JavaStore).Call(corvane::String::New(kRetrieveMethod), Arguments({productsJson}));
}

void JavaStoreChannel::Purchase(corvane::String* productJson, corvane::String* developerPayload)
{
    JavaStore(m_JavaStore).Call(corvane::String::New(kPurchaseMethod), Arguments({productJson, developerPayload}));
}

void JavaStoreChannel::FinishTransaction(corvane::String* productJson, corvane::String* transactionId)
{
    JavaStore(m_JavaStore).Call(corvane::String::New(kFinishMethod), Arguments({productJson, transactionId}));
}

JavaStoreCallbackForwarder* JavaStoreCallbackForwarder::New(JsonStoreBase* store)
{
    auto* forwarder =
        static_cast<JavaStoreCallbackForwarder*>(corvane::NewObject(corvane::ClassOf<JavaStoreCallbackForwarder>()));
    forwarder->m_Store = store;
    return forwarder;
}

// Makes a new message for each callback, so answers that arrive close together do not overwrite
// each other's texts before they are delivered. What the three texts mean depends on the kind, and
// Deliver must read them the same way.
void JavaStoreCallbackForwarder::Queue(int32_t kind, corvane::String* first, corvane::String* second,
                                       corvane::String* third)
{
    auto* message =
        static_cast<QueuedJavaStoreMessage*>(corvane::NewObject(corvane::ClassOf<QueuedJavaStoreMessage>()));
    // The store is copied into the message without a check; a null one raises only in Deliver, on
    // the main thread.
    message->m_Store = m_Store;
    message->m_Kind = kind;
    message->m_First = first;
    message->m_Second = second;
    message->m_Third = third;
    // The delegate's target is the message, not the forwarder, so Deliver needs no arguments.
    // Deliver is found by name with zero parameters and must stay listed in the class definition
    // below.
    PurchasingLoop::QueueForMainThread(static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), message,
                                       *corvane::ClassOf<QueuedJavaStoreMessage>().FindMethod("Deliver", 0))));
}

void JavaStoreCallbackForwarder::OnSetupFailed(corvane::String* reason)
{
    // Only the first text is given; the other two take Queue's default values, and Deliver does
    // not read them for this kind.
    Queue(QueuedJavaStoreMessage::kSetupFailed, reason);
}

void JavaStoreCallbackForwarder::OnProductsRetrieved(corvane::String* productsJson)
{
    Queue(QueuedJavaStoreMessage::kProductsRetrieved, productsJson);
}

void JavaStoreCallbackForwarder::OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                                                     corvane::String* transactionId)
{
    // The order is id, receipt, transaction id, and Deliver passes first, second and third on in
    // that same order; a swap on one side alone would still compile, as all three are strings.
    Queue(QueuedJavaStoreMessage::kPurchaseSucceeded, storeSpecificId, receipt, transactionId);
}

void JavaStoreCallbackForwarder::OnPurchaseFailed(corvane::String* failureJson)
{
    Queue(QueuedJavaStoreMessage::kPurchaseFailed, failureJson);
}

void QueuedJavaStoreMessage::Deliver()
{
    JsonStoreBase& store = corvane::Required(m_Store);
    // The kind decides both the store method and how many texts are used: kPurchaseSucceeded
    // passes three, the others one.
    switch (m_Kind)
    {
    case kSetupFailed: store.OnSetupFailure(m_First); break;
    case kProductsRetrieved: store.OnProductsRetrieved(m_First); break;
    case kPurchaseSucceeded: store.OnPurchaseSucceeded(m_First, m_Second, m_Third); break;
    // Takes kPurchaseFailed and also any kind without a case of its own, so a newly added kind
    // needs its case here or it is reported as a failed purchase.
    default: store.OnPurchaseFailed(m_First); break;
    }
}

JavaStoreCallbackProxy* JavaStoreCallbackProxy::New(JavaStoreCallbackForwarder* forwarder)
{
    auto* proxy = static_cast<JavaStoreCallbackProxy*>(corvane::NewObject(corvane::ClassOf<JavaStoreCallbackProxy>()));
    // Names the Java interface this proxy stands for, the one through which the store's callbacks
    // arrive.
    proxy->Construct(corvane::String::New(AndroidStoreJava::kCallbackInterface));
    proxy->m_Forwarder = forwarder;
    return proxy;
}

SecondAndroidStoreExtensions* SecondAndroidStoreExtensions::New(KestrumEngine::AndroidJavaHandle* javaStore)
{
    auto* extensions = static_cast<SecondAndroidStoreExtensions*>(
        corvane::NewObject(corvane::ClassOf<SecondAndroidStoreExtensions>()));
    extensions->m_JavaStore = javaStore;
    return extensions;
}

// The whole list travels as one encoded argument, so the argument array has length 1 however many
// definitions there are.
void SecondAndroidStoreExtensions::SetProducts(DefinitionList* definitions)
{
    JavaStore(m_JavaStore)
        .Call(corvane::String::New(kSetProductsMethod), Arguments({StoreJsonCodec::EncodeDefinitionList(definitions)}));
}

// This object is itself the listener proxy for the third store. New leaves m_JavaStore unset, so
// the handle has to be assigned before SetMode or RestoreTransactions is called; until then both
// raise the null-reference error.
ThirdAndroidStoreExtensions* ThirdAndroidStoreExtensions::New()
{
    auto* extensions =
        static_cast<ThirdAndroidStoreExtensions*>(corvane::NewObject(corvane::ClassOf<ThirdAndroidStoreExtensions>()));
    extensions->Construct(corvane::String::New(AndroidStoreJava::kThirdStoreListenerInterface));
    return extensions;
}

void ThirdAndroidStoreExtensions::SetMode(ThirdAndroidStoreMode mode)
{
    // The mode is sent as the name of its enum value: Sandbox goes out as the text "Sandbox".
    // Renaming a value would change what the Java side receives.
    JavaStore(m_JavaStore)
        .Call(corvane::String::New(kSetModeMethod), Arguments({System::EnumServices::ToString(mode)}));
}

void ThirdAndroidStoreExtensions::RestoreTransactions(RestoreResultCallback* callback)
{
    // Stored before the Java call, so an answer given during that call already finds it. One
    // callback is held at a time, and a null one is accepted.
    m_RestoreCallback = callback;
    // The Java method takes no values, which is expressed by an empty array rather than a null
    // one.
    JavaStore(m_JavaStore).Call(corvane::String::New(kRestoreMethod), KestrumEngine::ObjectArguments::New(0));
}

void ThirdAndroidStoreExtensions::OnTransactionsRestored(bool succeeded)
{
    // A restore requested without a callback ends here silently.
    if (m_RestoreCallback != nullptr)
        m_RestoreCallback->Invoke(succeeded);
}

CORVANE_DEFINE_CLASS(JavaStoreChannel, GameAssembly, "", "JavaStoreChannel",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_JavaStore, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(JavaStoreCallbackForwarder, GameAssembly, "", "JavaStoreCallbackForwarder",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Store, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(QueuedJavaStoreMessage, GameAssembly, "", "QueuedJavaStoreMessage",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Store, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Kind, corvane::kFieldPrivate), CORVANE_FIELD(m_First, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Second, corvane::kFieldPrivate), CORVANE_FIELD(m_Third, corvane::kFieldPrivate),
                     CORVANE_METHOD(Deliver))
CORVANE_DEFINE_CLASS(JavaStoreCallbackProxy, GameAssembly, "", "JavaStoreCallbackProxy",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Forwarder, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnSetupFailed), CORVANE_METHOD(OnProductsRetrieved),
                     CORVANE_METHOD(OnPurchaseSucceeded), CORVANE_METHOD(OnPurchaseFailed))
CORVANE_DEFINE_INTERFACE(ISecondAndroidStoreExtensions, GameAssembly, "", "ISecondAndroidStoreExtensions",
                         corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SecondAndroidStoreExtensions, GameAssembly, "", "SecondAndroidStoreExtensions",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::Implements<ISecondAndroidStoreExtensions>(),
                     CORVANE_FIELD(m_JavaStore, corvane::kFieldPrivate))
CORVANE_DEFINE_ENUM(ThirdAndroidStoreMode, GameAssembly, "", "ThirdAndroidStoreMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Production), CORVANE_ENUM_VALUE(Sandbox))
CORVANE_DEFINE_INTERFACE(IThirdAndroidStoreExtensions, GameAssembly, "", "IThirdAndroidStoreExtensions",
                         corvane::kClassPublic)
CORVANE_DEFINE_CLASS(ThirdAndroidStoreExtensions, GameAssembly, "", "ThirdAndroidStoreExtensions",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::Implements<IThirdAndroidStoreExtensions>(),
                     CORVANE_FIELD(m_JavaStore, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_RestoreCallback, corvane::kFieldPrivate), CORVANE_METHOD(OnTransactionsRestored))
