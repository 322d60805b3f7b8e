#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

namespace Showcase
{
// Runs the game's start-up login the way the loading screen does, over a social client that
// restores the sample's user, and logs each completed login and what the flow left waiting. The
// screen it opens afterwards (the settings screen's button here) shows the state the login left.
class SocialLoginProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SocialLoginProbe, KestrumEngine::CorvaneBehaviour)

    // Scripts the social client before anything asks it (the restored session and its user).
    void Awake();
    void Start();
    void OnDestroy();
    void OnLoginCompleted();
    corvane::Enumerator RunStartupLogin();

    corvane::String* userId = nullptr;
    corvane::String* socialToken = nullptr;
    KestrumEngine::GameObject* screenAfterLogin = nullptr;
    int32_t completedLogins = 0;
    System::MulticastDelegate* completedHandler = nullptr;
};
}
