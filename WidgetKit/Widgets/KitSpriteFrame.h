#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <cstdint>

// One sprite of an atlas: its pixel rectangle in the atlas texture (y counted down from the top
// edge), its nine-slice borders and the transparent pixels the packer cut from each side.
class KitSpriteFrame : public corvane::Object
{
    CORVANE_CLASS(KitSpriteFrame, corvane::Object)

    // A new record carries the default name.
    static KitSpriteFrame* New();
    static constexpr char kDefaultName[] = "Sprite";

    bool get_hasBorder() { return (edgeLeft | edgeRight | edgeTop | edgeBottom) != 0; }
    bool get_hasTrim() { return (trimLeft | trimRight | trimTop | trimBottom) != 0; }

    corvane::String* name = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t edgeLeft = 0;
    int32_t edgeRight = 0;
    int32_t edgeTop = 0;
    int32_t edgeBottom = 0;
    int32_t trimLeft = 0;
    int32_t trimRight = 0;
    int32_t trimTop = 0;
    int32_t trimBottom = 0;
};

// The atlas's name for the same record.
using KitSpriteData = KitSpriteFrame;
