#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SocialRewardPanel;

namespace Showcase
{
// The social rewards sample's listener: while enabled it hears every panel's grant and logs
// "SocialRewardsProbe: granted, balance N" with the kind-0 balance after it.
class SocialRewardsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialRewardsProbe, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void OnGranted(SocialRewardPanel* panel);

    System::MulticastDelegate* handler = nullptr;
};
}
