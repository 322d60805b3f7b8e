#include "ScriptAPI/Textures/Texture2D.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Texture2D* Texture2D::New(int32_t width, int32_t height)
{
    return New(width, height, kDefaultFormat, true);
}

Texture2D* Texture2D::New(int32_t width, int32_t height, int32_t format, bool mipChain)
{
    auto* texture = static_cast<Texture2D*>(corvane::NewObject(corvane::ClassOf<Texture2D>()));
    texture->Internal_Create(width, height, format, mipChain, false, nullptr);
    return texture;
}

void Texture2D::Internal_Create(int32_t width, int32_t height, int32_t format, bool mipChain, bool linear,
                                void* nativeTexture)
{
    KS_INTERNAL_CALL("KestrumEngine.Texture2D::Internal_Create(KestrumEngine.Texture2D,System.Int32,System.Int32,"
                     "KestrumEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)",
                     void(Texture2D*, int32_t, int32_t, int32_t, bool, bool, void*))
    (this, width, height, format, mipChain, linear, nativeTexture);
}
}

using KestrumEngine::Texture2D;

CORVANE_DEFINE_CLASS(
    KestrumEngine::Texture2D, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Texture2D", corvane::kClassPublic,
    CORVANE_METHOD_NAMED("New", static_cast<Texture2D* (*)(int32_t, int32_t)>(&Texture2D::New)),
    CORVANE_METHOD_NAMED("New", static_cast<Texture2D* (*)(int32_t, int32_t, int32_t, bool)>(&Texture2D::New)),
    CORVANE_METHOD(Internal_Create))
