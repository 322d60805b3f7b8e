#pragma once

#include "Platform/Enlighten/KitData.h"
#include "Runtime/GI/Enlighten/KeyedList.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Texture2D;

// The output textures of one atlas, shared by every system placed in it: 0 irradiance of output
// 0, 1 irradiance of output 1, 2 directionality (instance IDs, 0 until made). A texture marked
// dirty has new CPU pixels to upload; the kit marks it from its update thread.
struct AtlasTextureRecord
{
    static constexpr int kTextureCount = 3;
    int32_t textures[kTextureCount] = {};
    std::atomic<bool> dirty[kTextureCount] = {};
    // System outputs writing into the record; it may be released only at 0.
    std::atomic<int32_t> userCount{1};
    std::atomic<int32_t> pendingCount{0};
};

// Where a system's output lies in its atlas, in texels.
struct AtlasPlacement
{
    Hash128 atlasHash;
    int32_t atlasSize = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
};

// The atlas texture records in use, one per atlas hash. Main thread.
class AtlasTextures
{
public:
    AtlasTextures() = default;
    ~AtlasTextures();
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // The address of the system's first output texel in the atlas texture of the output, the
    // record's textures made on first use and the record counting one more user. The
    // directionality output also gets the system's directionality image copied in at its offset.
    // Null, and no user counted, when the output does not fit the atlas at its offset, a texture
    // cannot be made, or the directionality image is missing or does not fit (it is then copied
    // only as far as the atlas reaches).
    uint8_t* AcquireOutput(const AtlasPlacement& placement, int outputIndex, const gikit::RGBXTexture* directionality,
                           AtlasTextureRecord*& record);
    // Destroys the record's textures and forgets it; a record still in use is kept and logged.
    bool Release(const Hash128& atlasHash);
    // Release for every record.
    void ReleaseAll();
    // The atlas hashes of the records, in order.
    std::vector<Hash128> GetAtlasHashes() const;
    AtlasTextureRecord* Find(const Hash128& atlasHash);
    Texture2D* GetTexture(const AtlasTextureRecord& record, int textureIndex) const;
    // Calls visit(atlas hash, record) for every record in atlas-hash order; visit must not add or
    // release records.
    template<class Visit>
    void ForEachRecord(Visit&& visit)
    {
        for (auto& entry : m_Records)
            visit(entry.first, *entry.second);
    }

    // Bytes of one row of an atlas texture.
    static int32_t RowBytes(int32_t atlasSize) { return atlasSize * 4; }

private:
    struct HashLess
    {
        bool operator()(const Hash128& a, const Hash128& b) const { return KeyLess(a, b); }
    };
    uint8_t* WriteOutput(AtlasTextureRecord& record, const AtlasPlacement& placement, int outputIndex,
                         const gikit::RGBXTexture* directionality);
    static void DestroyTextures(AtlasTextureRecord& record);

    std::map<Hash128, std::unique_ptr<AtlasTextureRecord>, HashLess> m_Records;
};
