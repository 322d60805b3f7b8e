#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The host's own views: a tree of rectangles with a transform, hidden flags and one first
// responder, enough for the shell's view controllers, launch screen and keyboard line to be laid
// out and checked without a window system. Main thread only.
namespace shell
{
struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding both; an empty rectangle (no width or height) adds nothing.
Rect RectUnion(const Rect& first, const Rect& second);

// The matrix [a b 0; c d 0; tx ty 1] applied to row vectors.
struct AffineTransform
{
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const AffineTransform&) const = default;
};

AffineTransform AffineTransformMakeRotation(double angle);
// first, then second.
AffineTransform AffineTransformConcat(const AffineTransform& first, const AffineTransform& second);
// The identity for a transform that cannot be inverted.
AffineTransform AffineTransformInvert(const AffineTransform& transform);

// Whether view changes animate; off while a rotation that the system does not animate runs.
bool AreViewAnimationsEnabled();
void SetViewAnimationsEnabled(bool enabled);

// Autoresizing bits: a view with flexible width or height grows and shrinks with its superview.
constexpr uint32_t kViewAutoresizingFlexibleWidth = 2;
constexpr uint32_t kViewAutoresizingFlexibleHeight = 16;
constexpr uint32_t kViewAutoresizingFlexibleSize = kViewAutoresizingFlexibleWidth | kViewAutoresizingFlexibleHeight;

// Whether the screen under a view measures the force of touches.
enum ForceTouchCapability : int32_t
{
    kForceTouchUnavailable = 1,
    kForceTouchAvailable = 2,
};

