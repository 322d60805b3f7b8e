#pragma once

#include "Classes/Kestrum/ShellState.h"
#include "Classes/UI/KestrumViewControllerBaseiOS.h"

#include <memory>
#include <string>

// Device idioms: 0 phone, 1 pad; a device that does not say is a phone.
constexpr int32_t kDeviceIdiomPhone = 0;
constexpr int32_t kDeviceIdiomPad = 1;

// What the launch picture is chosen by: the device's idiom, the main screen's size in points and
// scale, the system version and where the bundle lies.
struct LaunchScreenDevice
{
    int32_t idiom = kDeviceIdiomPhone;
    double width = 0;
    double height = 0;
    double scale = 1;
    OSVersionFlagsRecord os;
    std::string bundlePath;
};

// The process-wide launch-screen state that the launch screen computes when it is made.
struct LaunchScreenFlags
{
    bool supportsPortrait = false;
    bool supportsPortraitUpsideDown = false;
    bool supportsLandscapeRight = false;
    bool supportsLandscapeLeft = false;
    bool rotatesLaunchImage = false;
    bool usesLaunchNib = false;
    bool landscapeNibOnly = false;
};

// The flags from the bundle information and the device, before any narrowing.
LaunchScreenFlags ComputeLaunchScreenFlags(const LaunchScreenDevice& device);
// "-Portrait", "-Landscape" or "" (a picture that does not rotate) for the orientation.
std::string LaunchImageOrientationPart(const LaunchScreenFlags& flags, int32_t orientation);
// The asset-catalog image name for the device.
std::string LaunchImageCatalogName(const LaunchScreenDevice& device);
// The bundle resource name (of type "png") for the device and orientation part.
std::string LaunchImageResourceName(const LaunchScreenDevice& device, const std::string& orientationPart);
// "UILaunchStoryboardName" of the bundle information; null when absent.
const char* GetLaunchStoryboardName();

// A view showing a picture; the picture is known by the file it came from ("" for none).
class ImageView : public shell::View
{
public:
    using View::View;
    std::string imagePath;
};

// The launch picture: the launch nib's view, or else an image view, filling the splash view.
class SplashScreen : public shell::View
{
public:
    SplashScreen(const shell::Rect& frame, const LaunchScreenDevice& device);
    ~SplashScreen() override;

    // Picks the nib or the picture for the orientation.
    void updateOrientation(int32_t orientation);
    void LayoutSubviews() override;
    void FreeSubviews();
    // The shown splash view; null when none.
    static SplashScreen* Instance();

    const ImageView* imageView() const { return m_ImageView.get(); }
    const shell::View* xibView() const { return m_XibView.get(); }

private:
    LaunchScreenDevice m_Device;
    std::unique_ptr<ImageView> m_ImageView;
    std::unique_ptr<shell::View> m_XibView;
};

// The root controller while the launch picture shows; it turns only to the orientations the
// bundle supports.
class SplashScreenController : public KestrumViewControllerBase
{
public:
    SplashScreenController();
    void create(shell::Window& window, const LaunchScreenDevice& device);
    bool ShouldAutorotate() const override { return true; }
    int32_t SupportedInterfaceOrientations() const override;
    static SplashScreenController* Instance();
};

// The flags the shown launch screen uses (after narrowing).
const LaunchScreenFlags& GetLaunchScreenFlags();

// The launch screen on the window, for this host's device.
void ShowLaunchScreen(shell::Window& window);
void ShowLaunchScreen(shell::Window& window, const LaunchScreenDevice& device);
void HideLaunchScreen();

// A spinning indicator centred on the view it is shown on.
class ActivityIndicator : public shell::View
{
public:
    explicit ActivityIndicator(int32_t style) : m_Style(style) {}
    void show(shell::View& parent);
    void LayoutSubviews() override;
    bool IsAnimating() const { return m_Animating; }
    void StopAnimating() { m_Animating = false; }
    int32_t GetStyle() const { return m_Style; }
    static ActivityIndicator* Instance();

private:
    int32_t m_Style;
    shell::View* m_Parent = nullptr;
    bool m_Animating = false;
};

// Shows the indicator when none is shown and the style is 0 or more.
void ShowActivityIndicator(shell::View& view, int32_t style);
void HideActivityIndicator();
