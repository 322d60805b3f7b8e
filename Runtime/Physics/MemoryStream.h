#pragma once

#include "Platform/PhysX/KitMeshes.h"

#include <cstdint>

// A growing byte buffer that cooking writes into and the kit then reads back from, in one object.
// Reading stops at the bytes written: nothing past them is ever handed out.
class MemoryStream : public kit3d::OutputStream, public kit3d::InputStream
{
public:
    explicit MemoryStream(uint32_t capacity);
    // Reads the bytes in place (not copied, not owned, not writable).
    MemoryStream(const void* data, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint32_t write(const void* source, uint32_t count) override;
    uint32_t read(void* destination, uint32_t count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetWrittenLength() const { return m_WrittenLength; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    uint8_t* m_Buffer = nullptr;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WrittenLength = 0;
    uint32_t m_Capacity = 0;
    bool m_OwnsBuffer = true;
};
