/*
 * Creates value arrays, masks and weights that all follow one description, and keeps them for the
 * fixture's lifetime. Each New method stores the raw pointer in Owned and returns a reference to
 * the object itself, so the reference survives later growth of the list. One allocator serves
 * every creation and every destruction.
 */
#include "Tests/Support/Animation/ValueArrayFixture.h"

#include <map>
#include <vector>

using namespace halvorn;

struct ValueArrayFixture::Owned
{
    memory::HalvornAllocator allocator{MemoryLabel::Animation};
    std::vector<ValueArray*> values;
    std::vector<ValueArrayMask*> masks;
    std::vector<ValueArrayWeight*> weights;
};

ValueArrayFixture::ValueArrayFixture(std::initializer_list<uint32_t> types) : m_Owned(std::make_unique<Owned>())
{
    m_Description = CreateValueArrayConstant(0, static_cast<uint32_t>(types.size()), m_Owned->allocator);
    std::map<uint32_t, uint32_t> nextIndex;
    uint32_t i = 0;
    for (uint32_t type : types)
    {
        // A type seen for the first time starts at index 0. Types 1, 1, 3 give IDs 100, 101, 102
        // with indices 0, 1, 0.
        m_Description->m_ValueArray[i] = ValueConstant{100 + i, 0, type, nextIndex[type]++};
        ++i;
    }
}

ValueArrayFixture::~ValueArrayFixture()
{
    // The lists hold raw pointers, so each object is destroyed by hand. The allocator is a member
    // of Owned and outlives this body, and the description goes last, after the objects made from
    // it.
    for (ValueArray* values : m_Owned->values)
        DestroyValueArray(values, m_Owned->allocator);
    for (ValueArrayMask* mask : m_Owned->masks)
        DestroyValueArrayMask(mask, m_Owned->allocator);
    for (ValueArrayWeight* weights : m_Owned->weights)
        DestroyValueArrayWeight(weights, m_Owned->allocator);
    DestroyValueArrayConstant(m_Description, m_Owned->allocator);
}

ValueArray& ValueArrayFixture::NewValues()
{
    m_Owned->values.push_back(CreateValueArray(*m_Description, m_Owned->allocator));
    return *m_Owned->values.back();
}

ValueArrayMask& ValueArrayFixture::NewMask(bool flag)
{
    m_Owned->masks.push_back(CreateValueArrayMask(*m_Description, m_Owned->allocator));
    FillValueArrayMask(*m_Owned->masks.back(), flag);
    return *m_Owned->masks.back();
}

ValueArrayWeight& ValueArrayFixture::NewWeights()
{
    m_Owned->weights.push_back(CreateValueArrayWeight(*m_Description, m_Owned->allocator));
    return *m_Owned->weights.back();
}

memory::Allocator& ValueArrayFixture::GetAllocator()
{
    return m_Owned->allocator;
}
