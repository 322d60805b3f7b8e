/*
 * Converts basic values stored under one type name into the basic type a class asks for now.
 * RegisterBasicTypeConversions instantiates one converter per (stored, expected) pair and enters
 * it in the static map of TypeTreeConvertingReader. The reader looks a pair up when a field's
 * stored type name differs from the wanted one, and the converter then reads through that same
 * reader, at the field it has open. The map keeps the name pointers it is given, and here they
 * point into the common strings.
 */
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"

#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include <cstring>
#include <type_traits>

namespace
{
// Reads the stored value at its width (a stored "bool" as its byte), converts it with the
// ordinary integer and floating-point conversions (to "bool": 1 when not 0) and stores it at the
// expected width.
template<class Stored, class Expected>
bool ConvertBasicType(void* data, TypeTreeConvertingReader& reader)
{
    // A stored byte may hold a value such as 2, which a bool object must not hold, so it is read
    // as uint8_t and tested against 0 later.
    typedef std::conditional_t<std::is_same_v<Stored, bool>, uint8_t, Stored> StoredBits;
    StoredBits stored{};
    reader.ReadStoredValue(stored);
    if constexpr (std::is_same_v<Expected, bool>)
    {
        // The test is made at the stored width: an int 256 gives 1, while cutting it to one byte
        // first would give 0.
        const uint8_t result = stored != 0 ? 1 : 0;
        memcpy(data, &result, 1);
    }
    else
    {
        // Narrowing to an unsigned type keeps the low bits without an error: a stored int 300
        // becomes the uint8_t 44, and -1 becomes the uint32_t 4294967295.
        const Expected result = static_cast<Expected>(stored);
        memcpy(data, &result, sizeof(Expected));
    }
    return true;
}

// Declared only, so registering a type that has no name below does not compile.
template<class T>
struct TypeName;
#define KESTRUM_BASIC_TYPE_NAME(Type, Offset)                                                                          \
    template<>                                                                                                         \
    struct TypeName<Type>                                                                                              \
    {                                                                                                                  \
        static const char* Get() { return GetCommonString(Offset); }                                                   \
    };
KESTRUM_BASIC_TYPE_NAME(float, kCommonFloat)
KESTRUM_BASIC_TYPE_NAME(double, kCommonDouble)
KESTRUM_BASIC_TYPE_NAME(int32_t, kCommonInt)
KESTRUM_BASIC_TYPE_NAME(uint32_t, kCommonUnsignedInt)
KESTRUM_BASIC_TYPE_NAME(int64_t, kCommonSInt64)
KESTRUM_BASIC_TYPE_NAME(uint64_t, kCommonUInt64)
KESTRUM_BASIC_TYPE_NAME(int16_t, kCommonSInt16)
KESTRUM_BASIC_TYPE_NAME(uint16_t, kCommonUInt16)
KESTRUM_BASIC_TYPE_NAME(int8_t, kCommonSInt8)
KESTRUM_BASIC_TYPE_NAME(uint8_t, kCommonUInt8)
KESTRUM_BASIC_TYPE_NAME(bool, kCommonBool)
#undef KESTRUM_BASIC_TYPE_NAME

template<class Stored, class Expected>
void Register()
{
    TypeTreeConvertingReader::RegisterConverter(TypeName<Stored>::Get(), TypeName<Expected>::Get(),
                                                &ConvertBasicType<Stored, Expected>);
}

// One stored type to every expected integer type, in registration order.
template<class Stored>
void RegisterToIntegers()
{
    Register<Stored, uint64_t>();
    Register<Stored, int64_t>();
    Register<Stored, int32_t>();
    Register<Stored, uint32_t>();
    Register<Stored, uint16_t>();
    Register<Stored, int16_t>();
    Register<Stored, uint8_t>();
    Register<Stored, int8_t>();
    Register<Stored, bool>();
}
}

void RegisterBasicTypeConversions()
{
    // An entry serves one direction only, so float and double need one each.
    Register<float, double>();
    Register<double, float>();
    Register<int32_t, float>();

    // Eight stored types with nine expected types each make 72 entries. SInt64 is only an expected
    // type in this list, so a field stored as SInt64 gets no converter from here.
    RegisterToIntegers<uint64_t>();
    RegisterToIntegers<int32_t>();
    RegisterToIntegers<uint32_t>();
    RegisterToIntegers<uint16_t>();
    RegisterToIntegers<int16_t>();
    RegisterToIntegers<uint8_t>();
    RegisterToIntegers<int8_t>();
    RegisterToIntegers<bool>();
}
