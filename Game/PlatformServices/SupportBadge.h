#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// A marker shown while the support desk reports unread messages.
class SupportBadge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SupportBadge, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Refresh(); }
    // The desk's unread count; none without a live desk.
    void Refresh();
    void ShowCount(int32_t count);

    KestrumEngine::GameObject* badge = nullptr;
};
