#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"

#include <cstdint>

// A view of CPU pixels it does not own. Row 0 is at the lowest address and is the bottom of the
// picture; rows are rowBytes apart. The pixels are kept only for a positive size and an image
// format; otherwise the reference is empty and every operation on it does nothing.
class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int32_t row) const { return m_Image + static_cast<intptr_t>(row) * m_RowBytes; }
    bool IsEmpty() const { return m_Image == nullptr || m_Width <= 0 || m_Height <= 0; }

protected:
    TextureFormat m_Format = kTexFormatNone;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

// An image that owns its pixels: width x height tightly packed rows plus 16 zeroed spare bytes,
// from the NewDelete label with 16-byte alignment. The pixel bytes start uninitialised. A format
// without a bytes-per-pixel entry (ABGR32, Luminance8) cannot own pixels: such an image is refused
// with a logged error and stays empty.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int32_t width, int32_t height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Sets the size and format; the buffer is kept when it is large enough (exact: when it has
    // exactly the new size). Pixel contents are not kept.
    void SetFormatAndSize(int32_t width, int32_t height, TextureFormat format, bool exact);
    // Becomes a copy of the other image (size, format and pixels).
    void CopyImage(const ImageReference& other, bool exact);
    // Blits the source (which may be this image) into a new buffer of the size and format and
    // adopts it.
    void ReformatFrom(const ImageReference& source, int32_t width, int32_t height, TextureFormat format, int32_t mode);
    void ReformatImage(int32_t width, int32_t height, TextureFormat format, int32_t mode);
    // Rebuilds a normal map stored in alpha and green (RGBA32) as x, y, z in red, green and blue.
    void UnpackNormalMapAG();

private:
    void Allocate();
    void Free();
};

enum BlitMode : int32_t
{
    kBlitCopy = 0,
    kBlitNearest = 1,
    kBlitBilinear = 2,
    kBlitHighQuality = 3,
};

// Copies the source into the destination, converting the format; mode 0 copies the overlapping
// top-left area, 1 and 2 scale with nearest or bilinear sampling, 3 resamples with high-quality
// filters. Any other mode does nothing.
void BlitImage(const ImageReference& destination, const ImageReference& source, int32_t mode);
// Copies the source into the destination with its corner at (x, y), converting, never scaling;
// only the overlap is written.
void BlitImageAt(const ImageReference& destination, int32_t x, int32_t y, const ImageReference& source);
// Colour bytes R, G, B, A; mask bit 0 writes the colour channels, bit 1 alpha.
void ClearImage(const ImageReference& image, const uint8_t color[4], int32_t mask);
// Reverses the order of the rows in place.
void FlipImageY(const ImageReference& image);
// A view of the part of the image inside (x, y, width, height), clipped to the image.
ImageReference GetSubImage(const ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height);
// Fills levels 1 and up of a mip chain (each level's slices one after another) from level 0.
void GenerateMipMapChain(uint8_t* pixels, int32_t width, int32_t height, int32_t depth, TextureFormat format);
// Fills the image outside its used top-left rectangle by repeating the last used column and row.
void ExtendImageEdges(const ImageReference& image, int32_t usedWidth, int32_t usedHeight);
