/*
 * Turns the Windows back end's native callback into calls on the script side's store.
 * AttachWindowsBackend registers one static callback; a message then runs through
 * OnWindowsMessage, which makes script strings, to DispatchStoreMessage, which logs it and picks a
 * handler by subject. The callback carries no instance, so s_Current links a message to its store
 * and New must have run before the first one arrives.
 */
#include "Game/Model/Purchasing/Stores/WindowsStoreImpl.h"

#include "Assets/Plugins/iOS/ScriptThreadScope.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace
{
corvane::String* TextOrNull(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

// The dispatch logs before it tests the subject for null, so null texts must be printable here.
std::string Shown(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "";
}

bool Is(corvane::String* subject, const char* expected)
{
    return corvane::String::op_Equality(subject, corvane::String::New(expected));
}
}

WindowsStoreImpl* WindowsStoreImpl::New()
{
    auto* store = static_cast<WindowsStoreImpl*>(corvane::NewObject(corvane::ClassOf<WindowsStoreImpl>()));
    // The store made last wins: messages from a back end attached to an earlier store go to this
    // one too.
    s_Current = store;
    return store;
}

IWindowsStoreBackend& WindowsStoreImpl::Backend()
{
    // The cast gives null for an unset back end or one of another type, so the result passes
    // Required before it becomes a reference.
    return corvane::Required(dynamic_cast<IWindowsStoreBackend*>(m_Backend));
}

void WindowsStoreImpl::AttachWindowsBackend(corvane::Object* backend)
{
    AttachNativeStore(backend);
    // Must precede Backend(), which reads this field.
    m_Backend = backend;
    if (s_Callback == nullptr)
        s_Callback = &WindowsStoreImpl::OnWindowsMessage;
    Backend().Initialize(s_Callback);
}

void WindowsStoreImpl::SetMockBilling(bool useMockBilling)
{
    Backend().SetMockBilling(useMockBilling);
}

void WindowsStoreImpl::OnWindowsMessage(const char* subject, const char* payload, const char* receipt,
                                        const char* transactionId)
{
    // Declared outside the try so that the thread is still attached while the catch block reports;
    // the strings made below need it as well.
    const ScriptThreadScope attached;
    try
    {
        corvane::Required(s_Current).DispatchStoreMessage(TextOrNull(subject), TextOrNull(payload), TextOrNull(receipt),
                                                          TextOrNull(transactionId));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The back end's thread has no script code above this frame: the error ends here, reported.
        corvane::ReportUnhandledException(thrown.GetException(), "Windows store callback");
    }
}

void WindowsStoreImpl::DispatchStoreMessage(corvane::String* subject, corvane::String* payload,
                                            corvane::String* receipt, corvane::String* transactionId)
{
    const std::string line = "Windows store message: subject " + Shown(subject) + ", payload " + Shown(payload) +
                             ", receipt " + Shown(receipt) + ", transaction " + Shown(transactionId);
    GameLog::Info(corvane::String::New(line.c_str(), line.size()));
    if (subject == nullptr)
        return;
    // Only a succeeded purchase passes on the receipt and transaction id; the other handlers get
    // the payload alone.
    if (Is(subject, kSetupFailedSubject))
        OnSetupFailure(payload);
    else if (Is(subject, kProductsSubject))
        OnProductsRetrieved(payload);
    else if (Is(subject, kPurchaseSucceededSubject))
        OnPurchaseSucceeded(payload, receipt, transactionId);
    else if (Is(subject, kPurchaseFailedSubject))
        OnPurchaseFailed(payload);
}

CORVANE_DEFINE_INTERFACE(IWindowsStoreBilling, GameAssembly, "", "IWindowsStoreBilling", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(WindowsStoreImpl, GameAssembly, "", "WindowsStoreImpl", corvane::kClassPublic,
                     corvane::Implements<IWindowsStoreBilling>(), CORVANE_FIELD(m_Backend, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Current, corvane::kFieldPrivate))
