#include "Bindings/NativeFamilies.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's Graphics: the blits image filters and scripts draw with.
namespace
{
// A source that may be null (the screen): any texture.
Texture* OptionalSource(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? dynamic_cast<Texture*>(static_cast<Object*>(ScriptingObjectGetCachedPtr(wrapper)))
                              : nullptr;
}

// A destination that may be null (the back buffer); a texture that is not a render texture cannot
// be drawn into.
RenderTexture* OptionalDestination(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    auto* target = dynamic_cast<RenderTexture*>(static_cast<Object*>(ScriptingObjectGetCachedPtr(wrapper)));
    if (target == nullptr)
        RaiseArgumentExceptionFormat("the destination of a blit must be a render texture");
    return target;
}

void Blit(ScriptingObjectPtr source, ScriptingObjectPtr destination)
{
    Graphics::Blit(OptionalSource(source), OptionalDestination(destination));
}

void BlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr destination, ScriptingObjectPtr material, int32_t pass,
                  bool setTarget)
{
    Material* native = material != nullptr ? static_cast<Material*>(ScriptingObjectGetCachedPtr(material)) : nullptr;
    if (native == nullptr)
        RaiseArgumentExceptionFormat("material is null");
    Graphics::BlitMaterial(OptionalSource(source), OptionalDestination(destination), *native, pass, setTarget, -1,
                           Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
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
