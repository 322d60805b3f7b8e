#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
}

// The base of the small animated indicators of the main screen: an animator that shows the
// indicator's look and one flag its subclass gives a meaning.
class AnimatedNotice : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatedNotice, KestrumEngine::CorvaneBehaviour)

public:
    KestrumEngine::Animator* animator = nullptr;
    bool flag = false;
};
