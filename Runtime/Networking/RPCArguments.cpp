/*
 * Turns the bit-packed parameters of a remote call into arguments for a script method.
 * RPCParameterStream copies the call's bits into a stream, and each AddRPCArgument call then takes
 * the next value from it, guided only by the declared type, because the stream carries no type
 * marks. Calls must therefore follow the order in which the sender wrote the values. The packer
 * must work on the same stream that is passed beside it, since array elements are read straight
 * from the stream after the packer has read their count. Struct arguments are added by address, so
 * the RPCArgumentStorage and the message info must outlive the script call.
 */
#include "Runtime/Networking/RPCArguments.h"

#include "Platform/Corvane/Metadata.h"
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingArguments.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
constexpr size_t kMinimumBlockSize = 1024;

// The bytes come back uninitialized and no constructor or destructor runs, so callers assign a
// whole value before reading it, and T must be a type that needs no cleanup.
template<class T>
T& Place(RPCArgumentStorage& storage)
{
    return *static_cast<T*>(storage.Allocate(sizeof(T), alignof(T)));
}

// The engine value types a call may carry, by their script class; false for any other class.
bool AddValueTypeArgument(StatePacker& packer, ScriptingClassPtr klass, const CoreScriptingClasses& core,
                          RPCArgumentStorage& storage, NetworkMessageInfo& info, ScriptingArguments& arguments)
{
    if (klass == core.networkMessageInfo)
        arguments.AddStruct(&info);
    else if (klass == core.networkPlayer)
    {
        int32_t& player = Place<int32_t>(storage);
        // Zeroed before the read so that a stream that ends too soon cannot hand leftover heap
        // bytes to the script; the other value types below do the same.
        player = 0;
        packer.Serialize(player);
        arguments.AddStruct(&player);
    }
    else if (klass == core.networkViewID)
    {
        NetworkViewID& viewID = Place<NetworkViewID>(storage);
        viewID = NetworkViewID{};
        packer.Serialize(viewID);
        arguments.AddStruct(&viewID);
    }
    else if (klass == core.vector3)
    {
        Vector3f& value = Place<Vector3f>(storage);
        value = Vector3f(0.0f, 0.0f, 0.0f);
        // The tolerance matters only to a packer in delta mode, where a difference is never at or
        // below -1 and the value always counts as changed.
        packer.Serialize(value, -1.0f);
        arguments.AddStruct(&value);
    }
    else if (klass == core.quaternion)
    {
        Quaternionf& value = Place<Quaternionf>(storage);
        value = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
        packer.Serialize(value, -1.0f);
        arguments.AddStruct(&value);
    }
    else
        return false;
    return true;
}

// Elements must have a fixed size because they are copied as raw bytes, which rules out strings
// and nested arrays. Bytes are accepted here although AddRPCArgument takes no single byte.
bool IsArrayElementClass(ScriptingClassPtr element, const CoreScriptingClasses& core)
{
    switch (static_cast<corvane::TypeKind>(ScriptingTypeGetTypeEnum(ScriptingClassGetType(element))))
    {
    case corvane::TypeKind::kBoolean:
    case corvane::TypeKind::kU1:
    case corvane::TypeKind::kI4:
    case corvane::TypeKind::kR4: return true;
    case corvane::TypeKind::kValueType:
        return element == core.networkPlayer || element == core.networkViewID || element == core.vector3 ||
               element == core.quaternion;
    default: return false;
    }
}

// A 32-bit count, then count elements as raw bytes. The count comes from the sender: it is held
// against the bits the stream still has before the array is made.
bool AddArrayArgument(StatePacker& packer, raknet::BitStream& stream, ScriptingClassPtr element,
                      ScriptingArguments& arguments)
{
    int32_t count = 0;
    packer.Serialize(count);
    // The ok flag never recovers, so an earlier argument that was cut short also refuses the array
    // here.
    if (!packer.IsOk() || count < 0)
        return false;
    const size_t elementSize = static_cast<size_t>(ScriptingClassArrayElementSize(element));
    const size_t available = stream.GetUnreadBits() / 8;
    // Dividing instead of multiplying keeps a huge count from overflowing. With 100 unread bits
    // and 12-byte elements, available is 12 and the limit is 1, so a count of 2 is refused. The
    // zero test must come first because it protects the division.
    if (elementSize == 0 || static_cast<size_t>(count) > available / elementSize)
        return false;
    const size_t size = static_cast<size_t>(count) * elementSize;
    ScriptingArrayPtr array = ScriptingArrayNew(element, count);
    if (!array)
        return false;
    // An empty array is still a valid argument, but it has no element 0 whose address could be
    // taken. This read bypasses the packer, so failure shows in the return value and not in the ok
    // flag.
    if (size != 0 &&
        !stream.ReadBytes(static_cast<uint8_t*>(ScriptingArrayElementAddress(array, 0, elementSize)), size))
        return false;
    arguments.AddArray(array);
    return true;
}
}

