#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Objects/Texture2DClassID.h"

#include <vector>

// The screen aspect ratios a desktop player offers; carried only.
struct AspectRatios
{
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool Others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The stored options of the player settings with their defaults, in stored order. The options of
// other platforms are carried so that the stored form reads and writes unchanged; the comments
// name what this player reads.
struct PlayerSettingsValues
{
    bool AndroidProfiler = false;
    // Start orientation: 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left,
    // 4 auto-rotation.
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    bool useOnDemandResources = false;
    // Sensor updates per second.
    int32_t accelerometerFrequency = 60;
    CoreString companyName;
    CoreString productName;
    // Applied as the cursor at start-up.
    PPtr<Texture2D> defaultCursor;
    Vector2f cursorHotspot = Vector2f(0.0f, 0.0f);
    // Carried as stored; Reset leaves it alone.
    bool m_ShowKestrumSplashScreen = false;
    PPtr<Texture2D> m_VirtualRealitySplashScreen;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    // Kept within 0..3.
    int32_t m_RenderingPath = 1;
    // The rendering path cameras use on the phone.
    int32_t m_MobileRenderingPath = 1;
    // 0 gamma, 1 linear; kept within 0..1.
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    // What the application does when it goes to the background.
    int32_t iosAppInBackgroundBehavior = 0;
    int32_t displayResolutionDialog = 1;
    bool iosAllowHTTPDownload = true;
    // Orientations auto-rotation may turn to.
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    // Rotation follows the operating system's animation.
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    // The rendering surface gets no depth and stencil buffers.
    bool disableDepthAndStencilBuffers = false;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    // Audio session: the game's audio replaces music playing in the background ("Override IPod
    // Music"), and the session is set up for recording ("Prepare IOS For Recording").
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    // The hardware survey runs only when set.
    bool submitAnalytics = true;
    bool usePlayerLog = true;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    // Carried as stored; Reset leaves it alone.
    bool useMacAppStoreValidation = false;
    // Skinning on the GPU.
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    bool allowFullscreenSwitch = true;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    int32_t d3d11FullscreenMode = 1;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    bool xboxEnablePIXSampling = false;
    bool xboxEnableEnableRenderThreadRunsJobs = false;
    bool n3dsDisableStereoscopicView = false;
    bool n3dsEnableSharedListOpt = true;
    bool n3dsEnableVSync = false;
    bool uiUse16BitDepthBuffer = false;
    bool ignoreAlphaClear = false;
    int32_t xboxOneResolution = 0;
    int32_t xboxOneCorvaneLoggingLevel = 0;
    int32_t xboxOneLoggingLevel = 1;
    PPtr<Texture2D> ps3SplashScreen;
    int32_t videoMemoryForVertexBuffers = 0;
    int32_t psp2PowerMode = 0;
    bool psp2AcquireBGM = true;
    int32_t wiiUTVResolution = 0;
    int32_t wiiUGamePadMSAA = 1;
    bool wiiUSupportsNunchuk = false;
    bool wiiUSupportsClassicController = false;
    bool wiiUSupportsBalanceBoard = false;
    bool wiiUSupportsMotionPlus = false;
    bool wiiUSupportsProController = false;
    bool wiiUAllowScreenCapture = true;
    int32_t wiiUControllerCount = 0;
    AspectRatios m_SupportedAspectRatios;
    // The application identifier of the hardware and advertising reports.
    CoreString bundleIdentifier;
    CoreString bundleVersion;
    // Kept loaded for the whole run.
    std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, MemoryLabel::BaseObject>> preloadedAssets;
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
    bool xboxOneDisableKinectGpuReservation = false;
    // Read by the quality settings when a stereo display exists.
    bool virtualRealitySupported = false;
    // The online services' project identifier, sent in the hardware and advertising reports when set.
    CoreString cloudProjectId;
    CoreString projectName;
    CoreString organizationId;
    bool cloudEnabled = false;
};

// The project-wide player options, in manager slot 0: identity, default screen and orientation,
// rendering path and colour space, the phone's platform behaviours, the default cursor and the
// assets kept loaded for the whole run.
class PlayerSettings : public GlobalGameManager, public PlayerSettingsValues
{
public:
    static constexpr int32_t kClassID = 129;
    static constexpr char kClassName[] = "PlayerSettings";
    typedef GlobalGameManager Super;

    // Strings empty, the other options at their defaults.
    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    // Applies the default cursor after a load (modes 1 and 2) once the graphics device exists.
    void AwakeFromLoad(int32_t mode) override;
    // Clamps the rendering path to 0..3 and the colour space to 0..1.
    void CheckConsistency() override;
    // Every option at its default, the bundle identifier "com.Company.ProductName" and version
    // "1.0"; the two carried splash and validation switches keep their values.
    void Reset() override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // Orientation 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left; any
    // other value logs "orientation out of range" and answers false.
    bool GetAutorotationAllowed(uint32_t orientation) const;
    // The colour space asked for when the device renders with sRGB conversions, else 0 (gamma).
    int32_t GetDesiredColorSpace() const;
    int32_t GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }
    // The default cursor texture, when it resolves, becomes the default and current cursor; an
    // unset or unresolvable reference leaves the cursor state alone.
    void ApplyDefaultCursor();
    // The graphics start-up callback: ApplyDefaultCursor when slot 0 holds the settings.
    static void ApplyDefaultCursorIfLoaded();
    // The class start-up callback: the names older data stored five of the fields under.
    static void RegisterRenamedFields();
};

// The manager of slot 0, which must exist.
PlayerSettings& GetPlayerSettings();
// The manager of slot 0, or null early in start-up.
PlayerSettings* GetPlayerSettingsIfAny();
