/*
 * Gives the session error delegate its typed Invoke, which packs the arguments for the untyped
 * multicast call, and registers the delegate and the client class.
 */
#include "Game/Backend/BackendClient.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"

void SessionErrorHandler::Invoke(bool fatal, corvane::String* message)
{
    // The flag goes by address, the text as the object pointer itself.
    void* arguments[] = {&fatal, message};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(SessionErrorHandler, GameAssembly, "", "SessionErrorHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(BackendClient, GameAssembly, "", "BackendClient", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(SessionError, corvane::kFieldPublic))
