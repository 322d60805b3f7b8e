#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <cstdint>

class GfxDevice;

// A texture of six square faces uploaded as one cube texture. Its record holds the six faces one
// after the other (face f starts at f x image size); the device texture is always clamped. It also
// names the 2D textures it was built from.
class Cubemap : public Texture2D
{
public:
    typedef Texture2D Super;
    static constexpr int32_t kClassID = 89;
    static constexpr char kClassName[] = "Cubemap";
    static constexpr int32_t kCubeDimension = 4;
    static constexpr int32_t kFaceCount = 6;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    int32_t GetDimension() const override { return kCubeDimension; }
    // Uploads the six faces; a cube without six square faces is refused with a message.
    void UploadTexture(bool forceCreate) override;
    void FillAsyncUploadRequest(AsyncUploadRecord& request) override;
    // Square power-of-two faces only; always six images whatever the count given.
    bool InitTextureStorage(int32_t width, int32_t height, TextureFormat format, uint32_t options, int32_t imageCount,
                            int32_t mipCount, void* nativeTexture) override;
    void RebuildMipMaps() override;

    const dynamic_array<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }
    dynamic_array<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

private:
    dynamic_array<PPtr<Texture2D>> m_SourceTextures;
};

// The cube counterpart of UploadTexture2DLevels, with the same arguments: all six faces of the
// given levels go to the device (face size = byteCount / 6); nothing is skipped, height and master
// limit are not used. True once handed to the device.
bool UploadCubeLevels(TextureID texture, const uint8_t* pixels, uint64_t byteCount, int32_t width, int32_t height,
                      int32_t mipCount, TextureFormat format, uint32_t uploadFlags, int32_t usageMode,
                      int32_t colorSpace, int32_t masterLimit, GfxDevice& device);
