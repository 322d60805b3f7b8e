/*
 * Reads and writes a light's colour through the engine, passing it by address both ways.
 */
#include "ScriptAPI/Objects/Light.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// The engine fills the local through its address, and the caller gets a copy.
Color Light::get_color()
{
    Color color{};
    KS_INTERNAL_CALL("KestrumEngine.Light::INTERNAL_get_color(KestrumEngine.Color&)", void(Light*, Color*))
    (this, &color);
    return color;
}

// The address is that of this call's own copy, valid until return.
void Light::set_color(Color color)
{
    KS_INTERNAL_CALL("KestrumEngine.Light::INTERNAL_set_color(KestrumEngine.Color&)", void(Light*, Color*))
    (this, &color);
}

CORVANE_DEFINE_CLASS(Light, KestrumEngineAssembly, "KestrumEngine", "Light",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_color),
                     CORVANE_METHOD(set_color))
}
