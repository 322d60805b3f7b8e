// Textures from any serialized file, read as the player reads them. Whatever the bytes, a texture
// that was read holds a record whose pixel array covers every level it names, and uploading it
// or reading its pixels back stays inside that array.
//
// Input: a serialized file.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <string>
#include <vector>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::OpenedFile;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;
using kestrum::fuzz::SetMemoryFile;

namespace
{
// Holds a record to two bounds: the array must cover all images, and one image must cover its
// whole mip chain. A record without pixels has nothing to bound and passes.
void CheckRecord(const SharedTextureData& record)
{
    if (!record.HasPixels())
        return;
    // Widened before the multiply: an image size of 0x40000000 times four images would wrap to 0
    // in 32 bits, and any array would pass.
    const uint64_t images = static_cast<uint64_t>(record.GetImageSize()) * record.GetImageCount();
    Require(record.GetPixelBytes() >= images);
    // Summed in 64 bits: a chain past 32 bits must not pass as an empty one.
    uint64_t levels = 0;
    // The mip count comes from the file, so the loop is capped. Halving takes a side of 2^30 down
    // to 1 by level 30, so 32 levels are enough for 32-bit sides.
    for (int32_t mip = 0; mip < record.GetMipCount() && mip < 32; ++mip)
        levels += CalculateImageSize64(record.GetMipWidth(mip), record.GetMipHeight(mip), record.GetFormat());
    // For 8x8 RGBA32 the chain is 256 + 64 + 16 + 4 = 340 bytes, which one image must hold. A
    // record with a zero side is exempt.
    Require(record.GetWidth() == 0 || record.GetHeight() == 0 ||
            levels <= static_cast<uint64_t>(record.GetImageSize()));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMemoryFile("fuzz:/texture.assets", Bytes(data, data + size));
    OpenedFile file("fuzz:/texture.assets", 0);
    if (!file.Accepted())
        return 0;
    for (const ObjectInfo& info : file.Get().GetObjects())
    {
        if (info.classID != Texture2D::kClassID)
            continue;
        ScopedObject object(Texture2D::kClassID);
        file.Get().ReadObject(info.pathID, 0, true, nullptr, nullptr, *object.Get());
        Texture2D& texture = static_cast<Texture2D&>(*object.Get());
        if (texture.GetSharedTextureData() == nullptr)
            continue;
        // Checked before the pixels are touched, so a record that breaks the bounds stops here and
        // not inside the readback or the upload.
        CheckRecord(*texture.GetSharedTextureData());
        const SharedTextureData& record = *texture.GetSharedTextureData();
        const int64_t pixels = static_cast<int64_t>(record.GetWidth()) * record.GetHeight();
        // Limits the buffer: 1024x1024 is still read back, while a larger or empty texture goes
        // straight to the upload.
        if (pixels > 0 && pixels <= 1 << 20)
        {
            std::vector<ColorRGBA32> buffer(static_cast<size_t>(pixels) + 4096);
            texture.GetPixels32(0, buffer.data(), static_cast<int32_t>(buffer.size()));
        }
        texture.UploadTexture(true);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    using namespace kestrum::test;
    // The block formats get sides that are no multiple of 4: 10 pixels need three blocks a side,
    // 30 need eight. The 4x2 chain runs through 2x1 to 1x1, so one side reaches 1 before the
    // other.
    const struct
    {
        const char* name;
        int32_t width, height;
        TextureFormat format;
        uint32_t options;
    } textures[] = {
        {"rgba-mips", 8, 8, kTexFormatRGBA32, kTextureOptionMipChain},
        {"etc-10", 10, 10, kTexFormatETC_RGB4, 0},
        {"dxt1-30", 30, 30, kTexFormatDXT1, 0},
        {"rgb565-mips", 4, 2, kTexFormatRGB565, kTextureOptionMipChain},
    };
    for (const auto& entry : textures)
    {
        for (const bool bigEndian : {false, true})
        {
            for (const bool typeTrees : {true, false})
            {
                ScopedObject object(Texture2D::kClassID);
                Texture2D& texture = static_cast<Texture2D&>(*object.Get());
                texture.InitTextureStorage(entry.width, entry.height, entry.format, entry.options, 1, -1, nullptr);
                SerializedFileWriter writer(17);
                writer.SetBigEndian(bigEndian).SetTypeTreesEnabled(typeTrees);
                const int32_t type = writer.AddType(SerializedFileType::Of(texture));
                writer.AddObject(SerializedFileObject::Of(texture, 1, type));
                seeds.Add(std::string("texture-") + entry.name + (bigEndian ? "-big" : "-little") +
                              (typeTrees ? "-layouts" : ""),
                          writer.Write());
            }
        }
    }
}
