#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Shows its marker while the support desk reports unread messages; it looks again whenever it
// becomes active.
class SupportBadge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SupportBadge, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Refresh(); }
    // The live desk's unread count, 0 without a desk.
    void Refresh();
    void OnCountChanged(int32_t count);
    void ShowCount(int32_t count) { OnCountChanged(count); }

    KestrumEngine::GameObject* marker = nullptr;
};
