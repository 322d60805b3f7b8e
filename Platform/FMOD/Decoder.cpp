/*
 * Moves audio from raw bytes to interleaved floats in three layers. Byte sources hand out bounded
 * reads of memory or of a window of another source, decoders turn them into whole frames, and
 * LoopingReader drives a decoder across its loop points. Each object keeps its own position and
 * nothing here locks, so calls on one object must be serialised by the caller.
 */
#include "Platform/FMOD/Decoder.h"

#include <algorithm>
#include <cstring>

namespace akit::detail
{
Result MemoryBytes::Read(void* buffer, size_t size, size_t* bytesRead)
{
    // The position never passes the size, so the subtraction cannot wrap. With 100 bytes, position
    // 90 and 16 asked for, 10 are copied and the answer is kErrFileEof.
    size_t count = static_cast<size_t>(std::min<uint64_t>(size, m_Size - m_Position));
    if (count)
        std::memcpy(buffer, m_Data + m_Position, count);
    m_Position += count;
    *bytesRead = count;
    return count < size ? kErrFileEof : kOk;
}

Result MemoryBytes::Seek(uint64_t position)
{
    if (position > m_Size)
        return kErrFileCouldNotSeek;
    m_Position = position;
    return kOk;
}

Result WindowBytes::Read(void* buffer, size_t size, size_t* bytesRead)
{
    *bytesRead = 0;
    size_t count = static_cast<size_t>(std::min<uint64_t>(size, m_Size - m_Position));
    // The inner source is placed anew on each read, since another reader may have moved it. Offset
    // 1000 and position 24 read from byte 1024.
    Result result = m_Inner.Seek(m_Offset + m_Position);
    if (result != kOk)
        return result;
    size_t got = 0;
    result = m_Inner.Read(buffer, count, &got);
    if (result != kOk && result != kErrFileEof)
        return result;
    m_Position += got;
    *bytesRead = got;
    return got < size ? kErrFileEof : kOk;
}

Result WindowBytes::Seek(uint64_t position)
{
    if (position > m_Size)
        return kErrFileCouldNotSeek;
    m_Position = position;
    return kOk;
}

size_t SampleDecoder::Read(float* out, size_t frames)
{
    size_t count = static_cast<size_t>(std::min<uint64_t>(frames, m_Format.frames - m_Position));
    // Positions count frames, not floats: frame 10 of a stereo sample starts at float 20.
    std::memcpy(out, m_Data + m_Position * m_Format.channels, count * m_Format.channels * sizeof(float));
    m_Position += count;
    return count;
}

bool SampleDecoder::Seek(uint64_t frame)
{
    if (frame > m_Format.frames)
        return false;
    m_Position = frame;
    return true;
}

PcmDecoder::PcmDecoder(KitPtr<ByteSource> source, int sampleFormat, const StreamFormat& format)
    : m_Source(std::move(source)),
      m_SampleFormat(sampleFormat)
{
    m_Format = format;
    m_Format.bits = sampleFormat == kFormatPcm16 ? 16 : 32;
}

size_t PcmDecoder::BytesPerFrame() const
{
    return size_t(m_Format.channels) * (m_SampleFormat == kFormatPcm16 ? 2 : 4);
}

size_t PcmDecoder::Read(float* out, size_t frames)
{
    const size_t samples = frames * m_Format.channels;
    size_t bytesRead = 0;
    if (m_SampleFormat == kFormatPcmFloat)
    {
        Result result = m_Source->Read(out, frames * BytesPerFrame(), &bytesRead);
        if (result != kOk && result != kErrFileEof)
            return 0;
        // The division drops a trailing partial frame.
        return bytesRead / BytesPerFrame();
    }
    // 16-bit samples are read into the back half of the output and widened front to back.
    int16_t* raw = reinterpret_cast<int16_t*>(out + samples) - samples;
    Result result = m_Source->Read(raw, samples * sizeof(int16_t), &bytesRead);
    if (result != kOk && result != kErrFileEof)
        return 0;
    const size_t got = bytesRead / BytesPerFrame();
    // out[i] ends at byte 4i + 4, never past the start of raw[i + 1], so no sample is overwritten
    // before it is read. -16384 becomes -0.5.
    for (size_t i = 0; i < got * m_Format.channels; ++i)
        out[i] = raw[i] * (1.0f / 32768.0f);
    return got;
}

bool PcmDecoder::Seek(uint64_t frame)
{
    return frame <= m_Format.frames && m_Source->Seek(frame * BytesPerFrame()) == kOk;
}

void LoopingReader::SetLoop(bool looping, int loopCount, uint64_t loopStart, uint64_t loopEnd)
{
    m_Looping = looping && loopCount != 0;
    m_LoopCount = loopCount;
    m_LoopStart = loopStart;
    m_LoopEnd = loopEnd;
}

size_t LoopingReader::Read(float* out, size_t frames, bool* ended)
{
    *ended = false;
    const int channels = m_Decoder.Format().channels;
    size_t done = 0;
    // A loop that yields no frame between two jumps back would spin for ever.
    bool readSinceJump = true;
    while (done < frames)
    {
        size_t want = frames - done;
        // Past the loop end the reader plays on to the end of the data, and jumps back from there
        // if still looping.
        const bool loopsHere = m_Looping && m_Position <= m_LoopEnd;
        if (loopsHere)
            want = static_cast<size_t>(std::min<uint64_t>(want, m_LoopEnd + 1 - m_Position));
        // The end is inclusive: at position 90 with end 99, at most 10 frames are read.
        const size_t got = m_Decoder.Read(out + done * channels, want);
        done += got;
        m_Position += got;
        readSinceJump = readSinceJump || got > 0;
        const bool atLoopEnd = loopsHere && m_Position == m_LoopEnd + 1;
        if (got == want && !atLoopEnd)
            continue;
        // The loop end or the end of the data: loop back, or stop for good.
        if (!m_Looping || !readSinceJump || m_LoopStart > m_LoopEnd || !m_Decoder.Seek(m_LoopStart))
        {
            *ended = true;
            break;
        }
        m_Position = m_LoopStart;
        readSinceJump = false;
        // The count is of jumps, so 2 plays the loop three times. After the last jump looping is
        // off, and that pass runs through the loop end to the end of the data. A count of -1 is
        // never lowered.
        if (m_LoopCount > 0 && --m_LoopCount == 0)
            m_Looping = false;
    }
    return done;
}

bool LoopingReader::Seek(uint64_t frame)
{
    if (!m_Decoder.Seek(frame))
        return false;
    m_Position = frame;
    return true;
}
}
