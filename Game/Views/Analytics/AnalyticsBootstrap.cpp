/*
 * Starts the analytics client, gives it the native identifier and then calls whoever waits for the
 * client, in that order. Without a key none of this happens.
 */
#include "Game/Views/Analytics/AnalyticsBootstrap.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/NativeServices.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Services/ProductAnalyticsStandIn.h"

void AnalyticsBootstrap::Start()
{
    if (corvane::String::IsNullOrEmpty(clientKey))
        return;
    GameLog::Verbose(corvane::String::New(kStartLine));
    services::ProductAnalyticsStandIn::Get().Initialise(clientKey->ToUtf8());
    corvane::String* nativeId = NativeServices::get_Instance()->GetIdentifier();
    // A missing identifier is sent as empty text, so the property is set either way.
    services::ProductAnalyticsStandIn::Get().IdentifyAndSet(kNativeIdKey,
                                                            nativeId != nullptr ? nativeId->ToUtf8() : "");
    // Invoked last, so listeners find the client initialised and the player's property already
    // set. With no listeners the action is null.
    if (System::Action* initialised = AnalyticsDispatcher::ClientInitialised)
        initialised->Invoke();
}

CORVANE_DEFINE_CLASS(AnalyticsBootstrap, GameAssembly, "", "AnalyticsBootstrap", corvane::kClassPublic,
                     CORVANE_FIELD(unused, corvane::kFieldPrivate), CORVANE_FIELD(clientKey, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
