#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

// A screen-space element drawn by a camera's GUI layer after the scene. Enabling and disabling
// only queue a change in the GUI element registry; the next GUI layer render applies it.
class GUIElement : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 133;
    static constexpr char kClassName[] = "GUIElement";

    GUIElement(MemoryLabel label, ObjectCreationMode mode);
    ~GUIElement() override;

    int32_t GetDynamicClassID() const override;

    // Draws the element into the camera's pixel rectangle. An element kind whose drawing is not
    // built yet draws nothing.
    virtual void Draw(const Rectf& cameraRect);
    // The element's rectangle in screen pixels for the camera's pixel rectangle; empty for an
    // element kind whose layout is not built yet, so it is never hit.
    virtual Rectf GetScreenRect(const Rectf& cameraRect);

    // The point lies in the element's screen rectangle: left and bottom edges inside, right and top
    // edges outside; a NaN never hits.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
};

template<>
inline constexpr bool kIsAbstractClass<GUIElement> = true;
