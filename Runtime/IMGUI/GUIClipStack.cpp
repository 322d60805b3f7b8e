/*
 * Nests GUI areas and translates between screen and area coordinates. Begin reads the absolute
 * mouse from the event and lays down the root, Push cuts a child to its parent, Pop returns to the
 * parent, and End restores the event's absolute mouse. Begin, Push, Pop and SetMatrix go through
 * Apply, which rewrites the mouse in the top area's units, loads the device matrices on a repaint
 * and publishes the visible rect. SetGUIClipRect turns that rect into the matrix the clip shaders
 * read. Begin has to precede the first Push, which refuses an empty stack.
 */
#include "Runtime/IMGUI/GUIClipStack.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClipMaterials.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int32_t kClipEventScrollWheel = 6;
constexpr int32_t kClipEventRepaint = 7;
constexpr int32_t kClipEventIgnore = 11;
constexpr int32_t kClipEventUsed = 12;

// Far enough out that nothing a GUI draws is cut by the root; its scroll offset cancels its corner,
// so a child at local (x, y) lies at screen (x, y).
const GUIClipEntry kRootClipEntry = {Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f),
                                     Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), Vector2f(10000.0f, 10000.0f),
                                     Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f)};

// Maps a point with z = 0 and divides by w, so perspective matrices work too. A w of nearly 0 has
// no usable projection and yields the origin instead of a division by zero.
Vector2f ProjectClipPoint(const Matrix4x4f& m, float x, float y)
{
    const float w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f((m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3)) / w,
                    (m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3)) / w);
}

// Draws in the top area's local units: its origin lands on its physical corner through the GUI
// matrix, on the whole screen's viewport.
void SetClipDeviceTransform(const GUIClipEntry& top, const Matrix4x4f& guiMatrix)
{
    GfxDevice* device = GetGfxDevice();
    const ScreenManager* screen = GetScreenManager();
    if (device == nullptr || screen == nullptr || screen->GetWidth() <= 0 || screen->GetHeight() <= 0)
        return;
    const float screenWidth = static_cast<float>(screen->GetWidth());
    const float screenHeight = static_cast<float>(screen->GetHeight());
    const Rectf& physical = top.physicalRect;
    // The viewport stays the whole screen while the projection spans just the area's size, so
    // drawing is shrunk by area / screen to cancel that. Example: an area 200 wide at x = 100 on
    // an 800-wide screen, unscrolled and with an identity matrix, has scale 0.25 and corner 100.
    // Local x becomes 0.25x + 25, and the range 0 to 200 spread over 800 pixels puts it at pixel x
    // + 100.
    const Vector2f scale(std::max(physical.width, 0.0f) / screenWidth, std::max(physical.height, 0.0f) / screenHeight);
    const Vector2f corner =
        ProjectClipPoint(guiMatrix, physical.x - top.renderOffset.x, physical.y - top.renderOffset.y);
    const Vector2f scrolled = ProjectClipPoint(guiMatrix, -top.scrollOffset.x, -top.scrollOffset.y);
    Matrix4x4f placement, step;
    placement.SetTranslate(Vector3f(scale.x * corner.x, scale.y * corner.y, 0.0f));
    placement *= step.SetScale(Vector3f(scale.x, scale.y, 1.0f));
    const float left = scale.x * scrolled.x;
    const float upper = scale.y * scrolled.y;
    Matrix4x4f projection;
    // The larger y is passed as the bottom, so y grows downwards as in GUI coordinates.
    projection.SetOrtho(left, left + physical.width, upper + physical.height, upper, -1.0f, 100.0f);
    projection *= placement;
    projection *= guiMatrix;
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetViewport(RectInt{0, 0, screen->GetWidth(), screen->GetHeight()});
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(identity);
}

// The right and lower edges are excluded, so a point on the line between two adjoining areas
// belongs to one of them.
bool RectContainsPoint(const Rectf& r, const Vector2f& p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Main thread only, like every GUI pass.
Rectf s_GUIClipRect(0.0f, 0.0f, 0.0f, 0.0f);
Matrix4x4f s_GUIClipTextureMatrix = [] {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}();
}

GUIClipStack::GUIClipStack()
    : m_AbsoluteMousePosition(0.0f, 0.0f),
      m_PreviousAbsoluteMousePosition(0.0f, 0.0f),
      m_VisibleRect(0.0f, 0.0f, 0.0f, 0.0f),
      m_MouseInside(false)
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

