#pragma once

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

// The abstract component that plays a playable tree. It holds no graph yet: the animator is its only
// subclass and keeps its own played states until the director drives it.
class DirectorPlayer : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 320;
    static constexpr char kClassName[] = "DirectorPlayer";

    DirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
};

template<>
inline constexpr bool kIsAbstractClass<DirectorPlayer> = true;
