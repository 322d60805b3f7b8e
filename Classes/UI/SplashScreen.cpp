/*
 * Shows the launch picture on a window, keeps it right while the interface turns, and takes it
 * down again; a small activity indicator is managed beside it. ShowLaunchScreen makes a
 * controller, whose create computes the shared flags, builds the splash view and installs both on
 * the window. The view then looks for a nib, a catalog image or a loose png, in that order. The
 * rotation callbacks work through the same flags and the global view, so they do nothing to the
 * picture once HideLaunchScreen has cleared it. Views and controllers here are held by plain
 * pointers, which makes the order of teardown matter.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/Shell/DataAsset.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace
{
// Written by SplashScreenController::create and kept after the launch screen is hidden;
// updateOrientation and the rotation callbacks depend on it.
LaunchScreenFlags g_Flags;
// Owned, and never destroyed by the exit path, whose order of static destruction is not ours.
SplashScreen* g_SplashView = nullptr;
SplashScreenController* g_SplashController = nullptr;
// The window the launch screen is shown on, whose root controller it is.
shell::Window* g_SplashWindow = nullptr;
ActivityIndicator* g_Indicator = nullptr;

bool IsPortrait(int32_t orientation)
{
    return orientation == 1 || orientation == 2;
}

bool IsLandscape(int32_t orientation)
{
    return orientation == 3 || orientation == 4;
}

bool HasSide(const LaunchScreenDevice& device, double side)
{
    // Either side may match, so 414 x 736 and 736 x 414 count as the same device. The comparison
    // is exact.
    return device.width == side || device.height == side;
}

const char* NibName(int32_t idiom)
{
    return idiom == kDeviceIdiomPhone ? "LaunchScreen-iPhone" : "LaunchScreen-iPad";
}

// "-700" from 7.0 on: the pictures made for the flat look.
const char* VersionPart(const LaunchScreenDevice& device)
{
    return device.os.atLeast7_0 ? "-700" : "";
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The bundle resource "<name>.<type>" when the bundle has it, else "".
std::string BundleResource(const std::string& bundlePath, const std::string& name, const char* type)
{
    const std::string path = bundlePath + "/" + name + "." + type;
    return IsRegularFile(path) ? path : std::string();
}

// The launch picture's rotation steps.
void SplashWillRotate(shell::ViewController& controller, int32_t orientation, double duration)
{
    // A picture that rotates is chosen anew before the turn; a fixed one is handled after it, in
    // SplashDidRotate.
    if (g_Flags.rotatesLaunchImage && SplashScreen::Instance() != nullptr)
        SplashScreen::Instance()->updateOrientation(ClampOrientation(orientation));
    controller.BaseWillRotate(orientation, duration);
}

void TurnFixedSplash(shell::ViewController& controller)
{
    // Holds a fixed picture still by turning it against the interface. From 8.0 on, with the
    // interface in orientation 3 and a target of 1, the view is rotated by -90 degrees.
    if (!g_Flags.rotatesLaunchImage && SplashScreen::Instance() != nullptr)
        ApplyOrientationToView(controller, *SplashScreen::Instance(), g_Flags.landscapeNibOnly ? 3 : 1);
}

void SplashDidRotate(shell::ViewController& controller, int32_t fromOrientation)
{
    TurnFixedSplash(controller);
    controller.BaseDidRotate(fromOrientation);
}

void SplashWillTransition(shell::ViewController& controller, const shell::Size& size,
                          shell::TransitionCoordinator* coordinator)
{
    // Without a coordinator the transform is all zeros; its angle reads as 0 degrees, so the
    // orientation stays as it is.
    const shell::AffineTransform target =
        coordinator != nullptr ? coordinator->GetTargetTransform() : shell::AffineTransform{0, 0, 0, 0, 0, 0};
    const int32_t next = OrientationAfterTransform(ClampOrientation(controller.GetInterfaceOrientation()), target);
    if (g_Flags.rotatesLaunchImage && SplashScreen::Instance() != nullptr)
        SplashScreen::Instance()->updateOrientation(next);
    // The closure holds the controller by reference, so the controller must outlive the
    // transition.
    if (coordinator != nullptr)
        coordinator->AnimateAlongside([&controller] { TurnFixedSplash(controller); });
    controller.BaseWillTransition(size, coordinator);
}
}

const char* GetLaunchStoryboardName()
{
    // The result points into the bundle information's own string; the caller does not own it.
    const std::string* name = GetBundleInfoString("UILaunchStoryboardName");
    return name != nullptr ? name->c_str() : nullptr;
}

LaunchScreenFlags ComputeLaunchScreenFlags(const LaunchScreenDevice& device)
{
    LaunchScreenFlags flags;
    // A bundle without this list leaves all four orientations unsupported.
    if (const std::vector<std::string>* supported = GetBundleInfoStrings("UISupportedInterfaceOrientations"))
    {
        auto has = [supported](const char* name) {
            return std::find(supported->begin(), supported->end(), name) != supported->end();
        };
        flags.supportsPortrait = has("UIInterfaceOrientationPortrait");
        flags.supportsPortraitUpsideDown = has("UIInterfaceOrientationPortraitUpsideDown");
        flags.supportsLandscapeRight = has("UIInterfaceOrientationLandscapeRight");
        flags.supportsLandscapeLeft = has("UIInterfaceOrientationLandscapeLeft");
    }
    // Everything but a phone rotates its picture, and so does a phone with a 736-point side.
    flags.rotatesLaunchImage = device.idiom != kDeviceIdiomPhone || HasSide(device, 736);
    const char* storyboard = GetLaunchStoryboardName();
    // The storyboard must bear exactly the nib name for this idiom; any other name falls back to
    // pictures, as does a system before 8.0.
    flags.usesLaunchNib =
        storyboard != nullptr && device.os.atLeast8_0 && std::string(storyboard) == NibName(device.idiom);
    flags.landscapeNibOnly = flags.usesLaunchNib && !flags.supportsPortrait && !flags.supportsPortraitUpsideDown;
    return flags;
}

std::string LaunchImageOrientationPart(const LaunchScreenFlags& flags, int32_t orientation)
{
    if (!flags.rotatesLaunchImage)
        return "";
    const bool portrait = flags.supportsPortrait || flags.supportsPortraitUpsideDown;
    const bool landscape = flags.supportsLandscapeRight || flags.supportsLandscapeLeft;
    if (IsPortrait(orientation) && portrait)
        return "-Portrait";
    if (IsLandscape(orientation) && landscape)
        return "-Landscape";
    // The orientation is unknown or not supported, so the name follows what the bundle does
    // support: a landscape-only bundle asked for orientation 1 gets "-Landscape".
    return portrait ? "-Portrait" : "-Landscape";
}

std::string LaunchImageCatalogName(const LaunchScreenDevice& device)
{
    if (device.idiom == kDeviceIdiomPad)
        return "LaunchImage~iPad";
    if (device.idiom != kDeviceIdiomPhone)
        return "LaunchImage";
    if (HasSide(device, 568))
        return "LaunchImage~568h";
    if (HasSide(device, 667))
        return "LaunchImage~667h";
    if (HasSide(device, 736))
        return "LaunchImage~736h";
    return "LaunchImage";
}

std::string LaunchImageResourceName(const LaunchScreenDevice& device, const std::string& orientationPart)
{
    char name[128];
    if (device.idiom == kDeviceIdiomPad)
    {
        // The scale is capped at 2, as this name has no "@3x" form. From 7.0 on, a pad at scale 2
        // with "-Portrait" gives "LaunchImage-700-Portrait@2x~ipad".
        std::snprintf(name, sizeof name, "LaunchImage%s%s%s~ipad", VersionPart(device), orientationPart.c_str(),
                      std::min(device.scale, 2.0) > 1 ? "@2x" : "");
        return name;
    }
    // Scales between the steps round up, so 1.5 takes "@2x", and anything above 3 counts as 3. A
    // 414 x 736 phone at scale 3 with "-Portrait" ends as "LaunchImage-800-Portrait-736h@3x".
    const double scale = std::min(device.scale, 3.0);
    const char* scalePart = scale <= 1 ? "" : scale <= 2 ? "@2x" : "@3x";
    const char* sizePart = "";
    const char* versionPart = VersionPart(device);
    if (HasSide(device, 568))
        sizePart = "-568h";
    else if (HasSide(device, 667))
    {
        sizePart = "-667h";
        versionPart = "-800";
        // The 667-point pictures exist only at twice the scale.
        if (device.scale > 2)
            scalePart = "@2x";
    }
    else if (HasSide(device, 736))
    {
        sizePart = "-736h";
        versionPart = "-800";
    }
    std::snprintf(name, sizeof name, "LaunchImage%s%s%s%s", versionPart, orientationPart.c_str(), sizePart, scalePart);
    return name;
}

SplashScreen::SplashScreen(const shell::Rect& frame, const LaunchScreenDevice& device) : View(frame), m_Device(device)
{
}

SplashScreen::~SplashScreen()
{
    // Does nothing more when HideLaunchScreen has already freed them, since both pointers are null
    // by then.
    FreeSubviews();
}

void SplashScreen::updateOrientation(int32_t orientation)
{
    const std::string orientationPart = LaunchImageOrientationPart(g_Flags, orientation);
    const char* nib = NibName(m_Device.idiom);
    // The flag alone is not enough: the nib file must also be in the bundle, or the pictures below
    // are used. The nib's view does not depend on the orientation.
    if (g_Flags.usesLaunchNib && !BundleResource(m_Device.bundlePath, nib, "nib").empty())
    {
        // The nib's view is loaded once and kept.
        if (m_XibView == nullptr)
        {
            m_XibView = std::make_unique<shell::View>(GetBounds());
            AddSubview(*m_XibView);
        }
        return;
    }
    std::string imagePath;
    // A catalog image wins over a loose file. Its name carries no orientation, so the orientation
    // part matters only to the png lookup below.
    if (m_Device.os.atLeast7_0)
    {
        const std::string catalogName = LaunchImageCatalogName(m_Device);
        const std::string catalog = shell::CatalogFolderOfBundle(m_Device.bundlePath);
        if (shell::DataAsset::Open(catalog, catalogName) != nullptr)
            imagePath = catalog + "/" + catalogName;
    }
    // When this finds no file either, the path stays empty and the image view is still made,
    // showing no picture.
    if (imagePath.empty())
        imagePath = BundleResource(m_Device.bundlePath, LaunchImageResourceName(m_Device, orientationPart), "png");
    // Made once; later orientation changes only replace its path.
    if (m_ImageView == nullptr)
    {
        m_ImageView = std::make_unique<ImageView>(GetBounds());
        AddSubview(*m_ImageView);
    }
    m_ImageView->imagePath = imagePath;
}

void SplashScreen::LayoutSubviews()
{
    View::LayoutSubviews();
    if (m_XibView != nullptr)
        m_XibView->SetFrame(GetBounds());
    else if (m_ImageView != nullptr)
        m_ImageView->SetFrame(GetBounds());
}

void SplashScreen::FreeSubviews()
{
    m_ImageView.reset();
    m_XibView.reset();
}

SplashScreen* SplashScreen::Instance()
{
    return g_SplashView;
}

SplashScreenController::SplashScreenController() : KestrumViewControllerBase(nullptr)
{
    // Puts the splash steps in place of the plain rotation handling; each of them ends by calling
    // the controller's base step.
    AddViewControllerRotationHandling(*this, SplashWillRotate, SplashDidRotate, SplashWillTransition);
}

void SplashScreenController::create(shell::Window& window, const LaunchScreenDevice& device)
{
    // Comes first because the view's choice of picture and the narrowing below both read these
    // flags.
    g_Flags = ComputeLaunchScreenFlags(device);
    g_SplashView = new SplashScreen(shell::Rect{0, 0, device.width, device.height}, device);
    g_SplashView->SetContentScaleFactor(device.scale);
    if (g_Flags.rotatesLaunchImage)
        g_SplashView->SetAutoresizingMask(shell::kViewAutoresizingFlexibleSize);
    else
    {
        // A picture that does not turn is shown upright, or on its side for landscape-only nibs.
        if (g_Flags.supportsPortrait || g_Flags.supportsPortraitUpsideDown)
            g_Flags.supportsLandscapeRight = g_Flags.supportsLandscapeLeft = false;
        // Leaves one landscape side, the one that matches the fixed orientation 3 used below.
        // After the step above this can apply only to a bundle without portrait.
        if (g_Flags.supportsLandscapeRight && g_Flags.usesLaunchNib)
            g_Flags.supportsLandscapeLeft = false;
    }
    SetView(g_SplashView);
    SetWantsFullScreenLayout(true);
    window.AddSubview(*g_SplashView);
    window.SetRootViewController(this);
    window.BringSubviewToFront(*g_SplashView);
    const int32_t orientation = ClampOrientation(GetInterfaceOrientation());
    // The picture is chosen first, then the view is turned: to the interface's own orientation if
    // the picture rotates, otherwise to the fixed 3 or 1.
    g_SplashView->updateOrientation(orientation);
    ApplyOrientationToView(*this, *g_SplashView,
                           g_Flags.rotatesLaunchImage ? orientation
                           : g_Flags.landscapeNibOnly ? 3
                                                      : 1);
}

int32_t SplashScreenController::SupportedInterfaceOrientations() const
{
    // The values are the mask bits 1 << n for orientations 1 to 4: portrait with both landscape
    // sides gives 2 + 8 + 16 = 26.
    return (g_Flags.supportsPortrait ? 2 : 0) + (g_Flags.supportsPortraitUpsideDown ? 4 : 0) +
           (g_Flags.supportsLandscapeRight ? 8 : 0) + (g_Flags.supportsLandscapeLeft ? 16 : 0);
}

SplashScreenController* SplashScreenController::Instance()
{
    return g_SplashController;
}

const LaunchScreenFlags& GetLaunchScreenFlags()
{
    return g_Flags;
}

void ShowLaunchScreen(shell::Window& window)
{
    // The idiom is not set here, so it keeps its default, phone.
    LaunchScreenDevice device;
    device.width = window.GetBounds().width;
    device.height = window.GetBounds().height;
    device.scale = window.GetContentScaleFactor();
    device.os = OSVersionFlags;
    device.bundlePath = GetBundlePath();
    ShowLaunchScreen(window, device);
}

void ShowLaunchScreen(shell::Window& window, const LaunchScreenDevice& device)
{
    // Takes down a launch screen that is still up; otherwise the globals below would be
    // overwritten and the old objects lost.
    HideLaunchScreen();
    g_SplashWindow = &window;
    g_SplashController = new SplashScreenController();
    g_SplashController->create(window, device);
}

void HideLaunchScreen()
{
    // Safe to call with nothing shown. The view leaves the window and drops its children before it
    // is deleted further down.
    if (g_SplashView != nullptr)
    {
        g_SplashView->RemoveFromSuperview();
        g_SplashView->FreeSubviews();
    }
    // The root controller is cleared only while it is still this one, so a controller installed
    // since then stays. The controller also gives up the view here, before the view is deleted.
    if (g_SplashController != nullptr)
    {
        // The window lets go of the controller before it goes.
        if (g_SplashWindow != nullptr && g_SplashWindow->GetRootViewController() == g_SplashController)
            g_SplashWindow->SetRootViewController(nullptr);
        g_SplashController->SetView(nullptr);
    }
    g_SplashWindow = nullptr;
    delete g_SplashView;
    g_SplashView = nullptr;
    delete g_SplashController;
    g_SplashController = nullptr;
}

void ActivityIndicator::show(shell::View& parent)
{
    // Kept for LayoutSubviews, which centres on this view's bounds; the parent is not owned.
    m_Parent = &parent;
    parent.AddSubview(*this);
    m_Animating = true;
}

void ActivityIndicator::LayoutSubviews()
{
    View::LayoutSubviews();
    if (m_Parent == nullptr)
        return;
    // Keeps the size and moves the origin: a 20 x 20 indicator on a 320 x 480 parent goes to (150,
    // 230).
    const shell::Rect frame = GetFrame();
    const shell::Rect& parent = m_Parent->GetBounds();
    SetFrame({parent.width / 2 - frame.width / 2, parent.height / 2 - frame.height / 2, frame.width, frame.height});
}

ActivityIndicator* ActivityIndicator::Instance()
{
    return g_Indicator;
}

void ShowActivityIndicator(shell::View& view, int32_t style)
{
    // While one is shown, a further call changes neither its style nor its parent.
    if (g_Indicator != nullptr || style < 0)
        return;
    g_Indicator = new ActivityIndicator(style);
    g_Indicator->SetContentScaleFactor(view.GetContentScaleFactor());
    g_Indicator->show(view);
}

void HideActivityIndicator()
{
    if (g_Indicator == nullptr)
        return;
    // The indicator must leave its parent before it is deleted, or the parent would keep a dead
    // subview. Clearing the global lets the next show make a new one.
    g_Indicator->StopAnimating();
    g_Indicator->RemoveFromSuperview();
    delete g_Indicator;
    g_Indicator = nullptr;
}