const GUIClipEntry* GUIClipStack::GetTopEntry() const
{
    return m_Entries.empty() ? nullptr : &m_Entries.back();
}

// Takes the point back through the GUI matrix, then removes the top area's corner and scroll. With
// an identity matrix, a corner at 100 and a scroll of -20, screen x 150 becomes local 70.
Vector2f GUIClipStack::LocalPoint(const Vector2f& absolutePoint) const
{
    if (m_Entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = m_Entries.back();
    const Vector2f q = ProjectClipPoint(m_InverseMatrix, absolutePoint.x, absolutePoint.y);
    return Vector2f(q.x - top.physicalRect.x - top.scrollOffset.x, q.y - top.physicalRect.y - top.scrollOffset.y);
}

void GUIClipStack::Begin(InputEvent& event)
{
    // Both absolute positions must be read before Apply, which overwrites the event's mouse with
    // local values. They stay fixed until the next Begin, and later local values are derived from
    // them.
    m_AbsoluteMousePosition = event.mousePosition;
    m_PreviousAbsoluteMousePosition = event.mousePosition - event.mouseDelta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Entries.clear();
    m_Entries.push_back(kRootClipEntry);
    Apply(event, m_Entries.back());
}

void GUIClipStack::End(InputEvent& event)
{
    // An ignored or used event takes one entry off without reporting an imbalance. Entries still
    // left are dropped by the next Begin.
    if (event.type == kClipEventIgnore || event.type == kClipEventUsed)
    {
        if (!m_Entries.empty())
            m_Entries.pop_back();
    }
    else if (m_Entries.empty())
    {
        ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        return;
    }
    else
    {
        if (m_Entries.size() > 1)
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
        m_Entries.pop_back();
    }
    event.mousePosition = m_AbsoluteMousePosition;
    // The previous position was made by subtracting the event's delta, so this gives that delta
    // back, a wheel event's scroll amount included.
    event.mouseDelta = m_AbsoluteMousePosition - m_PreviousAbsoluteMousePosition;
}

// The scroll offset is both input and output: the caller gets back the value actually used,
// changed by an overhang or replaced when the offset is reset.
void GUIClipStack::Push(InputEvent& event, const Rectf& rect, Vector2f& scrollOffset, const Vector2f& renderOffset,
                        bool resetOffset)
{
    if (m_Entries.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A copy, because push_back below may move the entries and leave a reference dangling.
    const GUIClipEntry parent = m_Entries.back();
    const Rectf& outer = parent.physicalRect;

    // An area starting outside its parent is cut at the parent's edge; the overhang moves into the
    // scroll offset so its children stay where the caller put them.
    float left = rect.x + outer.x + parent.scrollOffset.x;
    float top = rect.y + outer.y + parent.scrollOffset.y;
    // With a parent at x = 0, unscrolled and wide enough, a child at -30 of width 100 gets left 0,
    // scroll -30 and width 70.
    if (left < outer.x)
    {
        scrollOffset.x += left - outer.x;
        left = outer.x;
    }
    if (top < outer.y)
    {
        scrollOffset.y += top - outer.y;
        top = outer.y;
    }
    const float right = std::min(parent.scrollOffset.x + outer.x + rect.x + rect.width, outer.x + outer.width);
    const float bottom = std::min(parent.scrollOffset.y + outer.y + rect.y + rect.height, outer.y + outer.height);
    // A child wholly beyond its parent's edge gets size 0 rather than a negative one.
    const float width = std::max(left, right) - left;
    const float height = std::max(top, bottom) - top;

    GUIClipEntry entry;
    entry.rect = rect;
    if (!resetOffset)
    {
        entry.physicalRect = Rectf(left, top, width, height);
        entry.scrollOffset = scrollOffset;
        entry.renderOffset = parent.renderOffset + renderOffset;
    }
    else
    {
        // Undo the matrix's scale and translation, so the area draws unscaled in place (windows).
        const float sx = 1.0f / (m_Matrix.Get(0, 0) + 1e-6f);
        // The small addend keeps a scale of 0 from dividing by zero. The area shrinks or grows
        // about its centre: at scale 2, sx is about 0.5, so left 100 and width 200 become 150 and
        // 100.
        const float sy = 1.0f / (m_Matrix.Get(1, 1) + 1e-6f);
        scrollOffset = Vector2f(sx * m_Matrix.Get(0, 3), sy * m_Matrix.Get(1, 3));
        entry.physicalRect =
            Rectf(left + width * (1.0f - sx) * 0.5f, top + height * (1.0f - sy) * 0.5f, width * sx, height * sy);
        entry.scrollOffset = scrollOffset;
        entry.renderOffset = Vector2f(entry.physicalRect.x + scrollOffset.x + renderOffset.x,
                                      entry.physicalRect.y + scrollOffset.y + renderOffset.y);
    }
    // Uses the adjusted scroll offset, so an overhang cut off above counts in the running total as
    // well.
    entry.globalScrollOffset = parent.globalScrollOffset + scrollOffset;
    m_Entries.push_back(entry);
    Apply(event, m_Entries.back());
}

void GUIClipStack::Pop(InputEvent& event)
{
    // The root entry is not Pop's to remove; End takes it off.
    if (m_Entries.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Entries.pop_back();
    Apply(event, m_Entries.back());
}

void GUIClipStack::Clear()
{
    m_Entries.clear();
}

void GUIClipStack::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    // The matrix and its inverse change together or not at all: the mouse goes through the inverse
    // and drawing through the matrix, so a mismatched pair would put hits and pixels in different
    // places.
    if (!Matrix4x4f::Invert_Full(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Entries.empty())
        Apply(event, m_Entries.back());
}

// The entry passed in must be the last on the stack, because LocalPoint reads the stack's top
// itself. The local position is written before the delta, which is computed from it.
void GUIClipStack::Apply(InputEvent& event, const GUIClipEntry& top)
{
    const Vector2f q = ProjectClipPoint(m_InverseMatrix, m_AbsoluteMousePosition.x, m_AbsoluteMousePosition.y);
    event.mousePosition = LocalPoint(m_AbsoluteMousePosition);
    m_MouseInside = RectContainsPoint(top.physicalRect, q);
    // A wheel event's delta is a scroll amount, not a pointer movement.
    if (event.type != kClipEventScrollWheel)
        event.mouseDelta = event.mousePosition - LocalPoint(m_PreviousAbsoluteMousePosition);
    // In local units the visible part starts at the negated scroll: a scroll of -20 shows local
    // coordinates from 20 on.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.physicalRect.width, top.physicalRect.height);
    if (event.type == kClipEventRepaint)
        SetClipDeviceTransform(top, m_Matrix);
    SetGUIClipRect(m_VisibleRect);
}

void SetGUIClipRect(const Rectf& rect)
{
    s_GUIClipRect = rect;
    // 14 of the mask's 16 texels span the rect; the half-texel border keeps outside points transparent.
    const float sx = rect.width > 0.0f ? 0.875f / rect.width : std::numeric_limits<float>::infinity();
    // An empty side gets an infinite scale, which throws points off the rect's edge far outside
    // the mask.
    const float sy = rect.height > 0.0f ? 0.875f / rect.height : std::numeric_limits<float>::infinity();
    Matrix4x4f& m = s_GUIClipTextureMatrix;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    // Example: x = 20 and width 140 give a scale of 0.00625 and an offset of -0.0625, so 20 maps
    // to 0.0625 and 160 to 0.9375, the two edges of the mask's opaque centre.
    m.Get(0, 0) = sx;
    // A zero-sized rect at the origin keeps a finite offset rather than 0 x infinity.
    m.Get(0, 3) = 0.0625f - (rect.x == 0.0f ? 0.0f : rect.x * sx);
    m.Get(1, 1) = sy;
    m.Get(1, 3) = 0.0625f - (rect.y == 0.0f ? 0.0f : rect.y * sy);
    m.Get(2, 3) = 1.0f;
    m.Get(3, 3) = 1.0f;
    // Must come last, since the upload reads the finished matrix back through
    // GetGUIClipTextureMatrix.
    UploadGUIClipMatrix();
}

const Rectf& GetGUIClipRect()
{
    return s_GUIClipRect;
}

const Matrix4x4f& GetGUIClipTextureMatrix()
{
    return s_GUIClipTextureMatrix;
}
