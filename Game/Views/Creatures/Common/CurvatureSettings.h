#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The bend of the world that the shaders draw: the flat world lies on a sphere of the radius, lifted
// by the offset. Script code reads the values here and bends its own positions the same way, so
// that what it places matches what the shaders draw.
class CurvatureSettings : public corvane::Object
{
    CORVANE_CLASS(CurvatureSettings, corvane::Object)

    static float get_Radius() { return radius; }
    static float get_Offset() { return offset; }
    // Stores the value and hands it to the shaders as a global value.
    static void ApplyRadius(float value);
    static void ApplyOffset(float value);
    // BendWith the current radius and offset.
    static void Bend(KestrumEngine::Vector3& position, KestrumEngine::Vector3& normal);
    // The flat point on the sphere of radius r centred at (0, -r, 0), lifted along the sphere's
    // normal by its height, then raised by the offset. A point farther from the axis than r gets a
    // horizontal normal.
    static void BendWith(KestrumEngine::Vector3& position, KestrumEngine::Vector3& normal, float r, float o);

    // The global shader values the world's shaders read.
    static constexpr char kRadiusProperty[] = "_CurvatureRadius";
    static constexpr char kOffsetProperty[] = "_CurvatureOffset";

    static inline float radius = 10.0f;
    static inline float offset = 0.0f;
};

// The scene's curvature: while enabled the last one to change keeps the global values equal to
// its fields; a field edited at run time takes effect on the next frame.
class WorldCurvature : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WorldCurvature, KestrumEngine::CorvaneBehaviour)

    void OnEnable() { SetRadius(radius); }
    void Update();
    void SetRadius(float value);
    void SetOffset(float value);

    float radius = 20.0f;
    float offset = 0.0f;
};
