/*
 * Implements a tree of unowned views, the controllers' rotation calls and the window that shows a
 * root controller. Size changes run down the tree, from SetFrame or SetBounds through
 * ResizeSubviews into each flexible child's SetFrame; coordinates are summed upwards by
 * OriginInRoot and translated downwards by HitTest. The focused view and the key window are
 * process-wide raw pointers, which the destructors clear when the object they name goes away.
 */
#include "Platform/Shell/ViewTree.h"

#include <algorithm>
#include <cmath>

namespace shell
{
namespace
{
View* g_FirstResponder = nullptr;
Window* g_KeyWindow = nullptr;
bool g_AnimationsEnabled = true;

bool IsEmpty(const Rect& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

// Gives the focus to the view (null: nobody) and tells the view that had it.
void MoveFocus(View* to)
{
    View* from = g_FirstResponder;
    if (from == to)
        return;
    // The new holder is stored before the old one is told, so the callback already sees itself
    // without focus and may move the focus again.
    g_FirstResponder = to;
    if (from != nullptr)
        from->DidResignFirstResponder();
}
}

bool AreViewAnimationsEnabled()
{
    return g_AnimationsEnabled;
}

void SetViewAnimationsEnabled(bool enabled)
{
    g_AnimationsEnabled = enabled;
}

Rect RectUnion(const Rect& first, const Rect& second)
{
    if (IsEmpty(first))
        return second;
    if (IsEmpty(second))
        return first;
    const double left = std::min(first.x, second.x);
    const double top = std::min(first.y, second.y);
    const double right = std::max(first.x + first.width, second.x + second.width);
    const double bottom = std::max(first.y + first.height, second.y + second.height);
    // {0, 0, 10, 10} and {5, 5, 10, 10} give {0, 0, 15, 15}. Two empty rectangles give the second
    // one.
    return {left, top, right - left, bottom - top};
}

AffineTransform AffineTransformMakeRotation(double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    // Order matters because t1's translation passes through t2: moving by 10 and then scaling by 2
    // gives tx 20, the reverse order gives 10.
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    if (determinant == 0)
        return AffineTransform();
    const double a = t.d / determinant;
    const double b = -t.b / determinant;
    const double c = -t.c / determinant;
    const double d = t.a / determinant;
    // The translation is undone in the inverse's scale: for a = d = 2 and tx = 10, a becomes 0.5
    // and tx -5, so 3 maps to 16 and back to 3.
    return {a, b, c, d, -(t.tx * a + t.ty * c), -(t.tx * b + t.ty * d)};
}

View::View(const Rect& frame) : m_Frame(frame), m_Bounds{0, 0, frame.width, frame.height} {}

View::~View()
{
    // A view going away tells nobody: what it would tell may be gone with it.
    if (g_FirstResponder == this)
        g_FirstResponder = nullptr;
    Detach();
    // Subviews are not owned and may outlive this view, so their links to it are cleared and each
    // becomes the root of its own subtree.
    for (View* child : m_Subviews)
        child->m_Superview = nullptr;
}

void View::SetFrame(const Rect& frame)
{
    // Measured before the bounds are overwritten. A frame that only moves gives zero changes and
    // so no layout; the bounds' origin is kept.
    const double widthChange = frame.width - m_Bounds.width;
    const double heightChange = frame.height - m_Bounds.height;
    m_Frame = frame;
    m_Bounds.width = frame.width;
    m_Bounds.height = frame.height;
    ResizeSubviews(widthChange, heightChange);
}

void View::SetBounds(const Rect& bounds)
{
    const double widthChange = bounds.width - m_Bounds.width;
    const double heightChange = bounds.height - m_Bounds.height;
    // The frame keeps its centre: {0, 0, 100, 50} with bounds resized to 60 x 30 becomes {20, 10,
    // 60, 30}. Changing only the bounds' origin leaves the frame in place.
    const double centreX = m_Frame.x + m_Frame.width / 2;
    const double centreY = m_Frame.y + m_Frame.height / 2;
    m_Bounds = bounds;
    m_Frame = {centreX - bounds.width / 2, centreY - bounds.height / 2, bounds.width, bounds.height};
    ResizeSubviews(widthChange, heightChange);
}

void View::ResizeSubviews(double widthChange, double heightChange)
{
    if (widthChange == 0 && heightChange == 0)
        return;
    // A copy: a subview's layout may add or remove subviews of this view.
    const std::vector<View*> subviews = m_Subviews;
    for (View* child : subviews)
    {
        Rect frame = child->m_Frame;
        // Each flexible child takes the whole change, not a share. The clamp loses what goes below
        // zero: width 10 changed by -30 and then +30 ends at 30.
        if ((child->m_AutoresizingMask & kViewAutoresizingFlexibleWidth) != 0)
            frame.width = std::max(0.0, frame.width + widthChange);
        if ((child->m_AutoresizingMask & kViewAutoresizingFlexibleHeight) != 0)
            frame.height = std::max(0.0, frame.height + heightChange);
        if (!(frame == child->m_Frame))
            child->SetFrame(frame);
    }
    // Runs after the children have their new frames, so an override lays out from current sizes.
    LayoutSubviews();
}

void View::AddSubview(View& view)
{
    // Leaving the old superview first keeps a view from being listed twice; adding it again to the
    // same superview moves it to the front.
    view.Detach();
    view.m_Superview = this;
    m_Subviews.push_back(&view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    Detach();
    // Detaching cut only the link above this view, so the walk up from the focused view still
    // finds it. With no focused view Contains is false and nothing happens.
    if (Contains(g_FirstResponder))
        MoveFocus(nullptr);
}

bool View::Contains(const View* view) const
{
    for (; view != nullptr; view = view->m_Superview)
        if (view == this)
            return true;
    return false;
}

void View::Detach()
{
    if (m_Superview == nullptr)
        return;
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View& view)
{
    // Without this check the push below would list a view whose superview is another one.
    if (view.m_Superview != this)
        return;
    m_Subviews.erase(std::remove(m_Subviews.begin(), m_Subviews.end(), &view), m_Subviews.end());
    m_Subviews.push_back(&view);
}

void View::BecomeFirstResponder()
{
    MoveFocus(this);
}

void View::ResignFirstResponder()
{
    if (g_FirstResponder == this)
        MoveFocus(nullptr);
}

bool View::IsFirstResponder() const
{
    return g_FirstResponder == this;
}

void View::OriginInRoot(double& x, double& y) const
{
    // Yields where the local point (0, 0) lies in the root: bounds x 5 and frame x 30 under a root
    // with bounds x 10 give -5 + 30 - 10 = 15.
    x = -m_Bounds.x;
    y = -m_Bounds.y;
    for (const View* view = this; view->m_Superview != nullptr; view = view->m_Superview)
    {
        x += view->m_Frame.x - view->m_Superview->m_Bounds.x;
        y += view->m_Frame.y - view->m_Superview->m_Bounds.y;
    }
}

Rect View::ConvertRectToView(const Rect& rect, const View& other) const
{
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
    OriginInRoot(fromX, fromY);
    other.OriginInRoot(toX, toY);
    // Both origins must be measured from the same root for the difference to mean anything.
    return {rect.x + fromX - toX, rect.y + fromY - toY, rect.width, rect.height};
}

const View* View::HitTest(double x, double y) const
{
    // The far edges are excluded, so views that touch never share a point. Children are tried only
    // after this test, so their parts outside these bounds get no hits.
    if (m_Hidden || x < m_Bounds.x || y < m_Bounds.y || x >= m_Bounds.x + m_Bounds.width ||
        y >= m_Bounds.y + m_Bounds.height)
        return nullptr;
    // The last subview is the frontmost, hence the reverse walk.
    for (auto child = m_Subviews.rbegin(); child != m_Subviews.rend(); ++child)
    {
        const View& view = **child;
        // With x 50, a child at frame x 30 and bounds x 5 is asked about 25.
        const double childX = x - view.m_Frame.x + view.m_Bounds.x;
        const double childY = y - view.m_Frame.y + view.m_Bounds.y;
        if (const View* hit = view.HitTest(childX, childY))
            return hit;
    }
    return this;
}

void TransitionCoordinator::Complete()
{
    std::vector<std::function<void()>> completions;
    // Swapping first means a step may add further steps without disturbing the loop; those wait
    // for the next Complete, and none runs twice.
    completions.swap(m_Completions);
    for (const std::function<void()>& completion : completions)
        completion();
}

ViewController::~ViewController() = default;

void ViewController::WillRotateToInterfaceOrientation(int32_t orientation, double duration)
{
    // A handler replaces the base call, so it must call BaseWillRotate itself; calling this method
    // again would re-enter the handler.
    if (m_WillRotate)
        m_WillRotate(*this, orientation, duration);
    else
        BaseWillRotate(orientation, duration);
}

void ViewController::DidRotateFromInterfaceOrientation(int32_t orientation)
{
    if (m_DidRotate)
        m_DidRotate(*this, orientation);
    else
        BaseDidRotate(orientation);
}

void ViewController::ViewWillTransitionToSize(const Size& size, TransitionCoordinator* coordinator)
{
    if (m_Transition)
        m_Transition(*this, size, coordinator);
    else
        BaseWillTransition(size, coordinator);
}

void ViewController::BaseWillRotate(int32_t, double)
{
    ++m_BaseRotationCalls;
}

void ViewController::BaseDidRotate(int32_t)
{
    ++m_BaseRotationCalls;
}

void ViewController::BaseWillTransition(const Size&, TransitionCoordinator*)
{
    ++m_BaseRotationCalls;
}

Window::~Window()
{
    if (g_KeyWindow == this)
        g_KeyWindow = nullptr;
}

void Window::MakeKeyAndVisible()
{
    g_KeyWindow = this;
    SetHidden(false);
}

Window* Window::GetKeyWindow()
{
    return g_KeyWindow;
}

void Window::SetRootViewController(ViewController* controller)
{
    ViewController* previous = m_Root;
    if (controller == previous)
        return;
    m_Root = controller;
    if (controller != nullptr)
    {
        // A root that does not take the window's orientation turns the window to its own.
        if ((controller->SupportedInterfaceOrientations() & (1 << m_StatusBarOrientation)) != 0 ||
            controller->GetInterfaceOrientation() == 0)
            controller->SetInterfaceOrientation(m_StatusBarOrientation);
        else
            m_StatusBarOrientation = controller->GetInterfaceOrientation();
    }
    // Both controllers get their "will" call before either gets its "did" call, and
    // GetRootViewController already returns the new root throughout.
    if (previous != nullptr)
        previous->ViewWillDisappear();
    if (controller != nullptr)
        controller->ViewWillAppear();
    if (previous != nullptr)
        previous->ViewDidDisappear();
    if (controller != nullptr)
        controller->ViewDidAppear();
}

double Window::GetStatusBarHeight() const
{
    return m_Root == nullptr || m_Root->PrefersStatusBarHidden() ? 0 : 20;
}
}