class View
{
public:
    explicit View(const Rect& frame = Rect());
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The frame sets the bounds' size; the bounds set the frame's size around its origin. A change
    // of size resizes the subviews with flexible width or height by as much and lays the view out.
    const Rect& GetFrame() const { return m_Frame; }
    void SetFrame(const Rect& frame);
    const Rect& GetBounds() const { return m_Bounds; }
    void SetBounds(const Rect& bounds);
    const AffineTransform& GetTransform() const { return m_Transform; }
    void SetTransform(const AffineTransform& transform) { m_Transform = transform; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    double GetContentScaleFactor() const { return m_ContentScaleFactor; }
    void SetContentScaleFactor(double scale) { m_ContentScaleFactor = scale; }
    uint32_t GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(uint32_t mask) { m_AutoresizingMask = mask; }
    int32_t GetForceTouchCapability() const { return m_ForceTouchCapability; }
    void SetForceTouchCapability(int32_t capability) { m_ForceTouchCapability = capability; }
    // A view that handles its own touches (a text input, a toolbar) keeps them from the views it
    // lies on and from the game: each event of a finger that came down on it reaches
    // TakeOwnTouch, at the finger's point in the view's bounds. What the view does with a touch
    // is its owner's business, so the view itself stays as it is.
    bool HandlesOwnTouches() const { return m_HandlesOwnTouches; }
    void SetHandlesOwnTouches(bool handles) { m_HandlesOwnTouches = handles; }
    virtual void TakeOwnTouch(int32_t /*phase*/, double /*x*/, double /*y*/) const {}

    // The view is not owned: its owner keeps it alive while it is in the tree. Removing a view
    // that holds the input focus, or whose subview holds it, takes the focus away; moving it to
    // another superview keeps it.
    void AddSubview(View& view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View& view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*>& GetSubviews() const { return m_Subviews; }

    virtual void LayoutSubviews() { ++m_LayoutCount; }
    int GetLayoutCount() const { return m_LayoutCount; }

    // One view at a time holds the text input focus. The view that loses it, by resigning, by
    // another view taking it or by leaving the tree, is told through DidResignFirstResponder.
    void BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;
    virtual void DidResignFirstResponder() {}

    // A rectangle of this view's bounds in the other view's bounds, through the views' frames
    // (transforms other than the identity are not followed).
    Rect ConvertRectToView(const Rect& rect, const View& other) const;
    // The view's bounds origin in the coordinates of its topmost superview (the window's points
    // when the view is in a window).
    void OriginInRoot(double& x, double& y) const;

    // The frontmost, deepest visible view under a point of this view's bounds: a subview, else
    // this view; null when the point is outside this view or the view is hidden.
    const View* HitTest(double x, double y) const;

private:
    // Grows the subviews with flexible width or height by the change of this view's size.
    void ResizeSubviews(double widthChange, double heightChange);
    // Takes the view out of its superview's subviews, leaving the focus where it is.
    void Detach();
    // Whether the view is this one or lies inside it.
    bool Contains(const View* view) const;

    Rect m_Frame;
    Rect m_Bounds;
    AffineTransform m_Transform;
    bool m_Hidden = false;
    double m_ContentScaleFactor = 1;
    uint32_t m_AutoresizingMask = 0;
    int32_t m_ForceTouchCapability = kForceTouchUnavailable;
    bool m_HandlesOwnTouches = false;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
    int m_LayoutCount = 0;
};

// What a rotation animation tells the view controllers: the transform from the old interface to
// the new one, and the steps to run when the animation completes.
class TransitionCoordinator
{
public:
    explicit TransitionCoordinator(const AffineTransform& target) : m_Target(target) {}
    const AffineTransform& GetTargetTransform() const { return m_Target; }
    void AnimateAlongside(std::function<void()> completion) { m_Completions.push_back(std::move(completion)); }
    // Ends the animation: the completion steps run in order.
    void Complete();

private:
    AffineTransform m_Target;
    std::vector<std::function<void()>> m_Completions;
};

struct Size
{
    double width = 0;
    double height = 0;
};

class ViewController
{
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    ViewController* GetPresentedViewController() const { return m_Presented; }
    void SetPresentedViewController(ViewController* presented) { m_Presented = presented; }
    // The orientation the controller's interface is shown in (0 before the host says).
    int32_t GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int32_t orientation) { m_InterfaceOrientation = orientation; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

    virtual bool ShouldAutorotate() const { return true; }
    // Every orientation but upside down.
    virtual int32_t SupportedInterfaceOrientations() const { return 26; }
    virtual bool PrefersStatusBarHidden() const { return false; }
    virtual int32_t PreferredStatusBarStyle() const { return 0; }
    virtual void ViewWillAppear() {}
    virtual void ViewDidAppear() {}
    virtual void ViewWillDisappear() {}
    virtual void ViewDidDisappear() {}
    virtual void ViewDidLayoutSubviews() {}

    // The host's rotation calls: the installed handler when there is one, else the controller's
    // own implementation.
    void WillRotateToInterfaceOrientation(int32_t orientation, double duration);
    void DidRotateFromInterfaceOrientation(int32_t orientation);
    void ViewWillTransitionToSize(const Size& size, TransitionCoordinator* coordinator);

    // The controller's own implementations, which installed handlers call last; each is counted.
    void BaseWillRotate(int32_t orientation, double duration);
    void BaseDidRotate(int32_t orientation);
    void BaseWillTransition(const Size& size, TransitionCoordinator* coordinator);
    int GetBaseRotationCalls() const { return m_BaseRotationCalls; }

    using WillRotateHandler = std::function<void(ViewController&, int32_t orientation, double duration)>;
    using DidRotateHandler = std::function<void(ViewController&, int32_t fromOrientation)>;
    using TransitionHandler = std::function<void(ViewController&, const Size&, TransitionCoordinator*)>;
    void SetWillRotateHandler(WillRotateHandler handler) { m_WillRotate = std::move(handler); }
    void SetDidRotateHandler(DidRotateHandler handler) { m_DidRotate = std::move(handler); }
    void SetTransitionHandler(TransitionHandler handler) { m_Transition = std::move(handler); }
    bool HasTransitionHandler() const { return static_cast<bool>(m_Transition); }
    bool HasRotateHandlers() const { return m_WillRotate && m_DidRotate; }

private:
    View* m_View = nullptr;
    ViewController* m_Presented = nullptr;
    int32_t m_InterfaceOrientation = 0;
    bool m_WantsFullScreenLayout = false;
    int m_BaseRotationCalls = 0;
    WillRotateHandler m_WillRotate;
    DidRotateHandler m_DidRotate;
    TransitionHandler m_Transition;
};

class Window : public View
{
public:
    using View::View;
    ~Window() override;

    // The window the host's touches land on: the last made key, until it goes away.
    void MakeKeyAndVisible();
    static Window* GetKeyWindow();

    ViewController* GetRootViewController() const { return m_Root; }
    // The new root's interface takes the orientation the window is shown in when it supports it;
    // otherwise the window turns to the root's. The old root's view disappears and the new one's
    // appears, each told before and after.
    void SetRootViewController(ViewController* controller);
    int32_t GetStatusBarOrientation() const { return m_StatusBarOrientation; }
    void SetStatusBarOrientation(int32_t orientation) { m_StatusBarOrientation = orientation; }
    // In points: 0 while the root controller hides the status bar (or there is none).
    double GetStatusBarHeight() const;

private:
    ViewController* m_Root = nullptr;
    int32_t m_StatusBarOrientation = 1;
};
}
