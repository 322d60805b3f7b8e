#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BezierPath;

namespace Showcase
{
// The animation drivers sample's walker: moves its object along a path, `speed` of the path's
// length a second from its start to its end, and offers how far it has come (`fraction`, 0 to 1)
// as a member that scene data may name for reading.
class PathWalker : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PathWalker, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Update();

    BezierPath* path = nullptr;
    float speed = 0.5f;
    float fraction = 0.0f;
};
}
