#include "Runtime/Rendering/Textures/BuiltinTextures.h"

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/LightSelection.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/Texture3D.h"

#include <cmath>
#include <cstring>

namespace
{
// Hidden everywhere and never saved or unloaded with the scene.
constexpr int32_t kBuiltinTextureHideFlags = 61;
constexpr int32_t kBuiltinLinearSpace = 0;
constexpr int32_t kBuiltinGammaSpace = 1;
constexpr int32_t kBuiltinClampWrapMode = 1;
constexpr int32_t kBuiltinPointFilter = 0;
constexpr float kBuiltinTwoPi = 6.2831855f;

// The references, in the order of the built-in list; 0 while a texture does not exist.
enum BuiltinTextureSlot
{
    kBuiltinWhite,
    kBuiltinBlack,
    kBuiltinBlackCube,
    kBuiltinAttenuation,
    kBuiltinHalo,
    kBuiltinDitherMask2D,
    kBuiltinDitherMask3D,
    kBuiltinRandomRotation,
    kBuiltinNormalMap,
    kBuiltinRed,
    kBuiltinGrey,
    kBuiltinGrayscaleRamp,
    kBuiltinNHxRoughness,
    kBuiltinSlotCount,
};
int32_t s_Builtins[kBuiltinSlotCount] = {};
// The textures only the default-texture table names.
int32_t s_Default2D = 0;
int32_t s_Default3D = 0;
int32_t s_DefaultCube = 0;
bool s_Initialized = false;

// The random-rotation generator: the state of a seed of 0.
struct RotationGeneratorState
{
    uint32_t x, y, z, w;
};
constexpr RotationGeneratorState kRotationSeedState = {0, 1, 0x6C078966u, 0x714ACB3Fu};
RotationGeneratorState s_Rotation = kRotationSeedState;

uint32_t NextRotationRandom()
{
    const uint32_t t = s_Rotation.x ^ (s_Rotation.x << 11);
    s_Rotation.x = s_Rotation.y;
    s_Rotation.y = s_Rotation.z;
    s_Rotation.z = s_Rotation.w;
    s_Rotation.w = s_Rotation.w ^ (s_Rotation.w >> 19) ^ t ^ (t >> 8);
    return s_Rotation.w;
}

uint8_t BuiltinUnitToByte(float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return 255;
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

template<uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void ConstantPixel(Texture2D&, uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

template<uint8_t Value>
void ConstantCubePixel(uint8_t* pixel, const Vector3f&)
{
    std::memset(pixel, Value, 4);
}

template<uint8_t Value>
void ConstantVolumePixel(uint8_t* pixel, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    std::memset(pixel, Value, 4);
}

void RandomRotationPixel(Texture2D&, uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    const float angle = static_cast<float>(NextRotationRandom() & 0x7FFFFFu) * (1.0f / 8388608.0f) * kBuiltinTwoPi;
    const float s = std::sin(angle), c = std::cos(angle);
    pixel[0] = BuiltinUnitToByte(c * 0.5f + 0.5f);
    pixel[1] = BuiltinUnitToByte(0.5f - s * 0.5f);
    pixel[2] = BuiltinUnitToByte(s * 0.5f + 0.5f);
    pixel[3] = pixel[0];
}

void GrayscaleRampPixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    std::memset(pixel, static_cast<uint8_t>(x), 4);
}

void HaloPixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    pixel[0] = ComputeHaloValue(x, y, width, height);
}

// One value of a lookup texture, 0 to 1, in R16 or Alpha8.
void StoreUnitValue(Texture2D& texture, uint8_t* pixel, float value)
{
    if (texture.GetTextureFormat() == kTexFormatR16)
    {
        const uint16_t stored = static_cast<uint16_t>(std::floor(value * 65535.0f + 0.5f));
        std::memcpy(pixel, &stored, sizeof(stored));
    }
    else
    {
        pixel[0] = static_cast<uint8_t>(std::floor(value * 255.0f + 0.5f));
    }
}

void AttenuationPixel(Texture2D& texture, uint8_t* pixel, int32_t x, int32_t, int32_t width, int32_t)
{
    StoreUnitValue(texture, pixel, LightAttenuation(static_cast<float>(x) / static_cast<float>(width)));
}

void NHxRoughnessPixel(Texture2D& texture, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    StoreUnitValue(texture, pixel, ComputeNHxRoughnessValue(x, y, width, height));
}

uint8_t s_DitherLevels[256];

void DitherMaskPixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t y, int32_t, int32_t)
{
    pixel[0] = s_DitherLevels[y * 4 + x];
}

