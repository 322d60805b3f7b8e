#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// A marker shown while the support desk reports unread messages; it looks again whenever it
// becomes active, and a new count can be given directly.
class SupportBadge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SupportBadge, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Refresh(); }
    // The desk's unread count; none without a live desk.
    void Refresh();
    void ShowCount(int32_t count);
    // The settings screen's name for giving a new count.
    void OnCountChanged(int32_t count) { ShowCount(count); }

    KestrumEngine::GameObject* badge = nullptr;
};
