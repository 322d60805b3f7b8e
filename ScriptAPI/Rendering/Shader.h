#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The twin of a shader: found by name, never made by script code. Also the global shader
// properties, which everything drawn afterwards sees.
class Shader : public Object
{
    CORVANE_CLASS(Shader, Object)

    // The loaded shader of the name, or null.
    static Shader* Find(corvane::String* name);
    // Whether the shader can run on the current graphics device.
    bool get_isSupported();
    // The same name gives the same ID for the life of the process.
    static int32_t PropertyToID(corvane::String* name);

    static void SetGlobalColor(int32_t nameID, Color color);
    static void SetGlobalColor(corvane::String* propertyName, Color color);
    static void SetGlobalFloat(int32_t nameID, float value);
    static void SetGlobalFloat(corvane::String* propertyName, float value);
};
}
