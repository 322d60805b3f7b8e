#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

// What is known of one pointer this frame; the raycasters read its screen position.
class PointerEventRecord : public corvane::Object
{
    CORVANE_CLASS(PointerEventRecord, corvane::Object)

    // Screen position in pixels.
    KestrumEngine::Vector2 get_position() { return m_Position; }
    void set_position(KestrumEngine::Vector2 position) { m_Position = position; }

private:
    KestrumEngine::Vector2 m_Position{0.0f, 0.0f};
};
