#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}
class KitPanel;

// Springs a panel's object to a target local position while moving its clip offset the other way,
// so the clip region stays put on screen while the content scrolls; within 0.01 of the target it
// snaps there, switches itself off and reports once.
class KitSpringPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSpringPanel, KestrumEngine::CorvaneBehaviour)

    static KitSpringPanel* Begin(KestrumEngine::GameObject* object, KestrumEngine::Vector3 position, float strength);

    // Engine messages.
    void Update();

    KestrumEngine::Vector3 target{0.0f, 0.0f, 0.0f};
    float strength = 10.0f;
    System::Action* finishedHook = nullptr;

private:
    KitPanel* m_Panel = nullptr;
};
