/*
 * Keeps one set of shared output textures per atlas hash and hands out addresses inside them for
 * systems to write to. AcquireOutput checks the placement, finds or makes the record, counts a
 * user, and lets WriteOutput make the textures and work out the address. The users counted there
 * must be given back through userCount by whoever holds the output, because Release refuses a
 * record whose count is above 0. The destructor destroys the textures whatever the count, so
 * writers must be gone by then.
 */
#include "Runtime/GI/Enlighten/AtlasTextures.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GI/Enlighten/GITextures.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kDirectionalityTexture = 2;
constexpr int32_t kTexelBytes = 4;

// The sum is taken in 64 bits, so a large 32-bit offset and size cannot wrap and seem to fit. An
// output of 128 texels at 896 just fits an atlas of 1024; at 897 it does not.
bool FitsAtlas(int64_t offset, int64_t size, int64_t atlasSize)
{
    return offset >= 0 && size >= 0 && offset + size <= atlasSize;
}

uint8_t* WritablePixels(Texture2D& texture)
{
    texture.UnshareTextureData();
    SharedTextureData* data = texture.GetWritableTextureData();
    return data != nullptr && data->HasPixels() ? data->GetPixels() : nullptr;
}

// Makes the record's texture on first use; false when it cannot be made.
bool EnsureTexture(AtlasTextureRecord& record, int index, int32_t atlasSize, GITextureType type, const char* name)
{
    if (record.textures[index] != 0)
        return true;
    Texture2D* texture = CreateGITexture(atlasSize, atlasSize, type, name);
    if (texture == nullptr)
        return false;
    record.textures[index] = texture->GetInstanceID();
    // A new texture counts as changed, so it is due for upload even before a system has written to
    // it.
    record.dirty[index] = true;
    return true;
}

// Copies the image's rows in at the offset as far as the atlas reaches; false when it was clipped.
bool CopyAtOffset(uint8_t* atlas, int32_t atlasSize, int32_t offsetX, int32_t offsetY, const gikit::RGBXTexture& image)
{
    // The result also demands texels for the full image, not just for the part that is copied.
    bool fits = FitsAtlas(offsetX, image.width, atlasSize) && FitsAtlas(offsetY, image.height, atlasSize) &&
                image.texels.size() >= size_t(image.width) * size_t(image.height) * kTexelBytes;
    // An image 32 wide at offset 1000 in an atlas of 1024 copies 24 columns and reports false. An
    // offset past the edge gives 0 columns.
    int32_t columns = std::max(0, std::min(image.width, atlasSize - offsetX));
    int32_t rows = std::max(0, std::min(image.height, atlasSize - offsetY));
    // Negative offsets would address memory before the atlas. The source only needs texels for the
    // rows that are copied, so an image cut off at the bottom can still be copied in part.
    if (offsetX < 0 || offsetY < 0 || image.texels.size() < size_t(image.width) * size_t(rows) * kTexelBytes)
        return false;
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(atlas + (size_t(offsetY + y) * atlasSize + offsetX) * kTexelBytes,
                    image.texels.data() + size_t(y) * image.width * kTexelBytes, size_t(columns) * kTexelBytes);
    return fits;
}
}

AtlasTextures::~AtlasTextures()
{
    for (auto& entry : m_Records)
        DestroyTextures(*entry.second);
}

uint8_t* AtlasTextures::AcquireOutput(const AtlasPlacement& placement, int outputIndex,
                                      const gikit::RGBXTexture* directionality, AtlasTextureRecord*& record)
{
    record = nullptr;
    if (placement.atlasSize <= 0 || !FitsAtlas(placement.offsetX, placement.outputWidth, placement.atlasSize) ||
        !FitsAtlas(placement.offsetY, placement.outputHeight, placement.atlasSize))
    {
        ErrorStringF("GI system output of %dx%d at (%d, %d) does not fit its atlas of size %d.\n",
                     placement.outputWidth, placement.outputHeight, placement.offsetX, placement.offsetY,
                     placement.atlasSize);
        return nullptr;
    }
    // A new record starts with a user count of 1, which already stands for this caller; only an
    // existing record is counted up. The failure path below takes back one user in both cases, and
    // a record left at 0 stays in the map for a later call or Release.
    std::unique_ptr<AtlasTextureRecord>& slot = m_Records[placement.atlasHash];
    if (slot == nullptr)
        slot = std::make_unique<AtlasTextureRecord>();
    else
        slot->userCount.fetch_add(1);
    record = slot.get();
    uint8_t* pixels = WriteOutput(*record, placement, outputIndex, directionality);
    if (pixels == nullptr)
    {
        // The system holds no output of the record, so it must not keep the record in use.
        record->userCount.fetch_sub(1);
        record = nullptr;
    }
    return pixels;
}

