#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace raknet
{
class BitStream;
}
struct NetworkViewID;
struct Quaternionf;
struct Vector3f;

// Reads or writes one sequence of typed values on a bit stream. In delta mode it works against the
// state record of the last pass: each value but a bool carries a change bit and is sent only when
// it differs, and the values in force are appended to the next state record. Reads never fail
// loudly: a short stream clears the ok flag.
class StatePacker
{
public:
    // Plain mode.
    StatePacker(raknet::BitStream& stream, bool reading);
    // Delta mode; the previous state may be absent (null, 0).
    StatePacker(raknet::BitStream& stream, dynamic_array<uint8_t>* nextState, const uint8_t* previousState,
                size_t previousLength, bool reading);

    void Serialize(bool& value);
    void Serialize(uint8_t& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    // A float within maxDelta of the previous state counts as unchanged; a negative maxDelta
    // sends every float.
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    void Serialize(NetworkViewID& value);
    // At most 4095 characters; a text that cannot be read is the empty text.
    void Serialize(std::string& value);
    // A block of raw bytes whose length both ends know; it is sent whole in either mode.
    void Serialize(uint8_t* bytes, int32_t& length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsOk() const { return m_Ok; }

private:
    bool IsDelta() const { return m_NextState != nullptr; }
    template<class T, class Same>
    void SerializeValue(T& value, Same same);
    template<class T>
    void ReadPrevious(T& value);
    void ReadPreviousBlock(std::string& value);
    void AppendNext(const void* bytes, size_t size);
    template<class T>
    void AppendNext(const T& value)
    {
        AppendNext(&value, sizeof value);
    }
    // A length-prefixed record (text or byte block).
    void AppendNextBlock(const void* bytes, size_t size);

    raknet::BitStream& m_Stream;
    size_t m_PreviousCursor;
    const uint8_t* m_PreviousState;
    size_t m_PreviousLength;
    dynamic_array<uint8_t>* m_NextState;
    size_t m_NextCursor;
    bool m_Changed;
    bool m_Reading;
    bool m_Ok;
};
