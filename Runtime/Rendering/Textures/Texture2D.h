#pragma once

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRecord.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Serialization/Files/StreamingInfo.h"

#include <cstdint>
#include <vector>

class AsyncUploadManager;
class GfxDevice;
class SharedTextureData;
struct ColorRGBA32;
struct ColorRGBAf;

// Options of InitTextureStorage, a bit set.
enum TextureOptions : uint32_t
{
    kTextureOptionMipChain = 1u << 0,
    // Passed on to the device as upload flag 4.
    kTextureOptionDeviceHint = 1u << 3,
    kTextureOptionUninitialized = 1u << 4,
    // Storage made again keeps the device texture; only the CPU record is dropped.
    kTextureOptionKeepDeviceTexture = 1u << 5,
    kTextureOptionNativeTexture = 1u << 6,
};

// Upload flags handed to the device with every 2D upload.
enum TextureUploadFlags : uint32_t
{
    kUploadUpdate = 1,
    kUploadCreate = 3,
    kUploadDeviceHint = 4,
    kUploadReadable = 16,
};

// The texture that carries every image: a CPU copy of the pixels in a shared record, the layout
// textures are stored with in data files, and the upload that turns the copy into a device
// texture. An image whose size the device cannot keep (block formats off their block size, or a
// size that is not a power of two where the device needs one) gets two device textures: the main
// one scaled up to the device size and an unscaled one padded out to it; sampling uses the
// unscaled one.
class Texture2D : public Texture
{
public:
    typedef Texture Super;
    static constexpr int32_t kClassID = PPtrClassIDOf<Texture2D>::value;
    static constexpr char kClassName[] = "Texture2D";
    // The largest side storage accepts.
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int32_t kDimension = 2;
    // The usage mode whose converted copy replaces the main image and keeps no unscaled one.
    static constexpr int32_t kConvertedOnlyUsage = 6;
    // The label records are made and released with (each upload's reference included).
    static constexpr MemoryLabel kRecordLabel = MemoryLabel::Texture;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    void Reset() override;
    void AwakeFromLoad(int32_t mode) override;
    void AwakeFromLoadThreaded() override;
    void CleanupBeforeDelete() override;
    // A fixed figure that does not count the pixels.
    size_t GetMemoryUsage() const override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    int32_t GetDimension() const override { return m_TextureDimension; }
    TextureID GetTextureID() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool CanUseNonPowerOfTwoSize() const override;
    int32_t GetGLWidth() const override { return m_GLWidth; }
    int32_t GetGLHeight() const override { return m_GLHeight; }
    void ApplySettings() override;
    bool HasReloadableData() const override;
    void UnloadFromDevice(bool forceUnloadAll) override;
    void UploadToDevice() override;
    bool CopyToImage(ImageReference& image, int32_t blitMode, bool chooseMipBySize, int32_t imageIndex) const override;

    // Sends the CPU copy to the device, creating the device texture(s) when forced or not made yet.
    virtual void UploadTexture(bool forceCreate);
    // The texture's part of a streamed upload.
    virtual void FillAsyncUploadRequest(AsyncUploadRecord& request);
    // Queues the upload of the image bytes the stream data names, resolved against the file that
    // holds the texture; the texture counts as uploaded from then on.
    void QueueStreamedUpload(AsyncUploadManager& manager, const char* owningFilePath);
    const AsyncUploadHandle& GetAsyncUploadHandle() const { return m_AsyncUploadHandle; }
    // The stored format as it is (-1 before any storage).
    int32_t GetStoredTextureFormat() const { return m_TextureFormat; }
    // Creates the storage; false (the old storage kept) for a size above 16384, an invalid format
    // or a size that does not fit 32 bits.
    virtual bool InitTextureStorage(int32_t width, int32_t height, TextureFormat format, uint32_t options,
                                    int32_t imageCount, int32_t mipCount, void* nativeTexture);
    virtual void ApplyWithMipMaps();
    virtual void ApplyWithoutMipMaps();
    // Regenerates levels 1 and up of every image from level 0.
    virtual void RebuildMipMaps();

