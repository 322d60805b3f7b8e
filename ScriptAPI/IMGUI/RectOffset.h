#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class GUIStyle;

// Four int32 borders (left, right, top, bottom) kept by the engine. One made by its constructor
// owns the engine's record by address and frees it when collected (a new one is all zeros); one
// read from a style points into the style's record and frees nothing.
class RectOffset : public corvane::Object
{
    CORVANE_CLASS(RectOffset, corvane::Object)
    void* m_Ptr = nullptr;
    GUIStyle* m_SourceStyle = nullptr;

    static RectOffset* New();
    // An offset over a slot of the style's record.
    static RectOffset* New(GUIStyle* sourceStyle, void* source);
    // The constructor the serializer calls.
    void Construct() { Init(); }

    corvane::String* ToString();

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    // left + right and top + bottom.
    int32_t get_horizontal();
    int32_t get_vertical();
    // The rectangle shrunk by the borders.
    Rect Remove(Rect rect);

    void Finalize() override;

private:
    void Init();
    void Cleanup();
};
}
