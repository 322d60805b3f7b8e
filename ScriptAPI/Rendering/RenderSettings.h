/*
 * Declares the scene settings as static getter and setter pairs, so script code reads and writes
 * them without an instance. The class has no fields; the values live in the engine, and a setter's
 * effect is seen through the matching getter.
 */
#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

namespace KestrumEngine
{
// A forward declaration is enough, since the skybox is handled only as a pointer.
class Material;

// How fog thickens with distance.
enum class FogMode : int32_t
{
    // Numbering starts at 1, so a zeroed FogMode equals none of the modes.
    Linear = 1,
    Exponential = 2,
    ExponentialSquared = 3,
};
CORVANE_DECLARE_ENUM(FogMode)

// The active scene's fog, ambient light, halo, flare and skybox settings.
class RenderSettings : public Object
{
    CORVANE_CLASS(RenderSettings, Object)

    static bool get_fog();
    static void set_fog(bool value);
    static FogMode get_fogMode();
    static void set_fogMode(FogMode value);
    static Color get_fogColor();
    static void set_fogColor(Color value);
    static float get_fogDensity();
    static void set_fogDensity(float value);
    static float get_fogStartDistance();
    static void set_fogStartDistance(float value);
    static float get_fogEndDistance();
    static void set_fogEndDistance(float value);
    static Color get_ambientLight();
    static void set_ambientLight(Color value);
    static float get_ambientIntensity();
    static void set_ambientIntensity(float value);
    static float get_haloStrength();
    static void set_haloStrength(float value);
    static float get_flareStrength();
    static void set_flareStrength(float value);
    static float get_flareFadeSpeed();
    static void set_flareFadeSpeed(float value);
    static Material* get_skybox();
    static void set_skybox(Material* value);
};
}
