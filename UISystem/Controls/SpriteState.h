#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
class Sprite;
}

// The sprites a selectable's image shows in the highlighted, pressed and disabled states (its own
// sprite in the normal one).
struct SpriteState
{
    CORVANE_VALUE_TYPE(SpriteState)

    KestrumEngine::Sprite* get_highlightedSprite() const { return m_HighlightedSprite; }
    void set_highlightedSprite(KestrumEngine::Sprite* value) { m_HighlightedSprite = value; }
    KestrumEngine::Sprite* get_pressedSprite() const { return m_PressedSprite; }
    void set_pressedSprite(KestrumEngine::Sprite* value) { m_PressedSprite = value; }
    KestrumEngine::Sprite* get_disabledSprite() const { return m_DisabledSprite; }
    void set_disabledSprite(KestrumEngine::Sprite* value) { m_DisabledSprite = value; }

    // The three sprites by engine object equality (destroyed ones count as none).
    bool Equals(const SpriteState& other) const;

    KestrumEngine::Sprite* m_HighlightedSprite;
    KestrumEngine::Sprite* m_PressedSprite;
    KestrumEngine::Sprite* m_DisabledSprite;
};

inline bool operator==(const SpriteState& a, const SpriteState& b)
{
    return a.Equals(b);
}
