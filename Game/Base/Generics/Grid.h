#pragma once

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/GridIndexing.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>
#include <type_traits>

class GridDefinition : public corvane::Object
{
    CORVANE_CLASS(GridDefinition, corvane::Object)
};

namespace GridParts
{
// The cell count of a width × height grid; a product outside the int32 range (negative, or one
// that 32-bit arithmetic would wrap to a small or zero count) raises System.OverflowException.
int32_t CellCount(int32_t width, int32_t height);
}

// A rectangle of cells kept row after row in one array: the cell at column x and row y has the
// linear index y × width + x. The size is kept as two floats and read back truncated.
template<class T>
class Grid final : public corvane::Object
{
    static_assert(std::is_pointer_v<T>, "grid cells are script references");

public:
    using CorvaneSelf = Grid;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static Grid* New() { return static_cast<Grid*>(corvane::NewObject(CorvaneStaticClass())); }
    static Grid* New(int32_t width, int32_t height)
    {
        Grid* made = New();
        made->Allocate(width, height);
        return made;
    }

    int32_t get_Height() { return corvane::ConvertToInt32(_size.y); }
    int32_t get_Width() { return corvane::ConvertToInt32(_size.x); }
    int32_t get_Count() { return _cells != nullptr ? _cells->get_Length() : 0; }

    // The size is set first; then the old cells give way to width × height null cells.
    void Allocate(int32_t width, int32_t height)
    {
        _size = KestrumEngine::Vector2(static_cast<float>(width), static_cast<float>(height));
        _cells = corvane::Array<T>::New(GridParts::CellCount(width, height));
    }

    // y × Width + x in wrapping 32-bit arithmetic, unchecked.
    int32_t IndexOf(int32_t x, int32_t y) { return GridIndexing::IndexOf(x, y, get_Width()); }
    // first = index / Width, second = index % Width (the row, then the column); a grid of width 0
    // gives zeros.
    void ToCoords(int32_t index, int32_t& first, int32_t& second)
    {
        GridIndexing::ToCoords(index, get_Width(), first, second);
    }
    bool IsInside(int32_t x, int32_t y) { return GridIndexing::IsInside(x, y, get_Width(), get_Height()); }
    // The first cell equal to the value (reference identity unless the class overrides Equals);
    // -1 when none is, or when the grid has no cells.
    int32_t Find(T value)
    {
        if (_cells == nullptr)
            return -1;
        for (size_t i = 0; i < _cells->GetLength(); ++i)
        {
            if (System::Collections::Generic::DefaultEquals(_cells->UncheckedAt(i), value))
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    T Get(int32_t x, int32_t y) { return GetAt(IndexOf(x, y)); }
    T GetAt(int32_t index) { return Cell(index); }
    T GetOrDefault(int32_t x, int32_t y)
    {
        if (x >= 0 && x < get_Width() && y >= 0 && y < get_Height())
            return Get(x, y);
        return nullptr;
    }
    void Set(int32_t x, int32_t y, T value) { SetAt(IndexOf(x, y), value); }
    void SetAt(int32_t index, T value) { Cell(index) = value; }
    T GetCell(int32_t x, int32_t y) { return Get(x, y); }
    void SetCell(int32_t x, int32_t y, T value) { Set(x, y, value); }
    T GetCell(int32_t x, int32_t y, bool safe) { return safe ? GetOrDefault(x, y) : Get(x, y); }

private:
    // No cells: the null-reference error; an index outside the array: index-out-of-range.
    T& Cell(int32_t index)
    {
        corvane::Array<T>& cells = corvane::Required(_cells);
        // A negative index converts to a huge unsigned one, which the checked access refuses.
        return cells[static_cast<size_t>(static_cast<int64_t>(index))];
    }

    KestrumEngine::Vector2 _size{0.0f, 0.0f};
    corvane::Array<T>* _cells = nullptr;
};

template<class T>
const corvane::Class& Grid<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Grid>(
        &GameAssembly().GetImage(), "", "Grid`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(
            Grid, CORVANE_FIELD(_size, corvane::kFieldPrivate), CORVANE_FIELD(_cells, corvane::kFieldPrivate),
            CORVANE_METHOD(get_Height), CORVANE_METHOD(get_Width), CORVANE_METHOD(get_Count), CORVANE_METHOD(Allocate),
            CORVANE_METHOD(IndexOf), CORVANE_METHOD(IsInside), CORVANE_METHOD(Find), CORVANE_METHOD(Get),
            CORVANE_METHOD(GetAt), CORVANE_METHOD(GetOrDefault), CORVANE_METHOD(Set), CORVANE_METHOD(SetAt)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<GridDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
