#pragma once

#include <cstdint>

// The kinds of busy wait. Any other value is counted in the total only.
struct BusyKind
{
    static constexpr int32_t Plain = 0;
    // Blocks the widget kit's event notifications while held.
    static constexpr int32_t BlockInput = 1;
    // Shows the overlay object while held.
    static constexpr int32_t Spinner = 2;
};
