#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

// A screen-space element drawn by a camera's GUI layer after the scene. Enabled elements on
// active game objects are listed for the GUI layers to draw, in the order they were enabled.
class GUIElement : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 133;
    static constexpr char kClassName[] = "GUIElement";

    GUIElement(MemoryLabel label, ObjectCreationMode mode);
    ~GUIElement() override;

    int32_t GetDynamicClassID() const override;

    static const dynamic_array<GUIElement*>& GetActiveElements();

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
};

template<>
inline constexpr bool kIsAbstractClass<GUIElement> = true;
