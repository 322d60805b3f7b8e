#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

class KitAtlas;
class KitSpriteFrame;

// A character sequence of a font drawn as an atlas sprite (an emoticon, a currency mark). Its
// metrics come from the sprite once it has been validated against the font's atlas.
class KitSymbol : public corvane::Object
{
    CORVANE_CLASS(KitSymbol, corvane::Object)

    static KitSymbol* New(corvane::String* sequence);

    // The sequence's character count, cached.
    int32_t get_length();
    int32_t get_Length() { return get_length(); }
    // Finds the sprite in the atlas and takes its metrics; false without atlas, sprite or texture,
    // and then the next call looks again. Once valid it answers without the atlas.
    bool Validate(KitAtlas* atlas);
    // The next validation looks the sprite up again.
    void MarkAsChanged();

    corvane::String* sequence = nullptr;
    corvane::String* spriteName = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    KestrumEngine::Rect uvRect{0.0f, 0.0f, 0.0f, 0.0f};
    // The sprite of the last successful validation.
    KitSpriteFrame* sprite = nullptr;

private:
    int32_t m_Length = 0;
    bool m_Valid = false;
};
