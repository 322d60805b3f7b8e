#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The friends screen sample's fixture and witness: at start it opens the friends screen through
// the screen's open button; it logs "FriendsScreenProbe: screen open" once the screen is up and
// "FriendsScreenProbe: screen closed" when it is gone again.
class FriendsScreenProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FriendsScreenProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    bool seenOpen = false;
    bool seenClosed = false;
};
}
