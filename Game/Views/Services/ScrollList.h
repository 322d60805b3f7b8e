#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A scrolling list's state as the guided steps read it: the index of the element at its start
// (0 until it is scrolled) and whether the player drags it or it still moves on.
class ScrollList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScrollList, KestrumEngine::CorvaneBehaviour)

    int32_t get_Position() { return position; }
    // A negative position is the start.
    void set_Position(int32_t value) { position = value < 0 ? 0 : value; }
    bool get_IsDragging() { return dragging; }
    void set_IsDragging(bool value) { dragging = value; }
    bool get_IsMoving() { return moving; }
    void set_IsMoving(bool value) { moving = value; }
    // Dragged or moving.
    bool get_IsBusy() { return dragging || moving; }

    int32_t position = 0;
    bool dragging = false;
    bool moving = false;
};
