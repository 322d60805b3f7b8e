#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class Object;
class String;
}

namespace KestrumEngine
{
// A player of the legacy multiplayer layer, known by its index; -1 is the unassigned player.
struct NetworkPlayer
{
    CORVANE_VALUE_TYPE(NetworkPlayer)
    int32_t index;

    // Naming a player by address connects nothing: it logs an error and gives player 0.
    static NetworkPlayer Make(corvane::String* ip, int32_t port);
    static NetworkPlayer get_unassigned() { return NetworkPlayer{-1}; }

    // The local player's own address, port and id when this is the local player, else the peer's.
    corvane::String* get_address();
    int32_t get_port();
    corvane::String* get_uniqueId();
    corvane::String* get_publicAddress();
    int32_t get_publicPort();

    static bool op_Equality(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index == rhs.index; }
    static bool op_Inequality(NetworkPlayer lhs, NetworkPlayer rhs) { return lhs.index != rhs.index; }
    bool Equals(corvane::Object* other) const;
    int32_t GetHashCode() const { return index; }
    corvane::String* ToString() const;

    static constexpr char kAddressConstructorMessage[] =
        "A NetworkPlayer cannot be made from an address and a port: it stands for a connected player";
};

// The network-wide identifier of a network view: level prefix, identifier and kind (1 for a view
// of a scene), which the engine reads by address.
struct NetworkViewID
{
    CORVANE_VALUE_TYPE(NetworkViewID)
    int32_t a;
    int32_t b;
    int32_t c;

    // The engine's value for a view that has no ID yet.
    static NetworkViewID get_unassigned();
    // Whether this machine allocated the ID.
    bool get_ownedLocally();
    NetworkPlayer get_owner();
    // The engine's comparison.
    static bool op_Equality(NetworkViewID lhs, NetworkViewID rhs);
    static bool op_Inequality(NetworkViewID lhs, NetworkViewID rhs) { return !op_Equality(lhs, rhs); }
    bool Equals(corvane::Object* other) const;
    int32_t GetHashCode() const { return a ^ b ^ c; }
    // The engine's text form.
    corvane::String* ToString() const;
};
}