void DitherMaskVolumePixel(uint8_t* pixel, int32_t x, int32_t y, int32_t z, int32_t, int32_t, int32_t)
{
    pixel[0] = s_DitherLevels[z * 16 + y * 4 + x];
}

TextureFormat BuiltinLookupFormat()
{
    return GetGraphicsCaps().textureFormatSupport[kTexFormatR16] ? kTexFormatR16 : kTexFormatAlpha8;
}

bool DeviceHasVolumeTextures()
{
    return GetGraphicsCaps().has3DTextures;
}

template<class T>
T* ResolveBuiltin(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<T*>(InstanceIDToObject(instanceID)) : nullptr;
}

int32_t BuiltinInstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

TextureID BuiltinTextureIDOf(int32_t instanceID)
{
    const Texture* texture = ResolveBuiltin<Texture>(instanceID);
    return texture != nullptr ? texture->GetTextureID() : TextureID();
}

// Made hidden, with storage and pixels, not uploaded.
Texture2D* MakeBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                BuiltinPixelGenerator generator, int32_t colorSpace, bool mipMaps)
{
    auto* texture = static_cast<Texture2D*>(
        ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kBuiltinTextureHideFlags);
    const uint32_t options = mipMaps ? static_cast<uint32_t>(kTextureOptionMipChain) : 0u;
    // Written straight into the first level: lookup formats such as R16 have no image view.
    SharedTextureData* record = texture->InitTextureStorage(width, height, format, options, 1, -1, nullptr)
                                    ? texture->GetWritableTextureData()
                                    : nullptr;
    if (record == nullptr || !record->HasPixels())
    {
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    texture->SetStoredColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    texture->GetSettings().m_Aniso = 0;
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    uint8_t* pixel = record->GetMipData(0, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x, pixel += bytesPerPixel)
            generator(*texture, pixel, x, y, width, height);
    return texture;
}

void ClampBuiltin(Texture* texture)
{
    if (texture == nullptr)
        return;
    texture->GetSettings().m_WrapMode = kBuiltinClampWrapMode;
    texture->ApplySettings();
}

// The direction of texel (x, y) of a cube face: the face's major axis and value, and the u and v
// axes with their signs.
Vector3f CubeFaceDirection(int32_t face, int32_t x, int32_t y, int32_t size)
{
    struct FaceAxes
    {
        int major;
        float majorValue;
        int u;
        float uSign;
        int v;
        float vSign;
    };
    static constexpr FaceAxes kFaces[Cubemap::kFaceCount] = {
        {0, 1.0f, 2, -1.0f, 1, -1.0f}, {0, -1.0f, 2, 1.0f, 1, -1.0f}, {1, 1.0f, 0, 1.0f, 2, 1.0f},
        {1, -1.0f, 0, 1.0f, 2, -1.0f}, {2, 1.0f, 0, 1.0f, 1, -1.0f},  {2, -1.0f, 0, -1.0f, 1, -1.0f},
    };
    const FaceAxes& axes = kFaces[face];
    float components[3] = {0.0f, 0.0f, 0.0f};
    components[axes.major] = axes.majorValue;
    components[axes.u] = axes.uSign * (2.0f * static_cast<float>(x) / static_cast<float>(size) - 1.0f);
    components[axes.v] = axes.vSign * (2.0f * static_cast<float>(y) / static_cast<float>(size) - 1.0f);
    return Vector3f(components[0], components[1], components[2]);
}

void CreateDitherMaskTextures()
{
    FillDitherMaskLevels(s_DitherLevels);
    Texture2D* mask2D = MakeBuiltinTexture2D("KestrumDitherMask2D", 4, 64, kTexFormatAlpha8, &DitherMaskPixel,
                                             kBuiltinLinearSpace, false);
    if (mask2D != nullptr)
    {
        mask2D->GetSettings().m_FilterMode = kBuiltinPointFilter;
        mask2D->ApplySettings();
    }
    s_Builtins[kBuiltinDitherMask2D] = BuiltinInstanceIDOf(mask2D);
    if (DeviceHasVolumeTextures())
    {
        Texture3D* mask3D = CreateBuiltinTexture3D("KestrumDitherMask3D", 4, 4, 16, kTexFormatAlpha8,
                                                   &DitherMaskVolumePixel, kBuiltinLinearSpace);
        if (mask3D != nullptr)
        {
            mask3D->GetSettings().m_FilterMode = kBuiltinPointFilter;
            mask3D->GetSettings().m_Aniso = 0;
            mask3D->ApplySettings();
        }
        s_Builtins[kBuiltinDitherMask3D] = BuiltinInstanceIDOf(mask3D);
    }
    // Uploaded last, as a chain although it has one level.
    if (mask2D != nullptr)
        mask2D->ApplyWithMipMaps();
}
}

