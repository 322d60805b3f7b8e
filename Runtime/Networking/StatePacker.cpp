/*
 * Runs one sequence of Serialize calls for both directions, so sender and receiver stay in step as
 * long as they make the same calls in the same order. Plain mode moves each value straight through
 * the stream. Delta mode also walks two byte records in parallel: it takes the old value at the
 * previous cursor, uses it to decide or fill in what is sent, and appends the value in force to
 * the next record. That record serves as the previous one of a later pass, so the order and types
 * of the values must also hold from pass to pass.
 */
#include "Runtime/Networking/StatePacker.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkViewID.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
// The stream form of each value kind.
void WriteToStream(raknet::BitStream& stream, uint8_t value)
{
    stream.Write(value);
}
void WriteToStream(raknet::BitStream& stream, int16_t value)
{
    stream.Write(value);
}
void WriteToStream(raknet::BitStream& stream, int32_t value)
{
    stream.Write(value);
}
void WriteToStream(raknet::BitStream& stream, float value)
{
    stream.Write(value);
}
void WriteToStream(raknet::BitStream& stream, const NetworkViewID& value)
{
    value.Write(stream);
}
void WriteToStream(raknet::BitStream& stream, const std::string& value)
{
    raknet::StringCompressor::EncodeString(value, raknet::StringCompressor::kMaxStringLength, stream);
}

bool ReadFromStream(raknet::BitStream& stream, uint8_t& value)
{
    return stream.Read(value);
}
bool ReadFromStream(raknet::BitStream& stream, int16_t& value)
{
    return stream.Read(value);
}
bool ReadFromStream(raknet::BitStream& stream, int32_t& value)
{
    return stream.Read(value);
}
bool ReadFromStream(raknet::BitStream& stream, float& value)
{
    return stream.Read(value);
}
bool ReadFromStream(raknet::BitStream& stream, NetworkViewID& value)
{
    return value.Read(stream);
}
bool ReadFromStream(raknet::BitStream& stream, std::string& value)
{
    if (raknet::StringCompressor::DecodeString(value, raknet::StringCompressor::kMaxStringLength, stream))
        return true;
    value.clear();
    return false;
}

// Compares with the type's own ==. Floats do not come through here but use a tolerance instead.
template<class T>
bool SameBits(const T& a, const T& b)
{
    return a == b;
}
}

// The null next record is what marks plain mode; IsDelta tests nothing else.
StatePacker::StatePacker(raknet::BitStream& stream, bool reading) : StatePacker(stream, nullptr, nullptr, 0, reading) {}

// Without a previous state the length is forced to 0, so each old value reads as zero and the null
// pointer is never followed.
StatePacker::StatePacker(raknet::BitStream& stream, dynamic_array<uint8_t>* nextState, const uint8_t* previousState,
                         size_t previousLength, bool reading)
    : m_Stream(stream),
      m_PreviousCursor(0),
      m_PreviousState(previousState),
      m_PreviousLength(previousState != nullptr ? previousLength : 0),
      m_NextState(nextState),
      m_NextCursor(0),
      m_Changed(false),
      m_Reading(reading),
      m_Ok(true)
{
}

// Copies bytes because records are packed without alignment. In a 6-byte record a first int32 is
// read from offset 0; a second would need bytes 4 to 7, so it becomes zero and the cursor still
// moves to 8.
template<class T>
void StatePacker::ReadPrevious(T& value)
{
    // Past the end of the previous record a value is zero; the cursor moves on regardless.
    if (m_PreviousCursor + sizeof value <= m_PreviousLength)
        std::memcpy(&value, m_PreviousState + m_PreviousCursor, sizeof value);
    else
        std::memset(&value, 0, sizeof value);
    m_PreviousCursor += sizeof value;
}

// A length of zero or less gives empty text and moves the cursor past the prefix only. A length
// that runs past the record also gives empty text, but the cursor moves by the full amount, so the
// values after it read as zero.
void StatePacker::ReadPreviousBlock(std::string& value)
{
    int32_t length = 0;
    ReadPrevious(length);
    value.clear();
    if (length <= 0)
        return;
    const size_t size = static_cast<size_t>(length);
    if (m_PreviousCursor + size <= m_PreviousLength)
        value.assign(reinterpret_cast<const char*>(m_PreviousState + m_PreviousCursor), size);
    m_PreviousCursor += size;
}

// Needs delta mode, as it writes through m_NextState. The record is overwritten from its start and
// only ever grows here, so a buffer that comes in longer than this pass needs keeps its size.
void StatePacker::AppendNext(const void* bytes, size_t size)
{
    if (m_NextState->size() < m_NextCursor + size)
        m_NextState->resize_uninitialized(m_NextCursor + size);
    std::memcpy(m_NextState->data() + m_NextCursor, bytes, size);
    m_NextCursor += size;
}

void StatePacker::AppendNextBlock(const void* bytes, size_t size)
{
    // The whole record, length prefix included, fits before anything is copied.
    if (m_NextState->size() < m_NextCursor + sizeof(int32_t) + size)
        m_NextState->resize_uninitialized(m_NextCursor + sizeof(int32_t) + size);
    // The prefix is the int32 that ReadPreviousBlock expects: "abc" takes 7 bytes, 4 for the
    // length and 3 for the text.
    AppendNext(static_cast<int32_t>(size));
    if (size != 0)
        AppendNext(bytes, size);
}

