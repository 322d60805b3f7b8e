#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <string>

// The script API's BitStream: a script object over the state packer of one serialisation pass.
// What it reads comes from a peer, so every value is checked by the stream before it is taken.
namespace
{
StatePacker& PackerOf(ScriptingObjectPtr self)
{
    return *static_cast<StatePacker*>(RequireNativeRecord(self, kMissingBitStreamMessage));
}

// A script bool held in an int: any value other than 0 is true, and the result goes back as 0 or 1.
void BitStream_Serializeb(ScriptingObjectPtr self, int32_t* value)
{
    bool flag = *value != 0;
    PackerOf(self).Serialize(flag);
    *value = flag ? 1 : 0;
}

// A script char is 16 bits wide; only its low byte travels, and a read replaces only that byte.
void BitStream_Serializec(ScriptingObjectPtr self, uint16_t* value)
{
    uint8_t low = static_cast<uint8_t>(*value & 0xFFu);
    PackerOf(self).Serialize(low);
    *value = static_cast<uint16_t>((*value & 0xFF00u) | low);
}

void BitStream_Serializes(ScriptingObjectPtr self, int16_t* value)
{
    PackerOf(self).Serialize(*value);
}

void BitStream_Serializei(ScriptingObjectPtr self, int32_t* value)
{
    PackerOf(self).Serialize(*value);
}

void BitStream_Serializef(ScriptingObjectPtr self, float* value, float maxDelta)
{
    PackerOf(self).Serialize(*value, maxDelta);
}

void BitStream_INTERNAL_CALL_Serializeq(ScriptingObjectPtr self, Quaternionf* value, float maxDelta)
{
    PackerOf(self).Serialize(*value, maxDelta);
}

void BitStream_INTERNAL_CALL_Serializev(ScriptingObjectPtr self, Vector3f* value, float maxDelta)
{
    PackerOf(self).Serialize(*value, maxDelta);
}

void BitStream_INTERNAL_CALL_Serializen(ScriptingObjectPtr self, NetworkViewID* value)
{
    PackerOf(self).Serialize(*value);
}

void BitStream_Serialize(ScriptingObjectPtr self, ScriptingStringPtr* value)
{
    StatePacker& packer = PackerOf(self);
    std::string text = packer.IsReading() ? std::string() : ScriptingStringToStdString(*value);
    packer.Serialize(text);
    if (packer.IsReading())
        *value = ScriptingStringNewLength(text.data(), text.size());
}

bool BitStream_get_isReading(ScriptingObjectPtr self)
{
    return PackerOf(self).IsReading();
}

bool BitStream_get_isWriting(ScriptingObjectPtr self)
{
    return PackerOf(self).IsWriting();
}

#define KS_BITSTREAM_NATIVE(name)                                                                                      \
    {                                                                                                                  \
        "KestrumEngine.BitStream::" #name, reinterpret_cast<const void*>(&BitStream_##name)                            \
    }

const InternalCallEntry kBitStreamNatives[] = {
    KS_BITSTREAM_NATIVE(Serializeb),
    KS_BITSTREAM_NATIVE(Serializec),
    KS_BITSTREAM_NATIVE(Serializes),
    KS_BITSTREAM_NATIVE(Serializei),
    KS_BITSTREAM_NATIVE(Serializef),
    KS_BITSTREAM_NATIVE(INTERNAL_CALL_Serializeq),
    KS_BITSTREAM_NATIVE(INTERNAL_CALL_Serializev),
    KS_BITSTREAM_NATIVE(INTERNAL_CALL_Serializen),
    KS_BITSTREAM_NATIVE(Serialize),
    KS_BITSTREAM_NATIVE(get_isReading),
    KS_BITSTREAM_NATIVE(get_isWriting),
};
#undef KS_BITSTREAM_NATIVE
}

InternalCallFamily GetBitStreamNatives()
{
    return MakeInternalCallFamily(kBitStreamNatives);
}