void FillDitherMaskLevels(uint8_t out[256])
{
    static constexpr uint8_t kThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int32_t level = 0; level < 8; ++level)
    {
        for (int32_t j = 0; j < 16; ++j)
        {
            out[level * 16 + j] = kThresholds[j] < level ? 255 : 0;
            out[(15 - level) * 16 + j] = kThresholds[j] >= level ? 255 : 0;
        }
    }
}

uint8_t ComputeHaloValue(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t cx = width / 2, cy = height / 2;
    const float fx = (static_cast<float>(x - cx) + 0.5f) / static_cast<float>(cx);
    const float fy = (static_cast<float>(y - cy) + 0.5f) / static_cast<float>(cy);
    const float d = fx * fx + fy * fy;
    if (d > 1.0f)
        return 0;
    return static_cast<uint8_t>((1.0f - d) * 255.0f + 0.5f);
}

float ComputeNHxRoughnessValue(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const float a = std::pow(static_cast<float>(x) / static_cast<float>(width - 1), 0.25f);
    const float r = static_cast<float>(y) / (static_cast<float>(height) - 0.5f);
    const float logTerm = std::log2((1.0f - r) * 0.968f + 0.03f);
    const float base = 10.0f / logTerm;
    const float n = 0.25f * base * base;
    float v = (n + 2.0f) / kBuiltinTwoPi * std::pow(a, n) / 445.72195f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Gamma encoding.
    if (v > 0.0f && v < 1.0f)
        v = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 0.4166667f) - 0.055f;
    if (x >= width - 1 && r <= 0.05f)
        v *= r / 0.05f;
    return v;
}

Texture2D* CreateBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                  BuiltinPixelGenerator generator, int32_t colorSpace, bool mipMaps)
{
    Texture2D* texture = MakeBuiltinTexture2D(name, width, height, format, generator, colorSpace, mipMaps);
    if (texture == nullptr)
        return nullptr;
    if (mipMaps)
        texture->ApplyWithMipMaps();
    else
        texture->ApplyWithoutMipMaps();
    return texture;
}

