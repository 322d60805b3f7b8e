/*
 * Passes each store callback on to the game's listener, adding two things on the way: a purchase
 * is first given to the analytics reporter, and readiness is passed on together with the extension
 * source. The listener and the extension source are held as plain objects and cast back to their
 * interfaces when a callback needs them.
 */
#include "Game/Model/Purchasing/Core/ListenerRelay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Logger.h"

#include <string>

ListenerRelay* ListenerRelay::New(PurchaseAnalyticsReporter* reporter, IPurchaseListener* forward,
                                  IExtensionSource* extensions, KestrumEngine::Logger* logger)
{
    auto* made = static_cast<ListenerRelay*>(corvane::NewObject(corvane::ClassOf<ListenerRelay>()));
    made->m_Reporter = reporter;
    // OwnerOf gives the object behind the interface, which is what the registered fields hold;
    // null arguments are not rejected here.
    made->m_Forward = OwnerOf(forward);
    made->m_Extensions = OwnerOf(extensions);
    made->m_Logger = logger;
    return made;
}

IPurchaseListener& ListenerRelay::Forward()
{
    // Raises when the relay was made without a listener, so that mistake shows at the first
    // callback and not in New.
    return corvane::Required(dynamic_cast<IPurchaseListener*>(m_Forward));
}

void ListenerRelay::OnSetupFailed(SetupFailureKind kind)
{
    Forward().OnSetupFailed(kind);
}

PurchaseHandling ListenerRelay::HandlePurchase(PurchaseEvent* event)
{
    // The Required checks are inside the try as well, so a missing reporter or event is logged
    // like any other failed report.
    try
    {
        corvane::Required(m_Reporter).OnPurchaseSucceeded(corvane::Required(event).get_purchasedProduct());
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Only the error's class and message: the receipt it may concern stays out of the log.
        corvane::String* reason = thrown.GetException()->get_Message();
        const std::string message = std::string("Could not report a purchase (") +
                                    thrown.GetException()->GetClass().GetName() +
                                    "): " + (reason != nullptr ? reason->ToUtf8() : std::string());
        // Without a logger the failure is dropped silently.
        if (m_Logger != nullptr)
            m_Logger->Log(KestrumEngine::LogType::Error, corvane::String::New(message.data(), message.size()));
    }
    // Outside the try: an exception from the game's own handling reaches the caller and is not
    // logged as a failed report.
    return Forward().HandlePurchase(event);
}

void ListenerRelay::OnPurchaseFailed(Product* product, PurchaseFailureKind kind)
{
    Forward().OnPurchaseFailed(product, kind);
}

void ListenerRelay::OnReady(IPurchaseControl* control)
{
    // The cast of a null source is null, so the listener must expect no extensions if none were
    // given to New.
    Forward().OnReady(control, dynamic_cast<IExtensionSource*>(m_Extensions));
}

CORVANE_DEFINE_CLASS(ListenerRelay, GameAssembly, "", "ListenerRelay", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Reporter, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Forward, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Extensions, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Logger, corvane::kFieldPrivate))
