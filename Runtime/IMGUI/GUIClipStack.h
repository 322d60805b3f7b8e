#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"

#include <vector>

struct InputEvent;

// One clip area: where it is on screen, cut to its parent, and the offsets its children inherit.
struct GUIClipEntry
{
    // Screen coordinates, already cut to the parent; width and height never negative.
    Rectf physicalRect;
    // As pushed, in the parent's local coordinates.
    Rectf rect;
    Vector2f scrollOffset;
    // Sum of the scroll offsets from the root.
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

// The clip areas of groups, scroll views and windows of one display's GUI. It turns the event's
// mouse position into the local coordinates of the top area, keeps the visible rect drawing culls
// against, and points the clip mask at it. Errors are logged and do not stop the pass.
class GUIClipStack
{
public:
    GUIClipStack();

    // Starts a GUI call: identity matrix, only the root area, the event read in root coordinates.
    void Begin(InputEvent& event);
    // Ends a GUI call, reports pushes and pops out of balance, and gives the event back its
    // absolute mouse position and delta.
    void End(InputEvent& event);
    // The scroll offset is corrected for an area that starts outside its parent.
    void Push(InputEvent& event, const Rectf& rect, Vector2f& scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    // Drops every area without the balance test (after a failed GUI call).
    void Clear();
    // A matrix without an inverse is refused with a logged error.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }

    // The top area in its own local coordinates.
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    // Whether the mouse lies in the top area's physical rect.
    bool IsMouseInside() const { return m_MouseInside; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    // Null when empty.
    const GUIClipEntry* GetTopEntry() const;
    // The absolute point in the top area's local coordinates; (0, 0) when empty.
    Vector2f LocalPoint(const Vector2f& absolutePoint) const;

private:
    void Apply(InputEvent& event, const GUIClipEntry& top);

    std::vector<GUIClipEntry, stl_allocator<GUIClipEntry, MemoryLabel::Utility>> m_Entries;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_PreviousAbsoluteMousePosition;
    Rectf m_VisibleRect;
    bool m_MouseInside;
};

// The clip rect drawing is cut to (process-wide): it sets the matrix that maps GUI points onto
// the clip mask, texels 1 to 14 inside the rect, the transparent border outside.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();
const Matrix4x4f& GetGUIClipTextureMatrix();