Cubemap* CreateBuiltinCubemap(const char* name, int32_t size, TextureFormat format, BuiltinCubePixelGenerator generator,
                              int32_t colorSpace)
{
    auto* cube = static_cast<Cubemap*>(
        ClassRegistry::Produce(Cubemap::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (cube == nullptr)
        return nullptr;
    cube->Reset();
    cube->SetHideFlags(kBuiltinTextureHideFlags);
    if (!cube->InitTextureStorage(size, size, format, 0, Cubemap::kFaceCount, -1, nullptr))
    {
        DestroyObjectHighLevel(cube);
        return nullptr;
    }
    cube->SetStoredColorSpaceNoApply(colorSpace);
    cube->SetName(name);
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face)
    {
        ImageReference image;
        if (!cube->GetImageReference(image, face, 0))
            continue;
        for (int32_t y = 0; y < size; ++y)
        {
            uint8_t* pixel = image.GetRowPtr(y);
            for (int32_t x = 0; x < size; ++x, pixel += bytesPerPixel)
                generator(pixel, CubeFaceDirection(face, x, y, size));
        }
    }
    cube->ApplyWithoutMipMaps();
    ClampBuiltin(cube);
    return cube;
}

Texture3D* CreateBuiltinTexture3D(const char* name, int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                  BuiltinVolumePixelGenerator generator, int32_t colorSpace)
{
    auto* texture = static_cast<Texture3D*>(
        ClassRegistry::Produce(Texture3D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kBuiltinTextureHideFlags);
    if (!texture->InitTexture3D(width, height, depth, format, false))
    {
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    texture->SetStoredColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    uint8_t* pixel = texture->GetPixels();
    for (int32_t z = 0; z < depth; ++z)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x, pixel += bytesPerPixel)
                generator(pixel, x, y, z, width, height, depth);
    texture->Apply(false);
    return texture;
}

void InitializeBuiltinTextures()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    s_Rotation = kRotationSeedState;

    auto make2D = [](BuiltinTextureSlot slot, const char* name, int32_t width, int32_t height, TextureFormat format,
                     BuiltinPixelGenerator generator, int32_t colorSpace, bool mipMaps) {
        Texture2D* texture = CreateBuiltinTexture2D(name, width, height, format, generator, colorSpace, mipMaps);
        s_Builtins[slot] = BuiltinInstanceIDOf(texture);
        return texture;
    };
    make2D(kBuiltinNormalMap, "KestrumNormalMap", 4, 4, kTexFormatRGBA32, &ConstantPixel<127, 127, 255, 127>,
           kBuiltinLinearSpace, false);
    // A white texture asked for before start-up is kept.
    if (ResolveBuiltin<Texture2D>(s_Builtins[kBuiltinWhite]) == nullptr)
        make2D(kBuiltinWhite, "KestrumWhite", 4, 4, kTexFormatRGBA32, &ConstantPixel<255, 255, 255, 255>,
               kBuiltinGammaSpace, false);
    make2D(kBuiltinBlack, "KestrumBlack", 4, 4, kTexFormatRGBA32, &ConstantPixel<0, 0, 0, 0>, kBuiltinGammaSpace,
           false);
    make2D(kBuiltinRandomRotation, "KestrumRandomRotation", 16, 16, kTexFormatRGBA32, &RandomRotationPixel,
           kBuiltinLinearSpace, false);
    make2D(kBuiltinRed, "KestrumRed", 4, 4, kTexFormatRGBA32, &ConstantPixel<255, 0, 0, 0>, kBuiltinGammaSpace, true);
    make2D(kBuiltinGrey, "KestrumGrey", 4, 4, kTexFormatRGBA32, &ConstantPixel<127, 127, 127, 127>, kBuiltinGammaSpace,
           false);
    ClampBuiltin(make2D(kBuiltinGrayscaleRamp, "KestrumGrayscaleRamp", 256, 2, kTexFormatRGBA32, &GrayscaleRampPixel,
                        kBuiltinLinearSpace, false));
    ClampBuiltin(make2D(kBuiltinHalo, "KestrumHalo", 64, 64, kTexFormatAlpha8, &HaloPixel, kBuiltinLinearSpace, false));
    ClampBuiltin(make2D(kBuiltinAttenuation, "KestrumAttenuation", 1024, 1, BuiltinLookupFormat(), &AttenuationPixel,
                        kBuiltinLinearSpace, false));
    s_Builtins[kBuiltinBlackCube] = BuiltinInstanceIDOf(
        CreateBuiltinCubemap("KestrumBlackCube", 1, kTexFormatRGBA32, &ConstantCubePixel<0>, kBuiltinGammaSpace));

    s_Default2D = BuiltinInstanceIDOf(CreateBuiltinTexture2D(
        "KestrumDefault2D", 16, 16, kTexFormatRGBA32, &ConstantPixel<128, 128, 128, 128>, kBuiltinGammaSpace, false));
    if (DeviceHasVolumeTextures())
        s_Default3D = BuiltinInstanceIDOf(CreateBuiltinTexture3D("KestrumDefault3D", 1, 1, 1, kTexFormatRGBA32,
                                                                 &ConstantVolumePixel<128>, kBuiltinGammaSpace));
    s_DefaultCube = BuiltinInstanceIDOf(
        CreateBuiltinCubemap("KestrumDefaultCube", 1, kTexFormatRGBA32, &ConstantCubePixel<128>, kBuiltinGammaSpace));
    SetDefaultTextureID(kTexDim2D, BuiltinTextureIDOf(s_Default2D));
    SetDefaultTextureID(kTexDim3D, BuiltinTextureIDOf(s_Default3D));
    SetDefaultTextureID(kTexDimCube, BuiltinTextureIDOf(s_DefaultCube));

    CreateDitherMaskTextures();
    ClampBuiltin(make2D(kBuiltinNHxRoughness, "KestrumNHxRoughness", 256, 64, BuiltinLookupFormat(), &NHxRoughnessPixel,
                        kBuiltinLinearSpace, false));
    SetDefaultTextureID(kTexDimAny, BuiltinTextureIDOf(s_Default2D));
    SetBuiltinTexturePropertyDefaults();
}

void CleanupBuiltinTextures()
{
    auto destroy = [](int32_t& instanceID) {
        if (Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr)
            DestroyObjectHighLevel(object, DestroyForce::kSkipDependencyCheck);
        instanceID = 0;
    };
    for (int32_t& instanceID : s_Builtins)
        destroy(instanceID);
    destroy(s_Default2D);
    destroy(s_Default3D);
    destroy(s_DefaultCube);
    ForgetBuiltinTextures();
}

void ForgetBuiltinTextures()
{
    for (int32_t& instanceID : s_Builtins)
        instanceID = 0;
    s_Default2D = s_Default3D = s_DefaultCube = 0;
    for (int32_t dimension = 0; dimension < kTexDimCount; ++dimension)
        SetDefaultTextureID(dimension, TextureID());
    s_Initialized = false;
}

void SetBuiltinTexturePropertyDefaults()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    static constexpr BuiltinTextureSlot kPropertyTextures[] = {
        kBuiltinWhite,        kBuiltinBlack,          kBuiltinRed,           kBuiltinGrey,
        kBuiltinGrey,         kBuiltinGrayscaleRamp,  kBuiltinGrayscaleRamp, kBuiltinNormalMap,
        kBuiltinBlackCube,    kBuiltinBlack,          kBuiltinBlack,         kBuiltinBlack,
        kBuiltinBlack,        kBuiltinBlack,          kBuiltinBlack,         kBuiltinDitherMask3D,
        kBuiltinDitherMask2D, kBuiltinRandomRotation, kBuiltinNHxRoughness,  kBuiltinBlackCube,
    };
    static_assert(sizeof(kPropertyTextures) / sizeof(kPropertyTextures[0]) <= kBuiltinTexEnvParamCount);
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    int32_t index = 0;
    for (const BuiltinTextureSlot slot : kPropertyTextures)
    {
        const Texture* texture = ResolveBuiltin<Texture>(s_Builtins[slot]);
        BuiltinTexEnvValue value = values.GetTexEnvParam(index);
        value.textureID = texture != nullptr ? texture->GetTextureID().value : 0;
        value.dimension = texture != nullptr ? static_cast<uint32_t>(texture->GetDimension()) : 0;
        values.SetTexEnvParam(index, value);
        ++index;
    }
}

