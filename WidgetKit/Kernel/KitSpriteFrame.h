#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <cstdint>

// One sprite of an atlas: its pixel rectangle in the atlas texture (y counted down from the top
// edge), its nine-slice borders and the transparent pixels the packer cut from each side.
class KitSpriteFrame : public corvane::Object
{
    CORVANE_CLASS(KitSpriteFrame, corvane::Object)

    // A new record carries the default name, also when the serializer makes it from data without one.
    static KitSpriteFrame* New();
    void Construct() { name = corvane::String::New(kDefaultName); }
    static constexpr char kDefaultName[] = "Sprite";

    bool get_hasBorder() { return (edgeLeft | edgeRight | edgeTop | edgeBottom) != 0; }
    bool get_hasTrim() { return (trimLeft | trimRight | trimTop | trimBottom) != 0; }
    void SetArea(int32_t areaX, int32_t areaY, int32_t areaWidth, int32_t areaHeight);
    // Both take the sides in the order left, bottom, right, top.
    void SetTrim(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void SetInsets(int32_t left, int32_t bottom, int32_t right, int32_t top);
    // The name and all twelve numbers; the insets alone.
    void CopyAll(KitSpriteFrame* other);
    void CopyInsets(KitSpriteFrame* other);

    // The names the sprite widget and the animation use.
    bool HasInsets() { return get_hasBorder(); }
    bool HasTrim() { return get_hasTrim(); }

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
