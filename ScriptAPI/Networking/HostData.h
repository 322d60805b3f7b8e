#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// A host registered with the legacy multiplayer master server, as the engine reports it. The two
// flags are stored as 32-bit numbers (1 or 0) and read as true when non-zero.
class HostData : public corvane::Object
{
    CORVANE_CLASS(HostData, corvane::Object)

    bool get_useNat() { return nat != 0; }
    void set_useNat(bool value) { nat = value ? 1 : 0; }
    corvane::String* get_gameType() { return gameType; }
    void set_gameType(corvane::String* value) { gameType = value; }
    corvane::String* get_gameName() { return gameName; }
    void set_gameName(corvane::String* value) { gameName = value; }
    int32_t get_connectedPlayers() { return connectedPlayers; }
    void set_connectedPlayers(int32_t value) { connectedPlayers = value; }
    int32_t get_playerLimit() { return playerLimit; }
    void set_playerLimit(int32_t value) { playerLimit = value; }
    corvane::Array<corvane::String*>* get_ip() { return m_IP; }
    void set_ip(corvane::Array<corvane::String*>* value) { m_IP = value; }
    int32_t get_port() { return port; }
    void set_port(int32_t value) { port = value; }
    bool get_passwordProtected() { return passwordProtected != 0; }
    void set_passwordProtected(bool value) { passwordProtected = value ? 1 : 0; }
    corvane::String* get_comment() { return comment; }
    void set_comment(corvane::String* value) { comment = value; }
    corvane::String* get_guid() { return guid; }
    void set_guid(corvane::String* value) { guid = value; }

    // Host records do not cross to native code by value: their address list is a script array.
    // Raises System.TypeLoadException.
    [[noreturn]] void MarshalToNative();

    int32_t nat = 0;
    corvane::String* gameType = nullptr;
    corvane::String* gameName = nullptr;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    corvane::Array<corvane::String*>* m_IP = nullptr;
    int32_t port = 0;
    int32_t passwordProtected = 0;
    corvane::String* comment = nullptr;
    corvane::String* guid = nullptr;
};
}
