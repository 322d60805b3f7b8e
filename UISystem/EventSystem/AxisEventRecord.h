/*
 * Holds one navigation move as two independent values, an input vector and a direction. Neither
 * setter derives the other, so the code that fills the record must keep the two consistent.
 */
#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/BaseEventRecord.h"

#include <cstdint>

enum class NavigationDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    // The value of a record before a direction is set. It is not zero: zero reads as Left.
    None = 4,
};
CORVANE_DECLARE_ENUM(NavigationDirection)

// The record of a navigation move: the input vector and the direction taken from it.
class AxisEventRecord : public BaseEventRecord
{
    CORVANE_CLASS(AxisEventRecord, BaseEventRecord)

    static AxisEventRecord* New(EventSystem* eventSystem);

    KestrumEngine::Vector2 get_moveVector() { return m_MoveVector; }
    void set_moveVector(KestrumEngine::Vector2 value) { m_MoveVector = value; }
    NavigationDirection get_moveDirection() { return m_MoveDirection; }
    void set_moveDirection(NavigationDirection value) { m_MoveDirection = value; }

    KestrumEngine::Vector2 m_MoveVector{0.0f, 0.0f};
    NavigationDirection m_MoveDirection = NavigationDirection::None;
};
