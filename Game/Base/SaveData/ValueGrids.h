#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

// A rectangle of booleans or int32 cells addressed by column and row, kept row by row in one flat
// array. The size is kept as two floats and read back truncated. An index outside the array raises
// the index-out-of-range error; the bounded get answers the zero value instead.
template<class T>
class ValueGridBase : public corvane::Object
{
public:
    int32_t get_Width();
    int32_t get_Height();
    int32_t get_Count() { return m_Cells != nullptr ? m_Cells->get_Length() : 0; }
    int32_t IndexOf(int32_t x, int32_t y);
    // (index / width, index mod width); (0, 0) for a grid of width 0.
    void ToCoords(int32_t index, int32_t& first, int32_t& second);
    bool IsInside(int32_t x, int32_t y);
    T Get(int32_t x, int32_t y) { return GetAt(IndexOf(x, y)); }
    void Set(int32_t x, int32_t y, T value) { SetAt(IndexOf(x, y), value); }
    T GetAt(int32_t index);
    void SetAt(int32_t index, T value);
    T GetBounded(int32_t x, int32_t y) { return IsInside(x, y) ? Get(x, y) : T{}; }
    T Get(int32_t x, int32_t y, bool bounded) { return bounded ? GetBounded(x, y) : Get(x, y); }
    // The first cell holding the value, -1 when none does.
    int32_t Find(T value);

protected:
    void Allocate(int32_t width, int32_t height);

    KestrumEngine::Vector2 m_Size{0.0f, 0.0f};
    corvane::Array<T>* m_Cells = nullptr;
};

class BoolGrid : public ValueGridBase<bool>
{
    CORVANE_CLASS(BoolGrid, corvane::Object)

public:
    static BoolGrid* New(int32_t width, int32_t height);
};

class IntGrid : public ValueGridBase<int32_t>
{
    CORVANE_CLASS(IntGrid, corvane::Object)

public:
    static IntGrid* New(int32_t width, int32_t height);
};
