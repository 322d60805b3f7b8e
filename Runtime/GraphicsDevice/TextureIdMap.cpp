/*
 * Maps texture ids to opaque record pointers in a dense hash table and holds the one process-wide
 * map. The table never frees a record: erasing an id or destroying the map drops only the pointer.
 * CreateTextureIDMap deletes the current map, so a pointer from GetTextureIdMap must not be kept
 * across it.
 */
#include "Runtime/GraphicsDevice/TextureIdMap.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <sparsehash/dense_hash_map>

struct TextureIdMap::Impl
{
    google::dense_hash_map<uint32_t, void*> records;
    // Taken at construction, so the thread that builds the map becomes its owner.
    pthread_t owner = Thread::GetCurrentThreadID();
};

namespace
{
TextureIdMap* s_TextureIdMap = nullptr;
}

TextureIdMap::TextureIdMap() : m_Impl(KS_NEW(Impl, MemoryLabel::GfxDevice)())
{
    // The hash table requires its empty key before any insertion and its deleted key before any
    // erase.
    m_Impl->records.set_empty_key(kEmptyKey);
    m_Impl->records.set_deleted_key(kDeletedKey);
}

TextureIdMap::~TextureIdMap()
{
    KS_DELETE(m_Impl, MemoryLabel::GfxDevice);
}

// Passes for the owner, or for the real device's thread when the current device is not the real
// one. Without a client in front both getters return the same device, so only the owner passes.
void TextureIdMap::AssertOwningThread() const
{
    // Behind a device client the back end runs on the thread that holds the real device.
    const bool realDeviceThread = GetRealGfxDevice() != GetGfxDevice() && IsRealGfxDeviceThread();
    KS_ASSERT((pthread_equal(m_Impl->owner, Thread::GetCurrentThreadID()) != 0 || realDeviceThread) &&
              "the texture-id map is used only by the thread that created it or the one holding the device");
}

void TextureIdMap::Set(uint32_t textureId, void* record)
{
    AssertOwningThread();
    // The reserved keys would corrupt the table; no texture takes them.
    if (textureId == kEmptyKey || textureId == kDeletedKey)
        return;
    m_Impl->records[textureId] = record;
}

void TextureIdMap::Erase(uint32_t textureId)
{
    AssertOwningThread();
    if (textureId == kEmptyKey || textureId == kDeletedKey)
        return;
    m_Impl->records.erase(textureId);
}

void* TextureIdMap::Find(uint32_t textureId) const
{
    AssertOwningThread();
    if (textureId == kEmptyKey || textureId == kDeletedKey)
        return nullptr;
    const auto found = m_Impl->records.find(textureId);
    // A record stored as null reads the same as a missing id.
    return found != m_Impl->records.end() ? found->second : nullptr;
}

size_t TextureIdMap::GetCount() const
{
    return m_Impl->records.size();
}

void TextureIdMap::ForEach(void (*visit)(uint32_t textureId, void* record, void* user), void* user) const
{
    AssertOwningThread();
    for (const auto& [id, record] : m_Impl->records)
        visit(id, record, user);
}

void CreateTextureIDMap()
{
    DestroyTextureIDMap();
    s_TextureIdMap = KS_NEW(TextureIdMap, MemoryLabel::GfxDevice)();
}

void DestroyTextureIDMap()
{
    KS_DELETE(s_TextureIdMap, MemoryLabel::GfxDevice);
    // Cleared so that GetTextureIdMap returns null instead of a deleted map.
    s_TextureIdMap = nullptr;
}

TextureIdMap* GetTextureIdMap()
{
    return s_TextureIdMap;
}
