#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoneAnimationPlayer;
class BoneCollisionEvent;
class BoneCollisionHandler;
class BoneTriggerEvent;
class BoneTriggerHandler;

namespace Showcase
{
// The bone contact sample's listener: logs when a keyed bone collider starts and stops touching
// something ("BoneContactListener: b1 entered Target, tag fist"); stays are counted, not logged.
// Each entry flashes the bone to the hit colour and back over the flash time.
class BoneContactListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneContactListener, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();
    void OnBoneTrigger(BoneTriggerEvent* contact);
    void OnBoneCollision(BoneCollisionEvent* contact);

    BoneAnimationPlayer* player = nullptr;
    int32_t staysHeard = 0;
    KestrumEngine::Color hitColor{1.0f, 0.3f, 0.3f, 1.0f};
    float flashSeconds = 0.2f;
    BoneTriggerHandler* m_TriggerHandler = nullptr;
    BoneCollisionHandler* m_CollisionHandler = nullptr;
};
}
