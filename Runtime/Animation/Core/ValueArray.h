#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/Float4.h"
#include "Runtime/Animation/Core/OffsetPtr.h"

#include <cstdint>

// The flat containers of every animated or parameter value of one character or controller, each
// kind in an array of its own, and the description that names each value (by id), its type and its
// place in the array of that type.
namespace halvorn
{
// The value type codes of ValueConstant::m_Type. Codes 2, 5 and above 9 name no array.
enum ValueType : uint32_t
{
    kFloatValueType = 1,
    kIntValueType = 3,
    kBoolValueType = 4,
    kPositionValueType = 6,
    kQuaternionValueType = 7,
    kScaleValueType = 8,
    kTriggerValueType = 9,
};

struct ValueConstant
{
    uint32_t m_ID;
    uint32_t m_TypeID;
    // The value type code; a new entry is 10 until it is read.
    uint32_t m_Type;
    // Position in the typed array of m_Type: the entries of each type are numbered 0, 1, 2...
    uint32_t m_Index;
};

struct ValueArrayConstant
{
    uint32_t m_Count;
    OffsetPtr<ValueConstant> m_ValueArray;
};

// Six count and array pairs, one per kind, in this order. The value array holds the values, a mask
// one flag per value, a weight record one float per value.
template<class Bool, class Int, class Float, class Vector>
struct ValueArrayRecord
{
    uint32_t m_BoolCount;
    OffsetPtr<Bool> m_BoolValues;
    uint32_t m_IntCount;
    OffsetPtr<Int> m_IntValues;
    uint32_t m_FloatCount;
    OffsetPtr<Float> m_FloatValues;
    // w is 0 for a position written from curves.
    uint32_t m_PositionCount;
    OffsetPtr<Vector> m_PositionValues;
    uint32_t m_QuaternionCount;
    OffsetPtr<Vector> m_QuaternionValues;
    // w is 1 for a scale written from curves.
    uint32_t m_ScaleCount;
    OffsetPtr<Vector> m_ScaleValues;
};

struct ValueArray : ValueArrayRecord<bool, int32_t, float, float4>
{
};
// Entry i of a kind is true when value i of that kind was written. Masks made here have no bool
// part: bools and triggers are never masked, blended or accumulated.
struct ValueArrayMask : ValueArrayRecord<bool, bool, bool, bool>
{
};
// During a weighted sum, the total weight each value has received so far; no bool part either.
struct ValueArrayWeight : ValueArrayRecord<float, float, float, float>
{
};

// True when, for every value type, the entries of that type carry the indices 0, 1, 2... in order.
bool ValidateValueArrayConstant(const ValueArrayConstant& constant);

// Entries with ids and type ids 0, the type given and the indices 0, 1, 2...; a count of 0 leaves
// the array null. Null when the allocator cannot serve it.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// The first count entries of source; entries past the source's own count are left zero.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The position of the first entry with that id; -1 for a null or empty description or no match.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// Sized by the description's count of each kind (bools and triggers both count as bools) and set
// to the kind's start value: false, 0, 0, (0, 0, 0, 0), identity, (1, 1, 1, 1). Null when the
// allocator cannot serve every part; nothing is kept then.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);

// All flags false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
void FillValueArrayMask(ValueArrayMask& mask, bool flag);
// Flag i of each part for i below the destination's count of that part.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);

// All weights 0.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, memory::Allocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator);
void FillValueArrayWeight(ValueArrayWeight& weights, float weight);
}
