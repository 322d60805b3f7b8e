#include "Bindings/NativeFamilies.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's Graphics: the blits image filters and scripts draw with.
namespace
{
// A texture argument that may be null (the back buffer, or no source).
RenderTexture* OptionalRenderTexture(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? static_cast<RenderTexture*>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

void Blit(ScriptingObjectPtr source, ScriptingObjectPtr destination)
{
    Graphics::Blit(OptionalRenderTexture(source), OptionalRenderTexture(destination));
}

void BlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr destination, ScriptingObjectPtr material, int32_t pass,
                  bool setTarget)
{
    Material* native = material != nullptr ? static_cast<Material*>(ScriptingObjectGetCachedPtr(material)) : nullptr;
    if (native == nullptr)
        RaiseArgumentExceptionFormat("material is null");
    Graphics::BlitMaterial(OptionalRenderTexture(source), OptionalRenderTexture(destination), *native, pass, setTarget,
                           -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

const InternalCallEntry kGraphicsNatives[] = {
    {"KestrumEngine.Graphics::Blit", reinterpret_cast<const void*>(&Blit)},
    {"KestrumEngine.Graphics::Internal_BlitMaterial", reinterpret_cast<const void*>(&BlitMaterial)},
};
}

InternalCallFamily GetGraphicsNatives()
{
    return MakeInternalCallFamily(kGraphicsNatives);
}
