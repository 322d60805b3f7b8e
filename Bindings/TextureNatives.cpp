#include "Bindings/NativeFamilies.h"
#include "Bindings/ScreenReadPermission.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureImageLoading.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// The natives of the script API's textures.
namespace
{
// Awake mode of objects made from code: a fresh texture uploads its image.
constexpr int32_t kAwakeFromCode = 4;
// Stored colour space of textures whose data is not linear.
constexpr int32_t kColorSpaceGamma = 1;
constexpr const char kBlockTooLarge[] = "Array size must be at least width*height";

// The texture behind the wrapper, once script code may touch its pixels.
Texture2D& ReadableTexture(ScriptingObjectPtr wrapper)
{
    Texture2D& texture = *RequireNativeObject<Texture2D>(wrapper);
    if (!texture.IsReadable())
        RaiseKestrumException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                              "can make the texture readable in the Texture Import Settings.",
                              texture.GetName());
    return texture;
}

// Pixels in a block, counted in 64 bits so that large sides cannot wrap; 0 for an empty or
// negative side.
int64_t BlockPixelCount(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<int64_t>(width) * height;
}

int32_t Texture_Internal_GetWidth(ScriptingObjectPtr texture)
{
    return RequireNativeObject<Texture>(texture)->GetDataWidth();
}

int32_t Texture_Internal_GetHeight(ScriptingObjectPtr texture)
{
    return RequireNativeObject<Texture>(texture)->GetDataHeight();
}

void Texture_set_filterMode(ScriptingObjectPtr self, int32_t mode)
{
    RequireNativeObject<Texture>(self)->SetFilterMode(mode);
}

void Texture_INTERNAL_get_texelSize(ScriptingObjectPtr self, Vector2f* out)
{
    const Texture& texture = *RequireNativeObject<Texture>(self);
    *out = Vector2f(texture.GetTexelSizeX(), texture.GetTexelSizeY());
}