uint8_t* AtlasTextures::WriteOutput(AtlasTextureRecord& record, const AtlasPlacement& placement, int outputIndex,
                                    const gikit::RGBXTexture* directionality)
{
    // Output 1 writes texture 1 and also needs texture 2; every other output writes texture 0.
    int textureIndex = outputIndex == 1 ? 1 : 0;
    if (!EnsureTexture(record, textureIndex, placement.atlasSize, kGITextureIrradiance, "Kestrum GI SystemTex RGBM"))
        return nullptr;
    if (outputIndex == 1)
    {
        if (!EnsureTexture(record, kDirectionalityTexture, placement.atlasSize, kGITextureDirectionality,
                           "Kestrum GI SystemTex Directionality"))
            return nullptr;
        Texture2D* texture = GetTexture(record, kDirectionalityTexture);
        uint8_t* pixels = texture != nullptr ? WritablePixels(*texture) : nullptr;
        if (pixels == nullptr || directionality == nullptr)
            return nullptr;
        // Marked before the copy, so even an image that was clipped is due for upload with the
        // part that got in.
        record.dirty[kDirectionalityTexture] = true;
        if (!CopyAtOffset(pixels, placement.atlasSize, placement.offsetX, placement.offsetY, *directionality))
        {
            ErrorStringF("GI directionality image of %dx%d at (%d, %d) does not fit its atlas of size %d.\n",
                         directionality->width, directionality->height, placement.offsetX, placement.offsetY,
                         placement.atlasSize);
            return nullptr;
        }
    }
    Texture2D* texture = GetTexture(record, textureIndex);
    uint8_t* pixels = texture != nullptr ? WritablePixels(*texture) : nullptr;
    if (pixels == nullptr)
        return nullptr;
    // Rows come first, then texels: at offset (16, 8) in an atlas of 1024 the address is 8 * 4096
    // + 16 * 4 = 32832 bytes in. The caller has to step by the atlas row size, not by its own
    // output width.
    return pixels + size_t(placement.offsetY) * RowBytes(placement.atlasSize) + size_t(placement.offsetX) * kTexelBytes;
}

bool AtlasTextures::Release(const Hash128& atlasHash)
{
    auto found = m_Records.find(atlasHash);
    if (found == m_Records.end())
        return false;
    if (found->second->userCount.load() > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return false;
    }
    DestroyTextures(*found->second);
    m_Records.erase(found);
    return true;
}

void AtlasTextures::ReleaseAll()
{
    // The loop walks a copy of the hashes, because Release erases from the map. Records still in
    // use are logged and stay.
    for (const Hash128& hash : GetAtlasHashes())
        Release(hash);
}

std::vector<Hash128> AtlasTextures::GetAtlasHashes() const
{
    std::vector<Hash128> hashes;
    for (const auto& entry : m_Records)
        hashes.push_back(entry.first);
    return hashes;
}

AtlasTextureRecord* AtlasTextures::Find(const Hash128& atlasHash)
{
    auto found = m_Records.find(atlasHash);
    return found != m_Records.end() ? found->second.get() : nullptr;
}

Texture2D* AtlasTextures::GetTexture(const AtlasTextureRecord& record, int textureIndex) const
{
    if (textureIndex < 0 || textureIndex >= AtlasTextureRecord::kTextureCount || record.textures[textureIndex] == 0)
        return nullptr;
    // The cast turns a missing object or one of another type into null, so callers must test the
    // result even when the ID is set.
    return dynamic_cast<Texture2D*>(InstanceIDToObject(record.textures[textureIndex]));
}

void AtlasTextures::DestroyTextures(AtlasTextureRecord& record)
{
    for (int32_t& instanceID : record.textures)
    {
        if (Object* texture = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr)
            DestroyObjectHighLevel(texture);
        // A cleared ID makes EnsureTexture create the texture again if the record is used once
        // more.
        instanceID = 0;
    }
}
