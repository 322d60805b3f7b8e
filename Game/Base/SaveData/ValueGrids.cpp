/*
 * Keeps a grid's cells in one flat array and translates between coordinates and indices through
 * GridIndexing, using the width read back from the stored size. Each New creates the object and
 * then calls Allocate, which sets the size and the array together. Coordinate access goes through
 * IndexOf to GetAt or SetAt, where the array's own check applies.
 */
#include "Game/Base/SaveData/ValueGrids.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/GridIndexing.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"

template<class T>
int32_t ValueGridBase<T>::get_Width()
{
    return corvane::ConvertToInt32(m_Size.x);
}

template<class T>
int32_t ValueGridBase<T>::get_Height()
{
    return corvane::ConvertToInt32(m_Size.y);
}

template<class T>
int32_t ValueGridBase<T>::IndexOf(int32_t x, int32_t y)
{
    return GridIndexing::IndexOf(x, y, get_Width());
}

// The quotient comes first: at width 4, index 6 gives first = 1 and second = 2.
template<class T>
void ValueGridBase<T>::ToCoords(int32_t index, int32_t& first, int32_t& second)
{
    GridIndexing::ToCoords(index, get_Width(), first, second);
}

template<class T>
bool ValueGridBase<T>::IsInside(int32_t x, int32_t y)
{
    return GridIndexing::IsInside(x, y, get_Width(), get_Height());
}

template<class T>
T ValueGridBase<T>::GetAt(int32_t index)
{
    // A negative index turns into a huge unsigned one, which the checked access refuses.
    return corvane::Required(m_Cells)[static_cast<size_t>(static_cast<int64_t>(index))];
}

template<class T>
void ValueGridBase<T>::SetAt(int32_t index, T value)
{
    corvane::Required(m_Cells)[static_cast<size_t>(static_cast<int64_t>(index))] = value;
}

template<class T>
int32_t ValueGridBase<T>::Find(T value)
{
    // A grid without an array counts as empty, in line with get_Count.
    if (m_Cells == nullptr)
        return -1;
    // Data() is indexed directly, so the loop bound is what keeps the index valid. With
    // duplicates, the lowest index wins.
    for (int32_t index = 0; index < m_Cells->get_Length(); ++index)
        if (m_Cells->Data()[index] == value)
            return index;
    return -1;
}

template<class T>
void ValueGridBase<T>::Allocate(int32_t width, int32_t height)
{
    m_Size = KestrumEngine::Vector2(static_cast<float>(width), static_cast<float>(height));
    // A negative side, or a count beyond the int32 range, goes in as a negative length: the array
    // raises System.OverflowException for it.
    int64_t count = static_cast<int64_t>(width) * height;
    // The sides need their own sign tests because two negative ones multiply to a positive count:
    // -2 by -3 would pass as 6. The int64 product lets 50000 by 50000 show up as 2500000000,
    // beyond INT32_MAX, instead of wrapping.
    if (width < 0 || height < 0 || count > INT32_MAX)
        count = -1;
    m_Cells = corvane::Array<T>::New(count);
}

// The member bodies above are visible only in this source file, so a grid of another cell type
// needs its own instantiation here to link.
template class ValueGridBase<bool>;
template class ValueGridBase<int32_t>;

BoolGrid* BoolGrid::New(int32_t width, int32_t height)
{
    auto* grid = static_cast<BoolGrid*>(corvane::NewObject(corvane::ClassOf<BoolGrid>()));
    // When the array refuses the length, the error leaves New, so no caller receives a grid with a
    // size but no cells.
    grid->Allocate(width, height);
    return grid;
}

IntGrid* IntGrid::New(int32_t width, int32_t height)
{
    auto* grid = static_cast<IntGrid*>(corvane::NewObject(corvane::ClassOf<IntGrid>()));
    grid->Allocate(width, height);
    return grid;
}

CORVANE_DEFINE_CLASS(BoolGrid, GameAssembly, "", "BoolGrid", corvane::kClassPublic, CORVANE_METHOD(get_Width),
                     CORVANE_METHOD(get_Height), CORVANE_METHOD(get_Count))
CORVANE_DEFINE_CLASS(IntGrid, GameAssembly, "", "IntGrid", corvane::kClassPublic, CORVANE_METHOD(get_Width),
                     CORVANE_METHOD(get_Height), CORVANE_METHOD(get_Count))
