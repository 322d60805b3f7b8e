#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

namespace Showcase
{
// Gives the key-navigation sample its keys back: on this platform the event camera turns keyboard
// input off when it wakes, as a game for a phone would keep it; the probe turns it on again at
// start, then logs every change of the selection ("KitKeysProbe: selected NAME").
class KitKeysProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitKeysProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    KestrumEngine::GameObject* lastSelected = nullptr;
};
}
