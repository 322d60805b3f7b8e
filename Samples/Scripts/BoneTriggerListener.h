#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoneAnimationPlayer;
class UserTriggerEvent;
class UserTriggerHandler;

namespace Showcase
{
// The bone clip sample's listener: logs every user trigger the player's clips reach
// ("BoneTriggerListener: heard wave on b1 at frame 5, 0.1667 s").
class BoneTriggerListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoneTriggerListener, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();
    void OnUserTrigger(UserTriggerEvent* trigger);

    BoneAnimationPlayer* player = nullptr;
    UserTriggerHandler* m_Handler = nullptr;
};
}
