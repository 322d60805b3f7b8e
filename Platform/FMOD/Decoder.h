#pragma once

#include "Platform/FMOD/KitMemory.h"

#include <memory>

namespace akit::detail
{
// Limits every decoder holds data from outside to: more would be a damaged or hostile file.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// About three hours at the highest rate: the most frames a sound may announce.
constexpr uint64_t kMaxFrames = uint64_t(1) << 31;

inline bool IsPlausibleFormat(int channels, int rate)
{
    return channels >= 1 && channels <= kMaxChannels && rate >= kMinRate && rate <= kMaxRate;
}

template<class T>
struct KitDeleter
{
    KitDeleter() = default;
    template<class U>
    KitDeleter(const KitDeleter<U>&)
    {
    }
    void operator()(T* object) const { Delete(object, kMemoryNormal); }
};
template<class T>
using KitPtr = std::unique_ptr<T, KitDeleter<T>>;

template<class T, class... Args>
KitPtr<T> MakeKit(Args&&... args)
{
    return KitPtr<T>(New<T>(kMemoryNormal, std::forward<Args>(args)...));
}

// Bytes a decoder reads: a host file, a window of one, or memory.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes; fewer only at the end.
    virtual Result Read(void* buffer, size_t size, size_t* bytesRead) = 0;
    virtual Result Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    virtual uint64_t Size() const = 0;
};

// Memory the source does not own.
class MemoryBytes : public ByteSource
{
public:
    MemoryBytes(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}
    Result Read(void* buffer, size_t size, size_t* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    const uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

// A window [offset, offset + size) of another source, seen as a whole source of its own.
class WindowBytes : public ByteSource
{
public:
    WindowBytes(ByteSource& inner, uint64_t offset, uint64_t size) : m_Inner(inner), m_Offset(offset), m_Size(size) {}
    // A window that owns the source it reads.
    WindowBytes(KitPtr<ByteSource> inner, uint64_t offset, uint64_t size)
        : m_Owned(std::move(inner)),
          m_Inner(*m_Owned),
          m_Offset(offset),
          m_Size(size)
    {
    }
    Result Read(void* buffer, size_t size, size_t* bytesRead) override;
    Result Seek(uint64_t position) override;
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    KitPtr<ByteSource> m_Owned;
    ByteSource& m_Inner;
    uint64_t m_Offset;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

struct StreamFormat
{
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
    int type = kSoundTypeUnknown;
    int bits = 32;
};

// Decoded audio as interleaved floats.
class Decoder
{
public:
    virtual ~Decoder() = default;
    const StreamFormat& Format() const { return m_Format; }
    // Reads up to frames frames; fewer only at the end of the data (0 there).
    virtual size_t Read(float* out, size_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;

protected:
    StreamFormat m_Format;
};

// Interleaved floats held elsewhere (a decoded sample).
class SampleDecoder : public Decoder
{
public:
    SampleDecoder(const float* data, const StreamFormat& format) : m_Data(data) { m_Format = format; }
    size_t Read(float* out, size_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    const float* m_Data;
    uint64_t m_Position = 0;
};

// Raw PCM of a known layout (16-bit or float), as a bank stores it.
class PcmDecoder : public Decoder
{
public:
    // Takes ownership of the source.
    PcmDecoder(KitPtr<ByteSource> source, int sampleFormat, const StreamFormat& format);
    size_t Read(float* out, size_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    size_t BytesPerFrame() const;
    KitPtr<ByteSource> m_Source;
    int m_SampleFormat;
};

// Opens the data of a source as a decoder. The suggested type is a hint: data of another kind answer
// kErrFormat, so that the caller may try again without it. A bank answers kErrFormat here too: banks
// are opened by SoundBank. Takes ownership of the source in every case.
Result OpenFileDecoder(KitPtr<ByteSource> source, int suggestedType, KitPtr<Decoder>* decoder);

// Reads a decoder over loop points: plays from the current position to the loop end, then jumps
// back to the loop start while loops remain (-1: forever).
class LoopingReader
{
public:
    explicit LoopingReader(Decoder& decoder) : m_Decoder(decoder) {}
    void SetLoop(bool looping, int loopCount, uint64_t loopStart, uint64_t loopEnd);
    // Reads up to frames frames; ended is set when the data are over for good.
    size_t Read(float* out, size_t frames, bool* ended);
    bool Seek(uint64_t frame);
    uint64_t Position() const { return m_Position; }

private:
    Decoder& m_Decoder;
    bool m_Looping = false;
    int m_LoopCount = 0;
    uint64_t m_LoopStart = 0;
    uint64_t m_LoopEnd = 0; // inclusive
    uint64_t m_Position = 0;
};
}
