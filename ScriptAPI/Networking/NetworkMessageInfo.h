#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Networking/NetworkViewID.h"

namespace KestrumEngine
{
class NetworkView;

// What a remote call's receiver learns about the message: when it was sent, by whom, for which view.
struct NetworkMessageInfo
{
    CORVANE_VALUE_TYPE(NetworkMessageInfo)
    double timestamp;
    NetworkPlayer sender;
    NetworkViewID viewID;

    double get_timestamp() { return timestamp; }
    NetworkPlayer get_sender() { return sender; }
    // The view the message was sent to; an unassigned ID logs an error and gives the null view
    // without searching.
    NetworkView* get_networkView();
    static NetworkView* NullNetworkView();
};
}
