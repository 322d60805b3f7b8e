/*
 * Forwards texture copies to the engine along two routes. The plain overload has a native of its
 * own, while the material overload goes through Internal_BlitMaterial, which also carries the pass
 * and a render-target flag. Neither route tests its arguments here.
 */
#include "ScriptAPI/Rendering/Graphics.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/RenderTexture.h"

namespace KestrumEngine
{
void Graphics::Blit(Texture* source, RenderTexture* destination)
{
    KS_INTERNAL_CALL("KestrumEngine.Graphics::Blit(KestrumEngine.Texture,KestrumEngine.RenderTexture)",
                     void(Texture*, RenderTexture*))
    (source, destination);
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int32_t pass)
{
    // The flag is fixed to true on this route. Left out by the caller, pass arrives as kAllPasses,
    // so Blit(a, b, m) sends pass -1 and the engine runs the whole material.
    Internal_BlitMaterial(source, destination, material, pass, true);
}

void Graphics::Internal_BlitMaterial(Texture* source, RenderTexture* destination, Material* material, int32_t pass,
                                     bool setRenderTarget)
{
    KS_INTERNAL_CALL("KestrumEngine.Graphics::Internal_BlitMaterial(KestrumEngine.Texture,KestrumEngine.RenderTexture,"
                     "KestrumEngine.Material,System.Int32,System.Boolean)",
                     void(Texture*, RenderTexture*, Material*, int32_t, bool))
    (source, destination, material, pass, setRenderTarget);
}
}

using KestrumEngine::Graphics;
using KestrumEngine::RenderTexture;
using KestrumEngine::Texture;

using KestrumEngine::Material;

// Blit is overloaded, so each entry needs a cast to choose the function. A further overload would
// need an entry and cast of its own.
CORVANE_DEFINE_CLASS(
    Graphics, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Graphics",
    corvane::kClassPublic | corvane::kClassSealed,
    CORVANE_METHOD_NAMED("Blit", static_cast<void (*)(Texture*, RenderTexture*)>(&Graphics::Blit)),
    CORVANE_METHOD_NAMED("Blit", static_cast<void (*)(Texture*, RenderTexture*, Material*, int32_t)>(&Graphics::Blit)),
    CORVANE_METHOD(Internal_BlitMaterial))
