/*
 * Builds the descriptions that name and type a character's values, and the value, mask and weight
 * records sized from them. Creation counts the description's entries per kind and allocates one
 * array for each kind. The kinds keep a fixed order, bool, int, float, position, quaternion,
 * scale, in the counts as in the records. Mask and weight records are made with a bool count of 0,
 * so the operations that run over all kinds do nothing for bools.
 */
#include "Runtime/Animation/Core/ValueArray.h"

#include "Runtime/Animation/Core/RecordAllocation.h"
#include "Runtime/Animation/Core/ValueArrayKinds.h"
#include "Runtime/Animation/Core/Xform.h"

#include <algorithm>
#include <unordered_map>

namespace halvorn
{
bool ValidateValueArrayConstant(const ValueArrayConstant& constant)
{
    if (constant.m_Count != 0 && constant.m_ValueArray.IsNull())
        return false;
    // One running counter per stored type. Types float, bool, trigger, float must carry the
    // indices 0, 0, 1, 1: the trigger continues the bool numbering and the second float continues
    // the float numbering.
    std::unordered_map<uint32_t, uint32_t> nextIndexOfType;
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const ValueConstant& value = constant.m_ValueArray[i];
        // Triggers are kept among the bools, so the two kinds count their indices together.
        const uint32_t storedAs = value.m_Type == kTriggerValueType ? kBoolValueType : value.m_Type;
        // A type met for the first time gets a counter of 0 from the map, so its first entry must
        // have index 0. Codes that name no array are checked the same way.
        uint32_t& next = nextIndexOfType[storedAs];
        if (value.m_Index != next)
            return false;
        ++next;
    }
    return true;
}

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant =
        memory::CreateRecordWithArray(allocator, &ValueArrayConstant::m_ValueArray, count, alignof(ValueConstant));
    if (constant == nullptr)
        return nullptr;
    constant->m_Count = count;
    // All entries share one type, so the position is also the index within that type, which is the
    // numbering ValidateValueArrayConstant accepts.
    for (uint32_t i = 0; i < count; ++i)
        constant->m_ValueArray[i] = ValueConstant{0, 0, type, i};
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    ValueArrayConstant* constant =
        memory::CreateRecordWithArray(allocator, &ValueArrayConstant::m_ValueArray, count, alignof(ValueConstant));
    if (constant == nullptr)
        return nullptr;
    constant->m_Count = count;
    // Asking for 5 entries from a source of 3 copies 3; asking for 2 copies the first 2. Indices
    // are taken over unchanged, and they still run 0, 1, 2... per type in a shortened copy of a
    // valid description.
    const uint32_t copied = source.m_ValueArray.IsNull() ? 0 : std::min(count, source.m_Count);
    std::copy_n(source.m_ValueArray.Get(), copied, constant->m_ValueArray.Get());
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, constant, &ValueArrayConstant::m_ValueArray);
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr || constant->m_ValueArray.IsNull())
        return -1;
    // A linear scan, so the cost grows with the description, and among duplicate ids the lowest
    // position wins.
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        if (constant->m_ValueArray[i].m_ID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

namespace valuerecords
{
// The number of values of each kind the description holds; bools (and triggers) only when asked.
void CountValueKinds(const ValueArrayConstant& constant, bool countBools, uint32_t (&counts)[kValueKindCount])
{
    // Slots follow the field order of ValueArrayRecord. Types float, float, bool, trigger,
    // quaternion give {2, 0, 2, 0, 1, 0} with bools counted and {0, 0, 2, 0, 1, 0} without.
    std::fill(std::begin(counts), std::end(counts), 0u);
    const uint32_t entries = constant.m_ValueArray.IsNull() ? 0 : constant.m_Count;
    for (uint32_t i = 0; i < entries; ++i)
    {
        switch (constant.m_ValueArray[i].m_Type)
        {
        case kBoolValueType:
        case kTriggerValueType: counts[0] += countBools ? 1 : 0; break;
        case kIntValueType: ++counts[1]; break;
        case kFloatValueType: ++counts[2]; break;
        case kPositionValueType: ++counts[3]; break;
        case kQuaternionValueType: ++counts[4]; break;
        case kScaleValueType: ++counts[5]; break;
        // An entry with another code, such as the 10 of an entry not yet read, gets no storage.
        default: break;
        }
    }
}

template<class Record>
Record* CreateFromDescription(const ValueArrayConstant& constant, bool countBools, memory::Allocator& allocator)
{
    uint32_t counts[kValueKindCount];
    CountValueKinds(constant, countBools, counts);
    return CreateValueKindRecord<Record>(counts, allocator);
}

// Every flag or weight of every part (the records made here have no bool part).
template<class Record, class Value>
void FillEveryPart(Record& record, Value value)
{
    ForEachValueKind(record, [&](int, uint32_t count, auto& values) { std::fill_n(values.Get(), count, value); });
}
}

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArray* values = valuerecords::CreateFromDescription<ValueArray>(constant, true, allocator);
    if (values != nullptr)
    {
        // Zero is no usable start for these two kinds: a zero quaternion is not a rotation and a
        // zero scale collapses the node. The other kinds keep the zeros they were created with.
        std::fill_n(values->m_QuaternionValues.Get(), values->m_QuaternionCount, kIdentityQuaternion);
        std::fill_n(values->m_ScaleValues.Get(), values->m_ScaleCount, kUnitScale);
    }
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    DestroyValueKindRecord(values, allocator);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    return valuerecords::CreateFromDescription<ValueArrayMask>(constant, false, allocator);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    DestroyValueKindRecord(mask, allocator);
}

void FillValueArrayMask(ValueArrayMask& mask, bool flag)
{
    valuerecords::FillEveryPart(mask, flag);
}

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    // The destination goes first because its counts set how many flags are visited; the source
    // needs at least as many in each part.
    ForEachValueKindOf([](uint32_t count, bool* flags, const bool* from) { std::copy_n(from, count, flags); },
                       destination, source);
}

void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachValueKindOf(
        [](uint32_t count, bool* flags, const bool* from) {
            // A flag can go from true to false here but not back, so combining several masks gives
            // the same result in any order.
            for (uint32_t i = 0; i < count; ++i)
                flags[i] = flags[i] && from[i];
        },
        destination, source);
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    // Flips the flags in place, turning a mask of written values into one of values still
    // unwritten.
    ForEachValueKind(mask, [](int, uint32_t count, auto& flags) {
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = !flags[i];
    });
}

ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    return valuerecords::CreateFromDescription<ValueArrayWeight>(constant, false, allocator);
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator)
{
    DestroyValueKindRecord(weights, allocator);
}

void FillValueArrayWeight(ValueArrayWeight& weights, float weight)
{
    valuerecords::FillEveryPart(weights, weight);
}
}
