#pragma once

#include <cstddef>
#include <cstdint>

// The back end's record of each texture by texture id. Ids -1 and -2 are the map's reserved keys
// (empty and deleted) and are never stored. The map belongs to the thread that created it (the
// main thread) and, behind a device client, to the thread holding the real device; debug builds
// check every use against them.
class TextureIdMap
{
public:
    TextureIdMap();
    ~TextureIdMap();
    TextureIdMap(const TextureIdMap&) = delete;
    TextureIdMap& operator=(const TextureIdMap&) = delete;

    // Inserts or replaces the record of the id.
    void Set(uint32_t textureId, void* record);
    void Erase(uint32_t textureId);
    // The record of the id, null when there is none.
    void* Find(uint32_t textureId) const;
    size_t GetCount() const;
    // Calls the visitor with every id and its record, in no particular order; the visitor must not
    // add or erase records.
    void ForEach(void (*visit)(uint32_t textureId, void* record, void* user), void* user) const;

    static constexpr uint32_t kEmptyKey = 0xFFFFFFFFu;
    static constexpr uint32_t kDeletedKey = 0xFFFFFFFEu;

private:
    void AssertOwningThread() const;
    struct Impl;
    Impl* m_Impl;
};

// Creates the process-wide map (replacing one that exists) and keeps it.
void CreateTextureIDMap();
void DestroyTextureIDMap();
// The process-wide map, null before CreateTextureIDMap.
TextureIdMap* GetTextureIdMap();
