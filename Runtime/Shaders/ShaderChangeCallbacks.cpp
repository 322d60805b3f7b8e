/*
 * Builds the one shared callback list on the first call.
 */
#include "Runtime/Shaders/ShaderChangeCallbacks.h"

CallbackArray<>& GetShaderChangeCallbacks()
{
    static CallbackArray<> s_Callbacks;
    return s_Callbacks;
}
