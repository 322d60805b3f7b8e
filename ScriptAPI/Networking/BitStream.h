#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Networking/NetworkViewID.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The stream of one serialisation pass of the legacy multiplayer layer. The engine makes it around
// its own stream and hands it to script code; each Serialize writes the value when the stream is
// writing and replaces it with what was read when it is reading. A stream the engine did not make
// raises the null-reference exception "CHECK_PTR".
class BitStream : public corvane::Object
{
    CORVANE_CLASS(BitStream, corvane::Object)

    static constexpr float kDefaultMaxDelta = 0.00001f;

    void Serialize(bool& value);
    void Serialize(char16_t& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    void Serialize(float& value) { Serialize(value, kDefaultMaxDelta); }
    void Serialize(float& value, float maxDelta);
    void Serialize(Quaternion& value) { Serialize(value, kDefaultMaxDelta); }
    void Serialize(Quaternion& value, float maxDelta);
    void Serialize(Vector3& value) { Serialize(value, kDefaultMaxDelta); }
    void Serialize(Vector3& value, float maxDelta);
    void Serialize(NetworkPlayer& value);
    void Serialize(NetworkViewID& viewID);
    void Serialize(corvane::String*& value);

    bool get_isReading();
    bool get_isWriting();

    // The engine's stream; must stay the first field.
    void* m_Ptr = nullptr;
};
}