template<class T, class Same>
void StatePacker::SerializeValue(T& value, Same same)
{
    if (!IsDelta())
    {
        // The read stands before the flag so that it is tried even after an earlier failure, while
        // the flag, once cleared, stays cleared.
        if (m_Reading)
            m_Ok = ReadFromStream(m_Stream, value) && m_Ok;
        else
        {
            WriteToStream(m_Stream, value);
            m_Changed = true;
        }
        return;
    }

    // The old value is taken in both directions, even when it ends up unused, because that is what
    // moves the previous cursor to the next value.
    T previous;
    if constexpr (std::is_same_v<T, std::string>)
        ReadPreviousBlock(previous);
    else
        ReadPrevious(previous);
    const auto append = [this](const T& v) {
        if constexpr (std::is_same_v<T, std::string>)
            AppendNextBlock(v.data(), v.size());
        else
            AppendNext(v);
    };

    if (!m_Reading)
    {
        // With a tolerance of 0.5 and a reference of 1.0, a value of 1.4 is held back and 1.0 is
        // recorded again. A later 1.6 is 0.6 away from that reference and is sent, although it
        // moved only 0.2 since the last pass.
        if (same(value, previous))
        {
            // The last value actually sent stays the reference, so slow drift is still caught.
            m_Stream.Write(false);
            append(previous);
            return;
        }
        m_Stream.Write(true);
        WriteToStream(m_Stream, value);
        append(value);
        m_Changed = true;
        return;
    }

    bool changedBit = false;
    // A missing or cleared change bit yields the previous value, which is also what the writer
    // recorded for an unchanged one. The append below runs on failure too, so the record keeps its
    // layout.
    if (!m_Stream.Read(changedBit))
    {
        m_Ok = false;
        value = previous;
    }
    else if (!changedBit)
        value = previous;
    else if (!ReadFromStream(m_Stream, value))
        m_Ok = false;
    append(value);
}

void StatePacker::Serialize(bool& value)
{
    if (!IsDelta())
    {
        if (m_Reading)
            m_Ok = m_Stream.Read(value) && m_Ok;
        else
        {
            m_Stream.Write(value);
            m_Changed = true;
        }
        return;
    }
    // A change bit would cost as much as the bool itself, so the value is always sent, and the old
    // one serves only to set m_Changed. In the record it takes one byte, 0 or 1.
    uint8_t previous;
    ReadPrevious(previous);
    if (m_Reading)
    {
        if (!m_Stream.Read(value))
            m_Ok = false;
    }
    else
    {
        m_Stream.Write(value);
        if (previous != static_cast<uint8_t>(value))
            m_Changed = true;
    }
    AppendNext(static_cast<uint8_t>(value ? 1 : 0));
}

void StatePacker::Serialize(uint8_t& value)
{
    SerializeValue(value, SameBits<uint8_t>);
}

void StatePacker::Serialize(int16_t& value)
{
    SerializeValue(value, SameBits<int16_t>);
}

void StatePacker::Serialize(int32_t& value)
{
    SerializeValue(value, SameBits<int32_t>);
}

void StatePacker::Serialize(float& value, float maxDelta)
{
    // A NaN on either side fails this comparison and so is always sent. A maxDelta of 0 holds back
    // only equal values.
    SerializeValue(value, [maxDelta](float a, float b) { return std::fabs(a - b) <= maxDelta; });
}

// Each component has its own change bit in delta mode, so when only x moves, y and z cost one
// cleared bit each.
void StatePacker::Serialize(Vector3f& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

// Components are held back independently and not renormalized, so the reader may combine new and
// older ones into a quaternion that is not exactly of unit length.
void StatePacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void StatePacker::Serialize(NetworkViewID& value)
{
    SerializeValue(value, SameBits<NetworkViewID>);
}

void StatePacker::Serialize(std::string& value)
{
    SerializeValue(value, SameBits<std::string>);
}

void StatePacker::Serialize(uint8_t* bytes, int32_t& length)
{
    // A negative length writes nothing and leaves the flag alone, but counts as a failure when
    // reading. Neither record is touched in that case.
    if (length < 0)
    {
        m_Ok = m_Ok && !m_Reading;
        return;
    }
    const size_t size = static_cast<size_t>(length);
    // A block has no change bit: it is always sent whole. In delta mode the state record keeps it,
    // so that the values after it stay in step with the previous record.
    std::string previous;
    if (IsDelta())
        ReadPreviousBlock(previous);
    if (m_Reading)
    {
        // The length is not in the stream: the reader sets it beforehand, and bytes must have room
        // for that many.
        if (!m_Stream.ReadBytes(bytes, size))
            m_Ok = false;
    }
    else
    {
        m_Stream.WriteBytes(bytes, size);
        // Sizes are compared first so that memcmp stays within both blocks, and an empty block is
        // never handed to it.
        if (!IsDelta() || previous.size() != size || (size != 0 && std::memcmp(previous.data(), bytes, size) != 0))
            m_Changed = true;
    }
    if (IsDelta())
        AppendNextBlock(bytes, size);
}
