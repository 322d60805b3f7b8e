/*
 * Passes script values to the engine's bit stream, one overload for each type. Each value goes by
 * address, so the same call serves both directions and the engine decides whether it is read or
 * replaced. Most overloads are a single engine call; bool and NetworkPlayer first go through a
 * 32-bit integer.
 */
#include "ScriptAPI/Networking/BitStream.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
// Puts the class name in front of the entry's name. The parameter list in the text and the C++
// function type beside it must agree, as the compiler cannot check one against the other.
#define KS_STREAM_CALL(name, ...) KS_INTERNAL_CALL("KestrumEngine.BitStream::" name, __VA_ARGS__)
}

void BitStream::Serialize(bool& value)
{
    // The engine takes a script bool as an int; any non-zero answer reads as true.
    int32_t word = value ? 1 : 0;
    KS_STREAM_CALL("Serializeb(System.Int32&)", void(BitStream*, int32_t*))(this, &word);
    // Stored back in both directions: a word the engine leaves alone turns into the same bool
    // again.
    value = word != 0;
}

void BitStream::Serialize(char16_t& value)
{
    KS_STREAM_CALL("Serializec(System.Char&)", void(BitStream*, char16_t*))(this, &value);
}

void BitStream::Serialize(int16_t& value)
{
    KS_STREAM_CALL("Serializes(System.Int16&)", void(BitStream*, int16_t*))(this, &value);
}

void BitStream::Serialize(int32_t& value)
{
    KS_STREAM_CALL("Serializei(System.Int32&)", void(BitStream*, int32_t*))(this, &value);
}

void BitStream::Serialize(float& value, float maxDelta)
{
    KS_STREAM_CALL("Serializef(System.Single&,System.Single)", void(BitStream*, float*, float))(this, &value, maxDelta);
}

void BitStream::Serialize(Quaternion& value, float maxDelta)
{
    // Entries named INTERNAL_CALL_ list the stream in their text signature, while the others leave
    // it out; the C++ type takes it first in both cases.
    KS_STREAM_CALL("INTERNAL_CALL_Serializeq(KestrumEngine.BitStream,KestrumEngine.Quaternion&,System.Single)",
                   void(BitStream*, Quaternion*, float))
    (this, &value, maxDelta);
}

void BitStream::Serialize(Vector3& value, float maxDelta)
{
    KS_STREAM_CALL("INTERNAL_CALL_Serializev(KestrumEngine.BitStream,KestrumEngine.Vector3&,System.Single)",
                   void(BitStream*, Vector3*, float))
    (this, &value, maxDelta);
}

void BitStream::Serialize(NetworkPlayer& value)
{
    // A player travels as its index alone. The local copy carries the value out when writing and
    // brings the new one back when reading.
    int32_t index = value.index;
    Serialize(index);
    value.index = index;
}

void BitStream::Serialize(NetworkViewID& viewID)
{
    KS_STREAM_CALL("INTERNAL_CALL_Serializen(KestrumEngine.BitStream,KestrumEngine.NetworkViewID&)",
                   void(BitStream*, NetworkViewID*))
    (this, &viewID);
}

void BitStream::Serialize(corvane::String*& value)
{
    // Passes the address of the reference, so that reading can put a different string there.
    KS_STREAM_CALL("Serialize(System.String&)", void(BitStream*, corvane::String**))(this, &value);
}

bool BitStream::get_isReading()
{
    return KS_STREAM_CALL("get_isReading()", bool(BitStream*))(this);
}

bool BitStream::get_isWriting()
{
    return KS_STREAM_CALL("get_isWriting()", bool(BitStream*))(this);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::BitStream, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "BitStream",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_isReading), CORVANE_METHOD(get_isWriting))
