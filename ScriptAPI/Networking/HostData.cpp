/*
 * Registers the host record's fields and accessors with the script runtime, and supplies the one
 * method that is not inline, which refuses to marshal the record to native code by raising an
 * exception.
 */
#include "ScriptAPI/Networking/HostData.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void HostData::MarshalToNative()
{
    // NewObject returns a general object, hence the cast before the message can be set.
    auto* exception =
        static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::TypeLoadException>()));
    exception->SetMessage(corvane::String::New("Cannot marshal field 'm_IP' of type 'HostData'."));
    // The message is set first because control leaves here; the method is declared noreturn, so
    // Raise must not come back.
    corvane::Raise(exception);
}

using corvane::kFieldPrivate;

// Fields are registered as private, so scripts are meant to use the accessors. Some names differ
// between the two: nat is reached through get_useNat and m_IP through get_ip.
CORVANE_DEFINE_CLASS(HostData, KestrumEngineAssembly, "KestrumEngine", "HostData",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(nat, kFieldPrivate),
                     CORVANE_FIELD(gameType, kFieldPrivate), CORVANE_FIELD(gameName, kFieldPrivate),
                     CORVANE_FIELD(connectedPlayers, kFieldPrivate), CORVANE_FIELD(playerLimit, kFieldPrivate),
                     CORVANE_FIELD(m_IP, kFieldPrivate), CORVANE_FIELD(port, kFieldPrivate),
                     CORVANE_FIELD(passwordProtected, kFieldPrivate), CORVANE_FIELD(comment, kFieldPrivate),
                     CORVANE_FIELD(guid, kFieldPrivate), CORVANE_METHOD(get_useNat), CORVANE_METHOD(set_useNat),
                     CORVANE_METHOD(get_gameType), CORVANE_METHOD(set_gameType), CORVANE_METHOD(get_gameName),
                     CORVANE_METHOD(set_gameName), CORVANE_METHOD(get_connectedPlayers),
                     CORVANE_METHOD(set_connectedPlayers), CORVANE_METHOD(get_playerLimit),
                     CORVANE_METHOD(set_playerLimit), CORVANE_METHOD(get_ip), CORVANE_METHOD(set_ip),
                     CORVANE_METHOD(get_port), CORVANE_METHOD(set_port), CORVANE_METHOD(get_passwordProtected),
                     CORVANE_METHOD(set_passwordProtected), CORVANE_METHOD(get_comment), CORVANE_METHOD(set_comment),
                     CORVANE_METHOD(get_guid), CORVANE_METHOD(set_guid))
}
