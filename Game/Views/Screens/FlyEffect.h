#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class Transform;
}

// A reward icon sent from a point of the screen to the corner of the interface, where it goes.
class FlyEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FlyEffect, KestrumEngine::CorvaneBehaviour)

public:
    // Starts at the screen point, taken into the plane of its parent rectangle through the camera
    // (none for a canvas drawn over the screen); without a corner it only goes.
    void Launch(KestrumEngine::Vector2 screenPoint);
    // The end of the flight.
    void Arrive();

    static constexpr char kNoCornerMessage[] = "A flying reward icon has no corner to fly to";

    KestrumEngine::Transform* corner = nullptr;
    KestrumEngine::Camera* camera = nullptr;
};
