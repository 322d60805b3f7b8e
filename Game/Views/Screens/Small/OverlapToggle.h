#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class RectTransform;
}

// Shows its indicator while its own rectangle and another one overlap on screen (their
// world-space bounding rectangles are compared), checked when it is enabled and when it is given
// the other rectangle.
class OverlapToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OverlapToggle, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void OnEnable() { Check(); }
    void SetOther(KestrumEngine::RectTransform* rect);
    // The indicator is shown exactly while the rectangles overlap; nothing without a live other.
    void Check();

    KestrumEngine::RectTransform* other = nullptr;
    KestrumEngine::GameObject* indicator = nullptr;
    KestrumEngine::RectTransform* ownRect = nullptr;
};
