/*
 * Keeps uniform block values on the CPU and sends them to GL in one go. Add makes a block, Find
 * gives its entry and stores where it is bound, SetValue changes the CPU copy, and Commit uploads
 * and binds. MarkUsed then stamps the bound buffers, which is how a later Commit knows that the
 * GPU may still read them. m_Keys and m_Entries run in parallel, so an entry number stays valid
 * until Clear.
 */
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"

#include <algorithm>
#include <cstring>

namespace
{
// Uniform blocks are dynamic copy-target buffers.
constexpr int32_t kConstantBufferUsage = 8;
}

// Clear returns the buffers to their manager, which therefore has to outlive any blocks still
// held.
ConstantBuffersGLES::~ConstantBuffersGLES()
{
    Clear();
}

// Name index 5 with size 256 gives 0x01000005. Both parts keep 16 bits, so blocks stay distinct
// only while index and size fit in them.
uint32_t ConstantBuffersGLES::Key(FastPropertyName name, int32_t size)
{
    return (static_cast<uint32_t>(name.index) & 0xFFFFu) | (static_cast<uint32_t>(size) << 16);
}

void ConstantBuffersGLES::Add(FastPropertyName name, int32_t size)
{
    const uint32_t key = Key(name, size);
    if (std::find(m_Keys.begin(), m_Keys.end(), key) != m_Keys.end())
        return;
    DataBufferGLES* buffer = GetBufferManagerGLES().AcquireBuffer(size, kConstantBufferUsage, false);
    m_Keys.push_back(key);
    // Starts zeroed, unbound and dirty, so the first Commit uploads the zeros even if no value is
    // ever set.
    m_Entries.push_back(Entry{std::vector<uint8_t>(static_cast<size_t>(size), 0), buffer, -1, true});
}

// A negative bind index is a pure lookup and leaves the stored binding alone.
int32_t ConstantBuffersGLES::Find(FastPropertyName name, int32_t bindIndex, int32_t size)
{
    const int32_t found = FindKey(Key(name, size));
    if (found < 0)
        return -1;
    const auto entry = static_cast<size_t>(found);
    if (bindIndex >= 0)
        m_Entries[entry].bindIndex = static_cast<int16_t>(bindIndex);
    return static_cast<int32_t>(entry);
}

int32_t ConstantBuffersGLES::FindKey(uint32_t key) const
{
    const auto found = std::find(m_Keys.begin(), m_Keys.end(), key);
    return found == m_Keys.end() ? -1 : static_cast<int32_t>(found - m_Keys.begin());
}

void ConstantBuffersGLES::UnbindAll()
{
    for (Entry& entry : m_Entries)
        entry.bindIndex = -1;
}

// The entry must come from Find or FindKey and not be -1, as it is not checked here. Equal values
// leave the block unmarked, which spares the upload at the next Commit.
void ConstantBuffersGLES::SetValue(int32_t entry, int32_t offset, const void* data, int32_t length)
{
    Entry& target = m_Entries[static_cast<size_t>(entry)];
    // An offset from the driver or a caller that does not fit the block writes nothing.
    if (offset < 0 || length < 0 ||
        static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > target.contents.size())
        return;
    uint8_t* destination = target.contents.data() + offset;
    // memcmp compares a 4-byte value as one word just as well as byte by byte.
    if (memcmp(destination, data, static_cast<size_t>(length)) == 0)
        return;
    memcpy(destination, data, static_cast<size_t>(length));
    target.dirty = true;
}

void ConstantBuffersGLES::Commit()
{
    BufferManagerGLES& manager = GetBufferManagerGLES();
    GLCallLayer& layer = *GetCurrentGLCallLayer();
    for (Entry& entry : m_Entries)
    {
        if (entry.dirty)
        {
            const int32_t size = static_cast<int32_t>(entry.contents.size());
            // Overwriting a buffer the GPU may still read could stall or disturb earlier draws.
            // The old one goes back to the manager to wait, and since the whole block is uploaded,
            // the replacement needs no contents of its own.
            if (manager.IsInFlight(*entry.buffer))
            {
                entry.buffer->Release();
                entry.buffer = manager.AcquireBuffer(size, kConstantBufferUsage, false);
            }
            entry.buffer->Upload(0, size, entry.contents.data());
        }
        // Comes after the possible swap so that the new buffer's name is bound. Unchanged blocks
        // are bound again too, as other code may have used the binding point.
        if (entry.bindIndex >= 0)
            layer.BindUniformBuffer(entry.bindIndex, entry.buffer->GetGLBuffer());
        entry.dirty = false;
    }
}

// Unbound blocks are skipped, so their buffers stay free to be overwritten in place.
void ConstantBuffersGLES::MarkUsed()
{
    for (Entry& entry : m_Entries)
    {
        if (entry.bindIndex >= 0)
            entry.buffer->MarkUsedByGPU();
    }
}

void ConstantBuffersGLES::Clear()
{
    for (Entry& entry : m_Entries)
        entry.buffer->Release();
    m_Entries.clear();
    m_Keys.clear();
}
