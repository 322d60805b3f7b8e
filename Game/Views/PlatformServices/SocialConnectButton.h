#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitAtlas;
class KitSprite;
class ObjectCallback;
class SocialLoginResult;
class UILabel;
namespace KestrumEngine
{
class GameObject;
}

// One look of the social button: the atlas and the sprite drawn.
class SocialButtonLook : public corvane::Object
{
    CORVANE_CLASS(SocialButtonLook, corvane::Object)

    KitAtlas* atlas = nullptr;
    corvane::String* spriteName = nullptr;
};

// The settings screen's social-network button: shows whether the game is logged in to the
// network, connects when pressed while logged out and logs out when pressed while logged in.
class SocialConnectButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialConnectButton, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();

    // Shows the look and label of the current login state.
    void Refresh();
    void OnClicked(KestrumEngine::GameObject* clicked);
    void OnLoggedOut(bool value);
    corvane::Enumerator ConnectThenRefresh();

    // What the network's client is told of each press.
    static constexpr char kLogoutAction[] = "settings.logout";
    static constexpr char kConnectAction[] = "settings.connect";

    KestrumEngine::GameObject* clickTarget = nullptr;
    KitSprite* buttonImage = nullptr;
    UILabel* label = nullptr;
    corvane::String* loggedOutLabelKey = nullptr;
    corvane::String* loggedInLabelKey = nullptr;
    SocialButtonLook* loggedInLook = nullptr;
    SocialButtonLook* loggedOutLook = nullptr;

    System::MulticastDelegate* loggedOutHandler = nullptr;
    ObjectCallback* clickHandler = nullptr;
};
