#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class FreeRewardModel;
class RewardFlyOut;
class RewardItem;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
}

// The free reward's panel: the claim state while the reward is ready, a countdown while it is not;
// a claim presents the reward flying out of the panel and grants it when the flight lands.
class FreeRewardPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FreeRewardPanel, KestrumEngine::CorvaneBehaviour)

public:
    static bool IsFeatureUnlocked();
    void OnEnable();
    void OnDisable() { StopAllCoroutines(); }
    void Update();
    void Refresh();
    void SetReady(bool ready);
    void Claim();
    void OnPresented();

    static constexpr char kCountdownKey[] = "free_reward_countdown";
    static constexpr char kReadyTrigger[] = "Ready";
    static constexpr char kReason[] = "free reward";
    static constexpr int32_t kLootEntry = 0;
    static constexpr char kNoRewardMessage[] = "The free reward's loot entry gives nothing; the reward stays ready";

    RewardFlyOut* presenter = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::GameObject* readyObject = nullptr;
    KestrumEngine::GameObject* readyDetail = nullptr;
    KestrumEngine::GameObject* waitingObject = nullptr;
    ::Text* countdownText = nullptr;
    corvane::Object* presentSetting = nullptr;
    bool busy = false;
    corvane::Array<RewardItem*>* pendingRewards = nullptr;
    float refreshTimer = 0.0f;

private:
    static FreeRewardModel& Model();
};
