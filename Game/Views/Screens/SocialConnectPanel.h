#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class Text;
namespace KestrumEngine
{
class GameObject;
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}

// Takes nothing: a connection attempt ended.
class SocialConnectFinished : public System::MulticastDelegate
{
    CORVANE_CLASS(SocialConnectFinished, System::MulticastDelegate)
    void Invoke();
};

// The panel that shows whether the player's social account is connected and rewards the first
// connection once: the reward waits (a badge and its amount) until the player is logged in.
class SocialConnectPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialConnectPanel, KestrumEngine::CorvaneBehaviour)

public:
    // Hears the login state, the login result and ConnectFinished while active, then refreshes.
    void OnEnable();
    void OnDisable();
    void Start() { Refresh(); }
    void Refresh();
    // Once per player, when rewarding is on and the player is logged in: the reward's coins of
    // kind 0, counted under key 18, shown on the reward effect.
    void GrantReward();
    void OnLoginState(int32_t) { Refresh(); }
    void OnLoginResult(bool succeeded);
    static void RaiseConnectFinished();

    static constexpr int32_t kRewardedKey = 18;
    static constexpr int32_t kRewardKind = 0;
    static constexpr char kRewardPrefix[] = "+";
    static constexpr char kRewardReason[] = "social connect";

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* label = nullptr;
    corvane::String* loggedOutText = nullptr;
    corvane::String* loggedInText = nullptr;
    KestrumEngine::Sprite* loggedInSprite = nullptr;
    KestrumEngine::Sprite* loggedOutSprite = nullptr;
    bool rewardEnabled = false;
    ::Text* rewardLabel = nullptr;
    KestrumEngine::GameObject* badge = nullptr;
    AttachToAnchor* rewardEffect = nullptr;
    System::MulticastDelegate* stateHandler = nullptr;
    System::MulticastDelegate* resultHandler = nullptr;
    System::MulticastDelegate* finishedHandler = nullptr;

    static inline int32_t rewardAmount = 50;
    static inline SocialConnectFinished* ConnectFinished = nullptr;

private:
    bool IsRewardPending();
};
