#pragma once

#include "ScriptAPI/Networking/NetworkViewID.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a network view: the component that synchronises its game object over the legacy
// multiplayer layer.
class NetworkView : public Behaviour
{
    CORVANE_CLASS(NetworkView, Behaviour)
    // The view with that ID, or null.
    static NetworkView* Find(NetworkViewID viewID);
};
}
