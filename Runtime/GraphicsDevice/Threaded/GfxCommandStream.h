#pragma once

#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandIds.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Bulk data travels in pieces of this size when it does not fit in half the ring.
constexpr uint32_t kGfxStreamingChunkSize = 4096;
// The client's ring.
constexpr uint32_t kGfxClientRingSize = 8u * 1024 * 1024;

// Writes command records under the stream's placement rules: 4-byte values and in-place blocks at
// the position, 8-byte values and 8-aligned blocks at the next multiple of 8 (4 bytes of padding
// before them when needed), a byte as a whole 4-byte place. Every field is its own reservation, so
// a ring moves a field that does not fit before its end to offset 0, and the reader, making the
// same reservations, follows.
class GfxCommandWriter
{
public:
    explicit GfxCommandWriter(CommandStreamBuffer& stream) : m_Stream(stream) {}

    // Only ids the worker acts on can be written: a record it cannot size would derail the stream.
    template<GfxCommandId id>
    requires(IsGfxCommandWrittenByClient(id)) void WriteCommand() { m_Stream.WriteValue(static_cast<uint32_t>(id)); }

    void WriteU32(uint32_t value) { m_Stream.WriteValue(value); }
    void WriteI32(int32_t value) { m_Stream.WriteValue(value); }
    void WriteF32(float value) { m_Stream.WriteValue(value); }
    void WriteBool(bool value) { m_Stream.WriteValue(static_cast<uint32_t>(value ? 1 : 0)); }
    // The byte, then three bytes of padding.
    void WriteByte(uint8_t value) { m_Stream.WriteValue(static_cast<uint32_t>(value)); }
    void WriteAligned64(uint64_t value) { m_Stream.WriteValue(value); }
    void WritePointer(const void* pointer) { m_Stream.WriteValue(reinterpret_cast<uint64_t>(pointer)); }
    // An 8-byte value at the current position, without rounding it to a multiple of 8.
    void WriteUnaligned64(uint64_t value);
    // Size bytes reserved at the position, rounded up to a multiple of 4, for the caller to fill
    // at once; null when the stream refused them.
    void* ReserveInPlace(uint32_t size);
    // The same at the next multiple of 8.
    void* ReserveAligned(uint32_t size);
    bool WriteInPlace(const void* data, uint32_t size);
    bool WriteAligned(const void* data, uint32_t size);
    // A label: its length + 1 as u32 has already been written by the record; the text with its
    // terminating zero follows, rounded up to 4.
    bool WriteLabelText(const char* name, uint32_t lengthWithZero);

    // Bulk data after a record. By pointer: an 8-aligned pointer to the caller's bytes, which stay
    // valid until the worker has run the command. Larger than half the ring (and not recording):
    // streamed in chunks that the reader consumes while the writer waits for room. Otherwise the
    // stream is published and the bytes are copied in place. Always publishes at the end.
    bool WriteBulkData(const void* data, uint64_t size, bool byPointer, bool recording);
    // Streamed in chunks whatever the size (a size 0 is the size word alone).
    bool WriteStreamedData(const void* data, uint64_t size);

    void Submit() { m_Stream.SubmitWrites(); }
    CommandStreamBuffer& GetStream() const { return m_Stream; }

private:
    CommandStreamBuffer& m_Stream;
};

// Reads what GfxCommandWriter wrote, with the same reservations in the same order. A read the
// stream cannot serve (past the end of a recorded list) is logged by the stream, marks the reader
// failed and yields zeros or null.
class GfxCommandReader
{
public:
    explicit GfxCommandReader(CommandStreamBuffer& stream) : m_Stream(stream) {}

    uint32_t ReadU32() { return Read<uint32_t>(); }
    int32_t ReadI32() { return Read<int32_t>(); }
    float ReadF32() { return Read<float>(); }
    bool ReadBool() { return Read<uint32_t>() != 0; }
    uint8_t ReadByte() { return static_cast<uint8_t>(Read<uint32_t>()); }
    uint64_t ReadAligned64() { return Read<uint64_t>(); }
    template<class T>
    T* ReadPointer()
    {
        return reinterpret_cast<T*>(Read<uint64_t>());
    }
    uint64_t ReadUnaligned64();
    // A fixed block copied out of its place (the stream guarantees 4-byte alignment only), at the
    // position or at the next multiple of 8; zeros when it could not be read.
    template<class T>
    T ReadCopy()
    {
        return CopyOut<T>(ReadInPlace(sizeof(T)));
    }
    template<class T>
    T ReadAlignedCopy()
    {
        return CopyOut<T>(ReadAligned(sizeof(T)));
    }
    const void* ReadInPlace(uint32_t size);
    const void* ReadAligned(uint32_t size);
    // Copies size bytes of streamed chunks into the destination (which may be null to skip them).
    bool ReadStreamedData(void* destination, uint64_t size);

    void Release() { m_Stream.ReleaseReadData(); }
    bool Failed() const { return m_Failed; }
    // A record found unreadable by its reader's own checks.
    void MarkFailed() { m_Failed = true; }
    CommandStreamBuffer& GetStream() const { return m_Stream; }

private:
    template<class T>
    static T CopyOut(const void* place)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (place != nullptr)
            memcpy(static_cast<void*>(&value), place, sizeof(T));
        return value;
    }
    template<class T>
    T Read()
    {
        T value;
        if (!m_Stream.ReadValue(value))
            m_Failed = true;
        return value;
    }

    CommandStreamBuffer& m_Stream;
    bool m_Failed = false;
};

// Bytes a label of the length occupies after its length word: the text and its zero, rounded up to 4.
constexpr uint32_t GfxLabelSpan(uint32_t length)
{
    return (length + 1 + 3) & ~3u;
}
