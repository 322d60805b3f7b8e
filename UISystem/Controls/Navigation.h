#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class Selectable;

// How directional moves (keys, a game pad) leave a control: bit 1 automatic left and right, bit 2
// automatic up and down, 4 to the four neighbours named here; 0 never leaves nor enters it.
enum class NavigationMode : int32_t
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Automatic = 3,
    Explicit = 4,
};
CORVANE_DECLARE_ENUM(NavigationMode)

struct Navigation
{
    CORVANE_VALUE_TYPE(Navigation)

    NavigationMode get_mode() const { return m_Mode; }
    void set_mode(NavigationMode value) { m_Mode = value; }
    Selectable* get_selectOnUp() const { return m_SelectOnUp; }
    void set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    Selectable* get_selectOnDown() const { return m_SelectOnDown; }
    void set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    Selectable* get_selectOnLeft() const { return m_SelectOnLeft; }
    void set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    Selectable* get_selectOnRight() const { return m_SelectOnRight; }
    void set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }

    // Automatic in every direction, no neighbours named.
    static Navigation get_defaultNavigation();
    // The same mode and the same neighbours by engine object equality (two gone ones are equal).
    bool Equals(const Navigation& other) const;

    NavigationMode m_Mode;
    Selectable* m_SelectOnUp;
    Selectable* m_SelectOnDown;
    Selectable* m_SelectOnLeft;
    Selectable* m_SelectOnRight;
};

inline bool operator==(const Navigation& a, const Navigation& b)
{
    return a.Equals(b);
}
