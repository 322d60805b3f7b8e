#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DataBufferGLES;
class FastPropertyName;

// The uniform blocks of the device state: one CPU copy and one GL buffer per block, uploaded only
// when a value changed and rebound at each commit.
class ConstantBuffersGLES
{
public:
    ConstantBuffersGLES() = default;
    ~ConstantBuffersGLES();
    ConstantBuffersGLES(const ConstantBuffersGLES&) = delete;
    ConstantBuffersGLES& operator=(const ConstantBuffersGLES&) = delete;

    // Nothing when a block of the name and size exists already.
    void Add(FastPropertyName name, int32_t size);
    // The entry of the block, -1 when there is none; a bind index of 0 or more is stored in it.
    int32_t Find(FastPropertyName name, int32_t bindIndex, int32_t size);
    // The entry under a key of the block's name index (low 16 bits) and size (high 16), -1 when none.
    int32_t FindKey(uint32_t key) const;
    // Every block unbound: a program binding its own blocks leaves no other program's bound.
    void UnbindAll();
    // Copies the value into the block when it differs from what the block holds.
    void SetValue(int32_t entry, int32_t offset, const void* data, int32_t length);
    // Uploads the changed blocks (into a fresh buffer when the GPU may still read the old one) and
    // binds every bound block.
    void Commit();
    void MarkUsed();
    void Clear();

    size_t GetCount() const { return m_Entries.size(); }
    const DataBufferGLES* GetBuffer(int32_t entry) const { return m_Entries[static_cast<size_t>(entry)].buffer; }

private:
    struct Entry
    {
        std::vector<uint8_t> contents;
        DataBufferGLES* buffer;
        int16_t bindIndex;
        bool dirty;
    };
    static uint32_t Key(FastPropertyName name, int32_t size);

    std::vector<uint32_t> m_Keys;
    std::vector<Entry> m_Entries;
};
