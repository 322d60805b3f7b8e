#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class MemberPath;

// Keeps a member of one component in step with a member of another: source to target (direction
// 0), target to source (1) or both ways (any other value), once at start (update condition 0, after
// which the component switches itself off) or every update (1), late update (2) or fixed update (3).
class ValueBinding : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ValueBinding, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnValidate();
    void Sync();

    MemberPath* source = nullptr;
    MemberPath* target = nullptr;
    int32_t direction = 0;
    int32_t updateCondition = 1;
    corvane::Object* lastValue = nullptr;
};
