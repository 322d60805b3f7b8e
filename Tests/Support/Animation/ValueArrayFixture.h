#pragma once

#include "Runtime/Animation/Core/ValueArray.h"

#include <initializer_list>
#include <memory>

// Value arrays, masks and weights over one description made from a list of value types (entry i
// gets id 100 + i and the next index of its type), each freed with its owner.
class ValueArrayFixture
{
public:
    explicit ValueArrayFixture(std::initializer_list<uint32_t> types);
    ~ValueArrayFixture();
    ValueArrayFixture(const ValueArrayFixture&) = delete;
    ValueArrayFixture& operator=(const ValueArrayFixture&) = delete;

    const halvorn::ValueArrayConstant& Description() const { return *m_Description; }
    halvorn::ValueArray& NewValues();
    // Every flag set unless told otherwise.
    halvorn::ValueArrayMask& NewMask(bool flag = true);
    halvorn::ValueArrayWeight& NewWeights();
    halvorn::memory::Allocator& GetAllocator();

private:
    struct Owned;
    std::unique_ptr<Owned> m_Owned;
    halvorn::ValueArrayConstant* m_Description;
};
