#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Receives the URLs the game is opened with, which the native listener queues for this object,
// and runs them through the route registry.
class DeepLinkReceiver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DeepLinkReceiver, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnOpenURL(corvane::String* url);
};
