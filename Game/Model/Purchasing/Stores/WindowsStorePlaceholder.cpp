/*
 * Supplies a back end whose operations all raise System.NotImplementedException through one shared
 * helper, next to a plain product record that can be created and filled normally. Callers
 * therefore meet the error at the first operation, not when the placeholder is created.
 */
#include "Game/Model/Purchasing/Stores/WindowsStorePlaceholder.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"

// The exception class is looked up by namespace and name in the core library's image. The
// declaration is noreturn, so callers with a return type need no return statement after it.
void RaiseNotImplemented(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotImplementedException", message);
}

WindowsStorePlaceholder* WindowsStorePlaceholder::New()
{
    return static_cast<WindowsStorePlaceholder*>(corvane::NewObject(corvane::ClassOf<WindowsStorePlaceholder>()));
}

// WindowsStoreImpl::AttachWindowsBackend calls this last, so the error leaves it with the
// placeholder already stored as its back end.
void WindowsStorePlaceholder::Initialize(WindowsStoreCallback)
{
    RaiseNotImplemented(kNotImplementedMessage);
}

// Reached through WindowsStoreImpl::SetMockBilling, which adds no handling of its own: the error
// goes on to whoever flipped the switch.
void WindowsStorePlaceholder::SetMockBilling(bool)
{
    RaiseNotImplemented(kNotImplementedMessage);
}

void WindowsStorePlaceholder::RetrieveProducts(corvane::String*)
{
    RaiseNotImplemented(kNotImplementedMessage);
}

void WindowsStorePlaceholder::Purchase(corvane::String*, corvane::String*)
{
    RaiseNotImplemented(kNotImplementedMessage);
}

void WindowsStorePlaceholder::FinishTransaction(corvane::String*, corvane::String*)
{
    RaiseNotImplemented(kNotImplementedMessage);
}

WindowsProductRecord* WindowsProductRecord::New()
{
    return static_cast<WindowsProductRecord*>(corvane::NewObject(corvane::ClassOf<WindowsProductRecord>()));
}

// Raises for either value of the flag, so no caller receives a null back end from here.
corvane::Object* WindowsProductRecord::CreateBillingBackend(bool)
{
    RaiseNotImplemented(WindowsStorePlaceholder::kNotImplementedMessage);
}

CORVANE_DEFINE_CLASS(WindowsStorePlaceholder, GameAssembly, "", "WindowsStorePlaceholder",
                     corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(WindowsProductRecord, GameAssembly, "", "WindowsProductRecord",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_StoreSpecificId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PriceText, corvane::kFieldPrivate), CORVANE_FIELD(m_Title, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Description, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CurrencyCode, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Price, corvane::kFieldPrivate), CORVANE_FIELD(m_Receipt, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TransactionId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Consumable, corvane::kFieldPrivate))
