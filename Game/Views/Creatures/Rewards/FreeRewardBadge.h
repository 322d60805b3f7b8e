#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}
namespace System
{
class MulticastDelegate;
}

// Lights an animator flag wherever the free reward is ready (a menu button, say).
class FreeRewardBadge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FreeRewardBadge, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Refresh();
    // Opens the shop's free reward through its deep-link route.
    static void OpenRewardRoute();

    static constexpr char kReadyParameter[] = "Ready";
    static constexpr char kRouteArgument[] = "freeReward";
    static int32_t ReadyHash();

    KestrumEngine::Animator* animator = nullptr;

private:
    System::MulticastDelegate* refreshHandler = nullptr;
};