    // Pixel access on the CPU copy. Refusals are logged with the texture and change nothing; the
    // bool forms then answer false, the bilinear read opaque white.
    // True for a record of non-zero size; otherwise logs the reason once.
    bool CheckReadable() const;
    void SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& colour);
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t count, const ColorRGBAf* colours,
                   int32_t mip, int32_t image);
    ColorRGBAf GetPixelBilinear(int32_t image, float u, float v) const;
    bool GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBAf* out,
                   int32_t image) const;
    bool GetPixels32Rect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* out,
                         int32_t image) const;
    // The whole level as RGBA32 (compressed levels decoded); size counts pixels.
    bool GetPixels32(int32_t mip, ColorRGBA32* buffer, int32_t size) const;
    void SetPixels32(int32_t mip, const ColorRGBA32* pixels, int32_t count);
    // Copies a rectangle of the current render target into the image at (destX, destY).
    void ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY,
                    bool flip, bool rebuildMipMaps);
    bool EncodeToPNG(std::vector<uint8_t>& out);
    // kind 0 PNG, 1 JPEG with the quality.
    bool EncodeImage(std::vector<uint8_t>& out, int32_t kind, int32_t quality);
    // New storage of the size and format; the old pixels are not kept.
    bool Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);

    // The record's format, else the stored one, else ARGB32.
    TextureFormat GetTextureFormat() const;
    uint32_t GetTextureOptions() const { return m_TextureOptions; }
    int32_t GetImageCount() const;
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsNoLongerReadable() const { return m_NoLongerReadable; }
    void SetNoLongerReadable(bool value) { m_NoLongerReadable = value; }
    bool IsUploaded() const { return m_Uploaded; }
    bool HasUnscaledCopy() const { return m_HasUnscaledCopy; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }
    TextureID GetUnscaledTextureID() const { return m_UnscaledTextureID; }
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    StreamingInfo& GetStreamData() { return m_StreamData; }

    // The CPU record (null without one); the mutable form makes it exclusive first.
    const SharedTextureData* GetSharedTextureData() const { return m_TexData; }
    SharedTextureData* GetWritableTextureData();
    // A view of the image's level; false without a record, without pixels or for a compressed
    // format.
    bool GetImageReference(ImageReference& image, int32_t imageIndex, int32_t mip);
    // Replaces a shared record with a private copy.
    void UnshareTextureData();
    // Drops the CPU copy.
    void ReleaseTextureData();

protected:
    // Stores new storage: the record replaced (device textures unloaded unless kept), the sizes,
    // the mip count and the texel size.
    void SetStorage(int32_t width, int32_t height, TextureFormat format, uint32_t options, int32_t imageSize,
                    int32_t imageCount, int32_t mipCount, bool makeRecord);
    // Clamps the wrap mode where a non-power-of-two size without mips needs it.
    void UpdatePowerOfTwoState();
    // Decides the device images: the record itself, or a converted main copy and an unscaled
    // padded copy. Both out-pointers hold a reference each.
    void PrepareUploadImages(SharedTextureData*& mainImage, SharedTextureData*& unscaledImage);
    // The record needs a converted copy for the device.
    bool NeedsUploadConversion() const;
    void SetRecord(SharedTextureData* record);

    int32_t m_TextureDimension = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureFormat = -1;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    uint32_t m_TextureOptions = 0;
    bool m_IsPowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_HasUnscaledCopy = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_NoLongerReadable = false;
    TextureID m_UnscaledTextureID;
    StreamingInfo m_StreamData;
    AsyncUploadHandle m_AsyncUploadHandle;
    SharedTextureData* m_TexData = nullptr;

private:
    // Reads the image bytes of a file into a fresh record (refused when the stored length exceeds
    // it).
    template<class TransferFunction>
    void TransferImageData(TransferFunction& transfer, int32_t width, int32_t height, TextureFormat format,
                           int32_t imageSize, int32_t imageCount, int32_t mipCount);
};

// The device size of one side: rounded up to the format's block, then to a power of two where the
// device cannot keep the size (compressed formats on restricted devices that need it, and any
// format whose mip chain or lack of one the device's support level excludes).
int32_t GetGLSize(int32_t size, bool hasMipMap, TextureFormat format);

// Uploads the levels of a 2D image, leaving out the master limit's largest levels (never below
// 8 x 8) and any level above the device's maximum size; when even the smallest is too large a 1 x 1
// placeholder is uploaded instead.
void UploadTexture2DLevels(TextureID texture, const uint8_t* pixels, uint64_t byteCount, int32_t width, int32_t height,
                           int32_t mipCount, TextureFormat format, uint32_t uploadFlags, int32_t usageMode,
                           int32_t colorSpace, int32_t masterLimit, GfxDevice& device);

// Uploads a streamed 2D texture whose bytes need converting: the main copy and the unscaled copy
// are made in the ring space the record reserved. False for what it cannot convert.
bool UploadConvertedStreamedTexture(GfxDevice& device, AsyncUploadRecord& record);

// The memory label of a texture's record: "TextureCache" for textures made under that label.
MemoryLabel GetTextureDataLabel(MemoryLabel ownerLabel);
