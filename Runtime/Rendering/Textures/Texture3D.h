#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <cstdint>

// A volume texture with its own plain pixel buffer: the levels of width x height x depth pixels
// follow each other without gaps. Only the uncompressed formats 1 to 9 are accepted. The pixels
// stay after the upload (there is no readable flag).
class Texture3D : public Texture
{
public:
    typedef Texture Super;
    static constexpr int32_t kClassID = 117;
    static constexpr char kClassName[] = "Texture3D";
    static constexpr int32_t kVolumeDimension = 3;
    static constexpr int32_t kMaxSide = 2048;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    void Reset() override;
    size_t GetMemoryUsage() const override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    int32_t GetDimension() const override { return kVolumeDimension; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasReloadableData() const override;
    void UnloadFromDevice(bool forceUnloadAll) override;
    void UploadToDevice() override;
    // Level 0's first slice into the image; false without pixels.
    bool CopyToImage(ImageReference& image, int32_t blitMode, bool chooseMipBySize, int32_t imageIndex) const override;

    // New storage of the size and format, filled with 0xCD; refusals are logged with the texture
    // and keep the old buffer.
    bool InitTexture3D(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void Apply(bool updateMipmaps);
    void RebuildMipMaps();
    // Nothing on a device without volume textures.
    void Upload(bool forceCreate);
    void Unload();

    int32_t GetDepth() const { return m_Depth; }
    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetPixels() { return m_Pixels; }
    const uint8_t* GetPixels() const { return m_Pixels; }
    bool IsUploaded() const { return m_Uploaded; }

private:
    void FreePixels();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    int32_t m_Format = kTexFormatARGB32;
    uint8_t* m_Pixels = nullptr;
    uint32_t m_DataSize = 0;
    bool m_Uploaded = false;
};

// The bytes of a full chain of levels (each level's product and the sum in 64 bits).
uint64_t CalculateTexture3DDataSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                    int32_t mipCount);
