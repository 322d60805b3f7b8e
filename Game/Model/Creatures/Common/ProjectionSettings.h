#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

// The scene-wide projection of creatures onto the ground line at height `offset`: light falls at a
// slant, so a point `e` above the ground lands `e / height` to its right. Shadows and markers under
// creatures are placed with it.
class ProjectionSettings : public corvane::Object
{
    CORVANE_CLASS(ProjectionSettings, corvane::Object)

    // Replaces the position by its projection; the unit direction from the position to it, or
    // straight down for a point on the ground. A height closer to 0 than 0.01 counts as 0.01.
    static KestrumEngine::Vector3 Project(KestrumEngine::Vector3& position, float height, float offset);

    static inline float Height = 20.0f;
    static inline float Offset = 0.0f;

    static constexpr float kSmallestHeight = 0.01f;
};