raknet::BitStream RPCParameterStream(const raknet::RPCParameters& call)
{
    raknet::BitStream stream;
    const size_t wholeBytes = call.numberOfBitsOfData / 8;
    stream.WriteBytes(call.input, wholeBytes);
    const int rest = static_cast<int>(call.numberOfBitsOfData % 8);
    // The last bits sit at the top of their byte, while WriteBits is given them at the bottom. For
    // 13 bits, one byte is copied whole and the next is shifted right by 3, so 10110000 becomes
    // 10110. The extra byte is touched only when such bits exist.
    if (rest != 0)
        stream.WriteBits(static_cast<uint32_t>(call.input[wholeBytes] >> (8 - rest)), rest);
    return stream;
}

// Tries the newest block, and if the value does not fit, adds a block that the second pass uses.
// Size plus alignment leaves room for the worst padding, so large values fit too. Space left in
// older blocks is not revisited.
void* RPCArgumentStorage::Allocate(size_t size, size_t alignment)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (!m_Blocks.empty())
        {
            dynamic_array<uint8_t>& block = m_Blocks.back();
            const uintptr_t base = reinterpret_cast<uintptr_t>(block.data());
            // Rounds the real address, not the offset, since the block itself may start at a
            // looser alignment. With base 4100, 5 bytes used and alignment 8, the value goes to
            // 4112; if it takes 12 bytes, m_Used becomes 24.
            const uintptr_t aligned = (base + m_Used + alignment - 1) / alignment * alignment;
            if (aligned + size <= base + block.size())
            {
                m_Used = aligned + size - base;
                return reinterpret_cast<void*>(aligned);
            }
        }
        m_Blocks.emplace_back(MemoryLabel::TempAlloc);
        m_Blocks.back().resize_uninitialized(std::max(kMinimumBlockSize, size + alignment));
        m_Used = 0;
    }
    return nullptr;
}

// On false nothing has been added to the arguments, but bits may already be consumed, such as an
// array's count, so the stream cannot be relied on to stand at the next argument.
bool AddRPCArgument(StatePacker& packer, raknet::BitStream& stream, ScriptingTypePtr type, RPCArgumentStorage& storage,
                    NetworkMessageInfo& info, ScriptingArguments& arguments)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (!core || arguments.GetCount() >= ScriptingArguments::kMaxArguments)
        return false;
    switch (static_cast<corvane::TypeKind>(ScriptingTypeGetTypeEnum(type)))
    {
    case corvane::TypeKind::kBoolean:
    {
        bool value = false;
        packer.Serialize(value);
        arguments.AddBoolean(value);
        return true;
    }
    case corvane::TypeKind::kI4:
    {
        int32_t value = 0;
        packer.Serialize(value);
        arguments.AddInt(value);
        return true;
    }
    case corvane::TypeKind::kR4:
    {
        float value = 0.0f;
        packer.Serialize(value, -1.0f);
        arguments.AddFloat(value);
        return true;
    }
    case corvane::TypeKind::kString:
    {
        std::string text;
        packer.Serialize(text);
        // Text that cannot be read arrives as null and not as an empty string, and the argument
        // still takes its place in the list. The caller has to check the packer's ok flag to
        // notice.
        if (packer.IsOk())
            arguments.AddString(text.c_str());
        else
            arguments.AddObject(nullptr);
        return true;
    }
    case corvane::TypeKind::kValueType:
        return AddValueTypeArgument(packer, ScriptingTypeGetClass(type), *core, storage, info, arguments);
    case corvane::TypeKind::kSZArray:
    {
        ScriptingClassPtr element = ScriptingTypeGetDataClass(type);
        // The element class is checked before the count is read, so an unsupported array type
        // consumes no bits.
        return element && IsArrayElementClass(element, *core) && AddArrayArgument(packer, stream, element, arguments);
    }
    default: return false;
    }
}
