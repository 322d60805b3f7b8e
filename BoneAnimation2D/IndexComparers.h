#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Orders bone indices low to high.
class AscendingIndexComparer : public corvane::Object
{
    CORVANE_CLASS(AscendingIndexComparer, corvane::Object)

public:
    static int32_t Compare(int32_t x, int32_t y) { return x > y ? 1 : (x < y ? -1 : 0); }
};

// Orders bone indices high to low.
class DescendingIndexComparer : public corvane::Object
{
    CORVANE_CLASS(DescendingIndexComparer, corvane::Object)

public:
    static int32_t Compare(int32_t x, int32_t y) { return AscendingIndexComparer::Compare(y, x); }
};
