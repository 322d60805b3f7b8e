#pragma once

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
class BoneContactListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneContactListener, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();
    void OnBoneTrigger(BoneTriggerEvent* contact);
    void OnBoneCollision(BoneCollisionEvent* contact);

    BoneAnimationPlayer* player = nullptr;
    int32_t staysHeard = 0;
    BoneTriggerHandler* m_TriggerHandler = nullptr;
    BoneCollisionHandler* m_CollisionHandler = nullptr;
};
}
