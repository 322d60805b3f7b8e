#include "ScriptAPI/Textures/Texture2D.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Bindings/InternalCallForms.h"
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

Texture2D* Texture2D::get_whiteTexture()
{
    return KS_INTERNAL_CALL("KestrumEngine.Texture2D::get_whiteTexture()", Texture2D * ())();
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
{
    KS_INTERNAL_CALL("KestrumEngine.Texture2D::INTERNAL_CALL_SetPixel(KestrumEngine.Texture2D,System.Int32,System."
                     "Int32,KestrumEngine.Color&)",
                     void(Texture2D*, int32_t, int32_t, Color*))
    (this, x, y, &color);
}

Color Texture2D::GetPixelBilinear(float u, float v)
{
    return FilledByEngine<Color>(
        KS_INTERNAL_CALL("KestrumEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(KestrumEngine.Texture2D,System."
                         "Single,System.Single,KestrumEngine.Color&)",
                         void(Texture2D*, float, float, Color*)),
        this, u, v);
}

int32_t Texture2D::MipLevelSize(int32_t side, int32_t miplevel)
{
    const int32_t shifted = side >> (miplevel & 31);
    return shifted > 0 ? shifted : 1;
}

void Texture2D::SetPixels(corvane::Array<Color>* colors, int32_t miplevel)
{
    SetPixels(0, 0, MipLevelSize(get_width(), miplevel), MipLevelSize(get_height(), miplevel), colors, miplevel);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, corvane::Array<Color>* colors,
                          int32_t miplevel)
{
    KS_INTERNAL_CALL("KestrumEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,"
                     "KestrumEngine.Color[],System.Int32)",
                     void(Texture2D*, int32_t, int32_t, int32_t, int32_t, corvane::Array<Color>*, int32_t))
    (this, x, y, blockWidth, blockHeight, colors, miplevel);
}

corvane::Array<Color>* Texture2D::GetPixels(int32_t miplevel)
{
    return GetPixels(0, 0, MipLevelSize(get_width(), miplevel), MipLevelSize(get_height(), miplevel), miplevel);
}

corvane::Array<Color>* Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                            int32_t miplevel)
{
    return KS_INTERNAL_CALL(
        "KestrumEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)",
        corvane::Array<Color> * (Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t))(this, x, y, blockWidth,
                                                                                           blockHeight, miplevel);
}

bool Texture2D::LoadImage(corvane::Array<uint8_t>* data, bool markNonReadable)
{
    return KS_INTERNAL_CALL("KestrumEngine.Texture2D::LoadImage(System.Byte[],System.Boolean)",
                            bool(Texture2D*, corvane::Array<uint8_t>*, bool))(this, data, markNonReadable);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    KS_INTERNAL_CALL("KestrumEngine.Texture2D::Apply(System.Boolean,System.Boolean)", void(Texture2D*, bool, bool))
    (this, updateMipmaps, makeNoLongerReadable);
}

bool Texture2D::Internal_ResizeWH(int32_t width, int32_t height)
{
    return KS_INTERNAL_CALL("KestrumEngine.Texture2D::Internal_ResizeWH(System.Int32,System.Int32)",
                            bool(Texture2D*, int32_t, int32_t))(this, width, height);
}

void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps)
{
    KS_INTERNAL_CALL("KestrumEngine.Texture2D::INTERNAL_CALL_ReadPixels(KestrumEngine.Texture2D,KestrumEngine.Rect&,"
                     "System.Int32,System.Int32,System.Boolean)",
                     void(Texture2D*, Rect*, int32_t, int32_t, bool))
    (this, &source, destX, destY, recalculateMipMaps);
}

corvane::Array<uint8_t>* Texture2D::EncodeToPNG()
{
    return KS_INTERNAL_CALL("KestrumEngine.Texture2D::EncodeToPNG()", corvane::Array<uint8_t> * (Texture2D*))(this);
}

using corvane::kClassPublic;
using PixelsOfLevel = void (Texture2D::*)(corvane::Array<Color>*, int32_t);
using PixelsOfBlock = void (Texture2D::*)(int32_t, int32_t, int32_t, int32_t, corvane::Array<Color>*, int32_t);
using LevelPixels = corvane::Array<Color>* (Texture2D::*)(int32_t);
using BlockPixels = corvane::Array<Color>* (Texture2D::*)(int32_t, int32_t, int32_t, int32_t, int32_t);

CORVANE_DEFINE_CLASS(
    Texture2D, KestrumEngineAssembly, "KestrumEngine", "Texture2D", kClassPublic,
    CORVANE_METHOD_NAMED("New", static_cast<Texture2D* (*)(int32_t, int32_t)>(&Texture2D::New)),
    CORVANE_METHOD_NAMED("New", static_cast<Texture2D* (*)(int32_t, int32_t, int32_t, bool)>(&Texture2D::New)),
    CORVANE_METHOD(get_whiteTexture), CORVANE_METHOD(SetPixel), CORVANE_METHOD(GetPixelBilinear),
    CORVANE_METHOD_NAMED("SetPixels", static_cast<void (Texture2D::*)(corvane::Array<Color>*)>(&Texture2D::SetPixels)),
    CORVANE_METHOD_NAMED("SetPixels", static_cast<PixelsOfLevel>(&Texture2D::SetPixels)),
    CORVANE_METHOD_NAMED("SetPixels", static_cast<PixelsOfBlock>(&Texture2D::SetPixels)),
    CORVANE_METHOD_NAMED("GetPixels", static_cast<corvane::Array<Color>* (Texture2D::*)()>(&Texture2D::GetPixels)),
    CORVANE_METHOD_NAMED("GetPixels", static_cast<LevelPixels>(&Texture2D::GetPixels)),
    CORVANE_METHOD_NAMED("GetPixels", static_cast<BlockPixels>(&Texture2D::GetPixels)),
    CORVANE_METHOD_NAMED("LoadImage",
                         static_cast<bool (Texture2D::*)(corvane::Array<uint8_t>*, bool)>(&Texture2D::LoadImage)),
    CORVANE_METHOD_NAMED("LoadImage",
                         static_cast<bool (Texture2D::*)(corvane::Array<uint8_t>*)>(&Texture2D::LoadImage)),
    CORVANE_METHOD_NAMED("Apply", static_cast<void (Texture2D::*)()>(&Texture2D::Apply)),
    CORVANE_METHOD_NAMED("Apply", static_cast<void (Texture2D::*)(bool, bool)>(&Texture2D::Apply)),
    CORVANE_METHOD(Resize),
    CORVANE_METHOD_NAMED("ReadPixels",
                         static_cast<void (Texture2D::*)(Rect, int32_t, int32_t)>(&Texture2D::ReadPixels)),
    CORVANE_METHOD_NAMED("ReadPixels",
                         static_cast<void (Texture2D::*)(Rect, int32_t, int32_t, bool)>(&Texture2D::ReadPixels)),
    CORVANE_METHOD(EncodeToPNG), CORVANE_METHOD(MipLevelSize), CORVANE_METHOD(Internal_Create),
    CORVANE_METHOD(Internal_ResizeWH))
}
