#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The position, rotation and scale of a game object in its hierarchy.
class Transform : public Component
{
    CORVANE_CLASS(Transform, Component)
};
}
