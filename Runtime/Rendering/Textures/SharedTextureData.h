#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstdint>

class ImageReference;

// The CPU copy of a texture's pixels: every image (one, or six for a cube map) with all its mip
// levels, one after another. Shared by reference count between the texture and the uploads in
// flight; a writer makes it exclusive first (copy on write). A record may carry no pixel array
// at all (dimensions only).
class SharedTextureData : public ThreadSharedObject
{
public:
    // The array, when allocated, holds imageSize x imageCount bytes plus one pixel of padding for
    // uncompressed formats; fresh bytes are 0xCD when fill is set.
    SharedTextureData(MemoryLabel label, int32_t width, int32_t height, TextureFormat format, int32_t imageSize,
                      int32_t imageCount, int32_t mipCount, bool fill, bool allocate);
    SharedTextureData(const SharedTextureData& other);
    ~SharedTextureData() override;

    // The bytes an allocated array holds for the dimensions.
    static uint64_t GetAllocationSize(TextureFormat format, int32_t imageSize, int32_t imageCount);

    bool HasPixels() const { return !m_Pixels.empty(); }
    uint8_t* GetPixels() { return m_Pixels.data(); }
    const uint8_t* GetPixels() const { return m_Pixels.data(); }
    size_t GetPixelBytes() const { return m_Pixels.size(); }
    // Gives the record a pixel array of the allocation size (fill as at construction).
    void AllocatePixels(bool fill);
    // Sets the array's bytes from the offset to its end to the fresh byte 0xCD (a read that gives
    // the bytes before it leaves the record as a filled one would be).
    void FillFreshPixels(size_t from);
    // Drops the pixel array; the dimensions stay.
    void FreePixels();
    // Views bytes the record does not own (an upload ring's) as its pixel array.
    void UseExternalPixels(uint8_t* pixels, size_t size) { m_Pixels.assign_external(pixels, size); }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetMipCount() const { return m_MipCount; }
    int32_t GetMipWidth(int32_t mip) const;
    int32_t GetMipHeight(int32_t mip) const;
    // The start of the image's level.
    uint8_t* GetMipData(int32_t imageIndex, int32_t mip);
    const uint8_t* GetMipData(int32_t imageIndex, int32_t mip) const;

    // A view of the image's level; false without pixels, for a compressed format or another that is
    // no image format, or for an image or level the record does not hold.
    bool GetImageReference(ImageReference& image, int32_t imageIndex, int32_t mip);
    // Copies a level into the image (the work of a texture's CopyToImage): the level chosen by
    // size or level 0, compressed levels decoded first; blit mode 0 copies unscaled and extends
    // the edges out to the image's size, other modes scale.
    bool CopyMipToImage(const ImageReference& image, int32_t blitMode, bool chooseMipBySize, int32_t imageIndex) const;

private:
    dynamic_array<uint8_t> m_Pixels;
    int32_t m_Width;
    int32_t m_Height;
    TextureFormat m_Format;
    int32_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
};

// Fill every level of a device-sized copy from the source: scaled (the main copy, blit mode 2) or at
// the source's own size with the edges or blocks padded out (the unscaled copy).
void FillScaledTextureImage(SharedTextureData& target, const SharedTextureData& source);
void FillUnscaledTextureImage(SharedTextureData& target, const SharedTextureData& source);

// The source level whose size is nearest above the target's: sides rounded up to powers of two,
// the larger log2 ratio, never negative.
int32_t MipLevelForSize(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight);

// The value rounded up to a multiple (unchanged for multiples below 2).
int32_t RoundUpToMultiple(int32_t value, int32_t multiple);
