#pragma once

#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ProceduralMaterial;
namespace substance
{
struct OutputTexture;
}
template<>
struct PPtrClassIDOf<ProceduralMaterial>
{
    static constexpr int32_t value = 185;
};

// What one output of a procedural material is and how far its texture has got; the material keeps
// a copy per output.
struct ProceduralOutputInfo
{
    enum TextureFlags : uint32_t
    {
        kOnDevice = 0x2,
        // The next upload replaces the previous texture in the material's properties.
        kBindAtUpload = 0x4,
    };
    enum UploadState : int32_t
    {
        kNothing = 0,
        kPlaceholder = 1,
        kBaked = 3,
        kGenerated = 4,
    };

    int32_t textureID = 0;
    int32_t type = 0;
    uint32_t textureFlags = 0;
    int32_t alphaSource = 0;
    uint32_t sourceUID = 0;
    int32_t engineFormat = 0;
    int32_t format = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int32_t mipmaps = 0;
    uint32_t linkedUID = 0;
    uint32_t packageUID = 0;
    uint32_t alphaLinkedUID = 0;
    uint32_t alphaPackageUID = 0;
    int32_t uploadState = kNothing;
    bool hasData = false;
    int32_t usageMode = 0;
};

// Width, height, mip count and format of a procedural texture's baked pixels.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 62;

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// A 2D texture showing one output of a procedural material: the pixels baked with it, or a 1x1
// opaque blue placeholder while it has none.
class ProceduralTexture : public Texture
{
public:
    typedef Texture Super;
    static constexpr int32_t kClassID = 186;
    static constexpr char kClassName[] = "ProceduralTexture";
    // The output formats as stored: 0 and 2 compressed, 1 ("RAW") and 3 8-bit RGBA.
    static constexpr int32_t kLastOutputFormat = 3;
    static constexpr int32_t kRawOutputFormat = 1;
    // The uploaded format of a texture with nothing on the device.
    static constexpr int32_t kNoFormat = 62;
    // Usage modes: a normal map kept in alpha and green, and a plain one.
    static constexpr int32_t kTwoChannelNormalMap = 3;
    static constexpr int32_t kPlainNormalMap = 4;

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    void AwakeFromLoadThreaded() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    int32_t GetDimension() const override { return 2; }
    int32_t GetDataWidth() const override { return m_UploadedWidth; }
    int32_t GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int32_t GetMipMapCount() const override { return m_UploadedMipCount; }
    void UnloadFromDevice(bool forceUnloadAll) override;
    // Uploads the baked pixels again, reading them back from the file once they were let go.
    void UploadToDevice() override;
    // The baked pixels converted into the image; false (logged) when they cannot be read.
    bool CopyToImage(ImageReference& image, int32_t blitMode, bool chooseMipBySize, int32_t imageIndex) const override;

    // The engine format the output is generated in, from the stored output format and usage mode.
    void UpdateFormat();
    void ResetUploadedSize();
    // The baked pixels as 8-bit RGBA into a buffer of width x height pixels; false (with a warning)
    // for outputs that are not RAW or whose material is not readable.
    bool GetPixels32Baked(uint8_t* destination) const;
    // Uploads the baked pixels, or the placeholder when there are none or they do not hold the
    // image their parameters describe.
    void UploadBaked();
    void UploadPlaceholder();

    // A texture of its own for a material, made from the one it shared; it replaces the source
    // in the material's properties at its first generated upload.
    static ProceduralTexture* CreateFromSource(const ProceduralTexture& source, ProceduralMaterial* material);
    // Uploads a generated output. The buffer must hold the bytes its size, format and mip count
    // need (bufferSize is what was allocated for it); a short one is refused with an error.
    void UploadSubstanceOutput(const substance::OutputTexture& output, size_t bufferSize);
    // Takes a snapshot's description of the output, keeping the device state.
    void ApplyOutputInfo(const ProceduralOutputInfo& info);

    const ProceduralOutputInfo& GetOutputInfo() const { return m_OutputInfo; }
    ProceduralOutputInfo& GetOutputInfo() { return m_OutputInfo; }
    // The material that set itself as owner, while it lives.
    ProceduralMaterial* GetOwnerMaterial() const;
    // Set by the owning material when the texture has none yet.
    void SetOwnerMaterial(const ProceduralMaterial* material);
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    int32_t GetUploadedFormat() const { return m_UploadedFormat; }

private:
    // Points the owner's texture properties that showed the replaced texture at this one.
    void BindToMaterial();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    // Held as an ID: the material may go first.
    int32_t m_OwnerMaterialID = 0;
    int32_t m_UploadedWidth = 0;
    int32_t m_UploadedHeight = 0;
    int32_t m_UploadedMipCount = 0;
    int32_t m_UploadedFormat = kNoFormat;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    ProceduralOutputInfo m_OutputInfo;
    // The device texture this one replaces in the material.
    TextureID m_PreviousTextureID;
};

// The texture format an output is generated in, from its stored output format: 0 -> PVRTC 4 bits
// with alpha, 1 and 3 -> 8-bit RGBA, 2 -> PVRTC 4 bits without alpha.
int32_t GetProceduralEngineFormat(int32_t outputFormat);
// The texture format a kit pixel format is uploaded as; an unknown one logs an error and gives
// 8-bit RGBA.
int32_t GetTextureFormatForKitFormat(int32_t kitFormat);
