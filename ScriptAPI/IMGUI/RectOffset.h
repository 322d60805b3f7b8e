#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace KestrumEngine
{
// Four int32 borders (left, right, top, bottom) kept by the engine: the script object owns the
// engine's record by address and frees it when collected. A new one is all zeros.
class RectOffset : public corvane::Object
{
    CORVANE_CLASS(RectOffset, corvane::Object)
    void* m_Ptr = nullptr;

    static RectOffset* New();
    // The constructor the serializer calls.
    void Construct() { Init(); }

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

    void Finalize() override;

private:
    void Init();
    void Cleanup();
};
}