Texture2D* GetWhiteTexture()
{
    if (auto* texture = ResolveBuiltin<Texture2D>(s_Builtins[kBuiltinWhite]))
        return texture;
    Texture2D* texture = CreateBuiltinTexture2D("KestrumWhite", 4, 4, kTexFormatRGBA32,
                                                &ConstantPixel<255, 255, 255, 255>, kBuiltinGammaSpace, false);
    s_Builtins[kBuiltinWhite] = BuiltinInstanceIDOf(texture);
    return texture;
}

Texture2D* GetBlackTexture()
{
    return ResolveBuiltin<Texture2D>(s_Builtins[kBuiltinBlack]);
}

Texture2D* GetAttenuationTexture()
{
    return ResolveBuiltin<Texture2D>(s_Builtins[kBuiltinAttenuation]);
}

Texture2D* GetHaloTexture()
{
    return ResolveBuiltin<Texture2D>(s_Builtins[kBuiltinHalo]);
}

Cubemap* GetBlackCubeTexture()
{
    return ResolveBuiltin<Cubemap>(s_Builtins[kBuiltinBlackCube]);
}

TextureID GetBlackTextureID()
{
    return BuiltinTextureIDOf(s_Builtins[kBuiltinBlack]);
}

TextureID GetBlackCubeTextureID()
{
    return BuiltinTextureIDOf(s_Builtins[kBuiltinBlackCube]);
}

Texture* FindBuiltinTexture(const char* name)
{
    auto matches = [name](int32_t instanceID) -> Texture* {
        Texture* texture = ResolveBuiltin<Texture>(instanceID);
        return texture != nullptr && std::strcmp(texture->GetName(), name) == 0 ? texture : nullptr;
    };
    for (const int32_t instanceID : s_Builtins)
        if (Texture* texture = matches(instanceID))
            return texture;
    for (const int32_t instanceID : {s_Default2D, s_Default3D, s_DefaultCube})
        if (Texture* texture = matches(instanceID))
            return texture;
    return nullptr;
}