// Script code constructed the texture: it gets a new engine texture with one image of the size
// and format, or nothing and the script error when the engine refuses them.
void Texture2D_Internal_Create(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format, bool mipChain,
                               bool linear, void* nativeTexture)
{
    auto* texture = static_cast<Texture2D*>(
        ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (texture != nullptr)
        texture->Reset();
    const uint32_t options = mipChain ? static_cast<uint32_t>(kTextureOptionMipChain) : 0u;
    if (texture == nullptr ||
        !texture->InitTextureStorage(width, height, static_cast<TextureFormat>(format), options, 1, -1, nativeTexture))
    {
        DestroyObjectHighLevel(texture);
        RaiseKestrumException("Failed to create texture because of invalid parameters.");
    }
    texture->SetStoredColorSpace(linear ? 0 : kColorSpaceGamma);
    BindScriptingWrapper(self, texture);
    texture->AwakeFromLoad(kAwakeFromCode);
}

ScriptingObjectPtr Texture2D_get_whiteTexture()
{
    return GetScriptingWrapper(GetWhiteTexture());
}

void Texture2D_INTERNAL_CALL_SetPixel(ScriptingObjectPtr self, int32_t x, int32_t y, const ColorRGBAf* colour)
{
    ReadableTexture(self).SetPixel(0, x, y, *colour);
}

void Texture2D_INTERNAL_CALL_GetPixelBilinear(ScriptingObjectPtr self, float u, float v, ColorRGBAf* out)
{
    *out = ReadableTexture(self).GetPixelBilinear(0, u, v);
}

// The array must hold the whole block: its last element is checked before anything is written.
void Texture2D_SetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t width, int32_t height,
                         ScriptingArrayPtr colours, int32_t mip)
{
    Texture2D& texture = ReadableTexture(self);
    const int64_t block = BlockPixelCount(width, height);
    const size_t length = ScriptingArrayLength(colours);
    const ColorRGBAf* first = nullptr;
    if (block > 0)
    {
        ScriptingArrayElementAddressChecked(colours, static_cast<size_t>(block - 1), sizeof(ColorRGBAf),
                                            kBlockTooLarge);
        first = static_cast<const ColorRGBAf*>(
            ScriptingArrayElementAddressChecked(colours, 0, sizeof(ColorRGBAf), kBlockTooLarge));
    }
    const auto count =
        static_cast<int32_t>(std::min<size_t>(length, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
    texture.SetPixels(x, y, width, height, count, first, mip, 0);
}

// A block larger than the whole texture cannot lie inside it: it is refused before an array of
// its size is made.
ScriptingArrayPtr Texture2D_GetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t mip)
{
    const Texture2D& texture = ReadableTexture(self);
    ScriptingClassPtr colourClass = GetCoreScriptingClasses()->color;
    if (width < 0 || height < 0)
    {
        ErrorString("Width and height must be positive", texture.GetInstanceID());
        return ScriptingArrayNew(colourClass, 0);
    }
    const int64_t block = BlockPixelCount(width, height);
    const int64_t texturePixels = static_cast<int64_t>(texture.GetDataWidth()) * texture.GetDataHeight();
    if (block > texturePixels)
    {
        ErrorString("Texture rectangle is out of bounds", texture.GetInstanceID());
        return ScriptingArrayNew(colourClass, 0);
    }
    ScriptingArrayPtr result = ScriptingArrayNew(colourClass, block);
    if (block > 0)
        texture.GetPixels(x, y, width, height, mip,
                          static_cast<ColorRGBAf*>(
                              ScriptingArrayElementAddressChecked(result, 0, sizeof(ColorRGBAf), kBlockTooLarge)),
                          0);
    return result;
}

// Formats whose images decode through the compressing path.
bool DecodesCompressed(TextureFormat format)
{
    return format == 10 || format == 11 || format == 12;
}

bool Texture2D_LoadImage(ScriptingObjectPtr self, ScriptingArrayPtr bytes, bool markNonReadable)
{
    Texture2D& texture = *RequireNativeObject<Texture2D>(self);
    const size_t length = ScriptingArrayLength(bytes);
    const auto* data =
        length != 0 ? static_cast<const uint8_t*>(ScriptingArrayElementAddressChecked(bytes, 0, 1, "data")) : nullptr;
    // The script learns whether its bytes loaded; the placeholder a failed load leaves is no image of them.
    bool decoded = false;
    return LoadImageIntoTextureAndApply(texture, data, length, DecodesCompressed(texture.GetTextureFormat()),
                                        markNonReadable, &decoded) &&
           decoded;
}

void Texture2D_Apply(ScriptingObjectPtr self, bool updateMipmaps, bool makeNoLongerReadable)
{
    ReadableTexture(self).Apply(updateMipmaps, makeNoLongerReadable);
}

bool Texture2D_Internal_ResizeWH(ScriptingObjectPtr self, int32_t width, int32_t height)
{
    Texture2D& texture = ReadableTexture(self);
    return texture.Resize(width, height, texture.GetTextureFormat(), texture.HasMipMap());
}

void Texture2D_INTERNAL_CALL_ReadPixels(ScriptingObjectPtr self, const Rectf* source, int32_t destX, int32_t destY,
                                        bool rebuildMipMaps)
{
    Texture2D& texture = ReadableTexture(self);
    if (!IsScreenReadAllowed())
        RaiseSecurityExceptionFormat("%s", "Reading from the screen is not allowed when you have used a downloaded "
                                           "texture without proper crossdomain.xml authorization");
    // Read rows come bottom-up, as the texture keeps them, unless the device draws its targets with
    // the projection inverted: then they are turned over.
    GfxDevice* device = GetGfxDevice();
    const bool flip = device != nullptr && device->GetInvertProjectionMatrix();
    // Truncated as script code converts: a huge or NaN edge saturates instead of leaving the int range.
    texture.ReadPixels(0, corvane::ConvertToInt32(source->x), corvane::ConvertToInt32(source->y),
                       corvane::ConvertToInt32(source->width), corvane::ConvertToInt32(source->height), destX, destY,
                       flip, rebuildMipMaps);
}

ScriptingArrayPtr Texture2D_EncodeToPNG(ScriptingObjectPtr self)
{
    Texture2D& texture = ReadableTexture(self);
    std::vector<uint8_t> encoded;
    if (!texture.EncodeToPNG(encoded))
        return nullptr;
    ScriptingArrayPtr result =
        ScriptingArrayNew(GetScriptingManager().GetCommonClasses().byteClass, static_cast<int64_t>(encoded.size()));
    if (!encoded.empty())
        memcpy(ScriptingArrayElementAddressChecked(result, 0, 1, "bytes"), encoded.data(), encoded.size());
    return result;
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kTextureNatives[] = {
    NATIVE(Texture, Internal_GetWidth),
    NATIVE(Texture, Internal_GetHeight),
    NATIVE(Texture, set_filterMode),
    NATIVE(Texture, INTERNAL_get_texelSize),
    NATIVE(Texture2D, Internal_Create),
    NATIVE(Texture2D, get_whiteTexture),
    NATIVE(Texture2D, INTERNAL_CALL_SetPixel),
    NATIVE(Texture2D, INTERNAL_CALL_GetPixelBilinear),
    NATIVE(Texture2D, SetPixels),
    NATIVE(Texture2D, GetPixels),
    NATIVE(Texture2D, LoadImage),
    NATIVE(Texture2D, Apply),
    NATIVE(Texture2D, Internal_ResizeWH),
    NATIVE(Texture2D, INTERNAL_CALL_ReadPixels),
    NATIVE(Texture2D, EncodeToPNG),
};
#undef NATIVE
}

InternalCallFamily GetTextureNatives()
{
    return MakeInternalCallFamily(kTextureNatives);
}
