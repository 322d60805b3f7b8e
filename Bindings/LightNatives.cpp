#include "Bindings/NativeFamilies.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's Light colour: read from the light's settings record, written through the light so
// that a record rendering still holds keeps its colour.
namespace
{
void GetColor(ScriptingObjectPtr self, ColorRGBAf* result)
{
    *result = RequireNativeObject<Light>(self)->GetColor();
}

void SetColor(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    RequireNativeObject<Light>(self)->SetColor(*color);
}

const InternalCallEntry kLightNatives[] = {
    {"KestrumEngine.Light::INTERNAL_get_color", reinterpret_cast<const void*>(&GetColor)},
    {"KestrumEngine.Light::INTERNAL_set_color", reinterpret_cast<const void*>(&SetColor)},
};
}

InternalCallFamily GetLightNatives()
{
    return MakeInternalCallFamily(kLightNatives);
}
