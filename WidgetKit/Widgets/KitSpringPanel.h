#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}
namespace System
{
class Action;
}
class KitPanel;
class KitScrollView;

// Springs a panel's object to a target local position on the unscaled clock while moving its clip
// offset the other way, so the clip region stays put on screen while the content scrolls; once the
// squared distance left is below 0.01 it snaps there, switches itself off and reports once.
class KitSpringPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSpringPanel, KestrumEngine::CorvaneBehaviour)

    static constexpr float kArrivedSquaredDistance = 0.01f;

    static KitSpringPanel* Begin(KestrumEngine::GameObject* object, KestrumEngine::Vector3 position, float strength);

    // The spring whose finished report is running; none at other times.
    static inline KitSpringPanel* current = nullptr;

    // Engine messages.
    void Start();
    void Update();

    // One frame's move; a subclass may move differently.
    virtual void AdvanceTowardsTarget();

    KestrumEngine::Vector3 target{0.0f, 0.0f, 0.0f};
    float strength = 10.0f;
    System::Action* finishedHook = nullptr;

private:
    void CacheParts();

    KitPanel* m_Panel = nullptr;
    KitScrollView* m_ScrollView = nullptr;
    KestrumEngine::Transform* m_Transform = nullptr;
};
