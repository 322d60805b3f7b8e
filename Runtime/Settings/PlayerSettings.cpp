/*
 * Holds the behaviour of the project-wide player options: how they are stored, reset, brought into
 * range and applied. Transfer moves the option values to and from their stored form,
 * CheckConsistency clamps the two that have a fixed range, and Reset puts defaults back. The
 * settings object is reached through a manager slot that can still be empty early on, so the
 * start-up paths use the accessor that may answer null. The default cursor needs both the loaded
 * settings and a graphics device, and is therefore applied from whichever of the two arrives last.
 */
#include "Runtime/Settings/PlayerSettings.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Runtime/Settings/CursorState.h"

#include <algorithm>

namespace
{
// Awake modes of a load from a file.
constexpr int32_t kFirstLoadAwakeMode = 1;
constexpr int32_t kLastLoadAwakeMode = 2;

// The device reads the colour space from the player settings in their slot.
ColorSpace ReadPlayerColorSpace()
{
    // The device may ask before the settings are loaded. An empty slot then answers
    // kUninitialized, which stays distinct from a real answer of 0 (gamma).
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    return settings != nullptr ? static_cast<ColorSpace>(settings->GetDesiredColorSpace()) : ColorSpace::kUninitialized;
}

// Installed before main: the layers are linked whole.
const ColorSpaceSource s_ReplacedColorSpaceSource = SetColorSpaceSource(&ReadPlayerColorSpace);
}

// The stored names of the first four ratios contain a colon, so they cannot match the member
// names. Renaming a member is harmless to stored data, but changing a string is not. The closing
// Align ends the run of bools, so the owner adds none after this struct.
template<class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(ratio4x3, "4:3");
    transfer.Transfer(ratio5x4, "5:4");
    transfer.Transfer(ratio16x10, "16:10");
    transfer.Transfer(ratio16x9, "16:9");
    transfer.Transfer(Others, "Others");
    transfer.Align();
}

// The option defaults come from the member initialisers of PlayerSettingsValues. The bundle
// identifier and version stay empty here; only Reset or stored data fills them.
PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

PlayerSettings::~PlayerSettings() = default;

// Covers settings that load after the graphics device was created. When they load earlier, nothing
// is applied here and ApplyDefaultCursorIfLoaded does it at graphics start-up.
void PlayerSettings::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // Both bounds are inclusive: modes 1 and 2 pass, while 0 and 3 leave the cursor as it is.
    if (mode >= kFirstLoadAwakeMode && mode <= kLastLoadAwakeMode && IsGfxDeviceCreated())
        ApplyDefaultCursor();
}

// Transfer stores and reads these numbers unchecked, so the ranges hold only once this has run.
// For example, a rendering path of 7 becomes 3 and a colour space of -1 becomes 0.
// ReadPlayerColorSpace casts the colour space straight to the enum and relies on that range.
void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 3);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

// The two switches are copied out first because the assignment below overwrites the whole block of
// options; they must be written back after it.
void PlayerSettings::Reset()
{
    Super::Reset();
    const bool showSplashScreen = m_ShowKestrumSplashScreen;
    const bool macAppStoreValidation = useMacAppStoreValidation;
    // The cast to the values base limits the assignment to the options and leaves the
    // GlobalGameManager part untouched. A new option with an initialiser in PlayerSettingsValues
    // is reset here without further code.
    static_cast<PlayerSettingsValues&>(*this) = PlayerSettingsValues();
    m_ShowKestrumSplashScreen = showSplashScreen;
    useMacAppStoreValidation = macAppStoreValidation;
    // Set after the assignment, since the default values leave both strings empty.
    bundleIdentifier = "com.Company.ProductName";
    bundleVersion = "1.0";
}

int32_t PlayerSettings::GetDynamicClassID() const
{
    return kClassID;
}

// The numbers match defaultScreenOrientation for 0 to 3, but its value 4 (auto-rotation) is no
// single orientation and ends in the default case. The parameter is unsigned, so a negative value
// converted to it becomes a large one and ends there too.
bool PlayerSettings::GetAutorotationAllowed(uint32_t orientation) const
{
    switch (orientation)
    {
    case 0: return allowedAutorotateToPortrait;
    case 1: return allowedAutorotateToPortraitUpsideDown;
    case 2: return allowedAutorotateToLandscapeRight;
    case 3: return allowedAutorotateToLandscapeLeft;
    default: ErrorString("orientation out of range"); return false;
    }
}

int32_t PlayerSettings::GetDesiredColorSpace() const
{
    // The stored choice is not changed, so the same data can give different answers on different
    // devices: a stored 1 yields 1 with linear support and 0 without it.
    return GetGraphicsCaps().supportsLinearRendering ? m_ActiveColorSpace : 0;
}

void PlayerSettings::ApplyDefaultCursor()
{
    // The texture class is only declared here: the reference resolves to the object alone.
    const Object* texture = ResolvePPtrInstanceID(defaultCursor.GetInstanceID(), PPtrClassIDOf<Texture2D>::value);
    // The hotspot is handed over only together with a texture, so cursorHotspot has no effect
    // while the reference does not resolve.
    if (texture != nullptr)
        SetDefaultCursor(texture->GetInstanceID(), cursorHotspot);
}

void PlayerSettings::ApplyDefaultCursorIfLoaded()
{
    // Graphics start-up can come before the settings exist, hence the accessor that may return
    // null. In that case AwakeFromLoad applies the cursor later, when the device is already there.
    if (PlayerSettings* settings = GetPlayerSettingsIfAny())
        settings->ApplyDefaultCursor();
}

// Each call gives the old stored name first and the current one second. The second must equal the
// string Transfer uses: data holding "iPhoneBundleVersion", for example, is meant for the field
// transferred as "bundleVersion".
void PlayerSettings::RegisterRenamedFields()
{
    RegisterRenamedField(kClassName, "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterRenamedField(kClassName, "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterRenamedField(kClassName, "iPhoneBundleIdentifier", "bundleIdentifier");
    RegisterRenamedField(kClassName, "iPhoneBundleVersion", "bundleVersion");
    RegisterRenamedField(kClassName, "enableHWStatistics", "submitAnalytics");
}

// One body serves every kind of transfer, so the order of calls, the name strings and the Align
// calls together define the stored layout. Moving, adding or dropping a line changes that layout
// for reading and writing alike.
template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(8);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // A bool is followed by a 32-bit value, so the position is aligned between them. The same
    // pattern recurs after each run of bools that precedes a wider field.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(useOnDemandResources, "useOnDemandResources");
    transfer.Align();
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultCursor, "defaultCursor");
    transfer.Transfer(cursorHotspot, "cursorHotspot");
    transfer.Transfer(m_ShowKestrumSplashScreen, "m_ShowKestrumSplashScreen");
    transfer.Align();
    transfer.Transfer(m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    // Eight bools are stored back to back and share the one Align that follows them.
    transfer.Transfer(iosAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // These two stored names contain spaces and differ from their members; the strings are what
    // existing data carries.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(useMacAppStoreValidation, "useMacAppStoreValidation");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Transfer(allowFullscreenSwitch, "allowFullscreenSwitch");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    // This bool and the next three each have their own Align, so they do not pack together like
    // the longer runs. Merging them into one run would shift everything stored after them.
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(xboxEnablePIXSampling, "xboxEnablePIXSampling");
    transfer.Align();
    transfer.Transfer(xboxEnableEnableRenderThreadRunsJobs, "xboxEnableEnableRenderThreadRunsJobs");
    transfer.Align();
    transfer.Transfer(n3dsDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(n3dsEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(n3dsEnableVSync, "n3dsEnableVSync");
    transfer.Transfer(uiUse16BitDepthBuffer, "uiUse16BitDepthBuffer");
    transfer.Transfer(ignoreAlphaClear, "ignoreAlphaClear");
    transfer.Align();
    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.Transfer(xboxOneCorvaneLoggingLevel, "xboxOneCorvaneLoggingLevel");
    transfer.Transfer(xboxOneLoggingLevel, "xboxOneLoggingLevel");
    transfer.Transfer(ps3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(psp2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(wiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(wiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(wiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(wiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(wiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(wiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(wiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(wiiUAllowScreenCapture, "wiiUAllowScreenCapture");
    transfer.Align();
    transfer.Transfer(wiiUControllerCount, "wiiUControllerCount");
    // A nested structure: its own Transfer runs here and finishes with an Align, so the string
    // that follows needs none.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(bundleIdentifier, "bundleIdentifier");
    transfer.Transfer(bundleVersion, "bundleVersion");
    transfer.Transfer(preloadedAssets, "preloadedAssets");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Align();
    transfer.Transfer(virtualRealitySupported, "virtualRealitySupported");
    transfer.Align();
    // Aligning an already aligned position adds no padding.
    transfer.Align();
    transfer.Transfer(cloudProjectId, "cloudProjectId");
    transfer.Transfer(projectName, "projectName");
    transfer.Transfer(organizationId, "organizationId");
    // The layout ends on a bool with no Align, so a field appended after it would start directly
    // behind this value unless an Align comes first.
    transfer.Transfer(cloudEnabled, "cloudEnabled");
}

IMPLEMENT_OBJECT_TRANSFER(PlayerSettings)

PlayerSettings& GetPlayerSettings()
{
    // The cast is unchecked: the slot must be filled, and with a PlayerSettings. Code that can run
    // before the settings load uses GetPlayerSettingsIfAny instead.
    return static_cast<PlayerSettings&>(GetManagerInSlot(kPlayerSettingsSlot));
}

PlayerSettings* GetPlayerSettingsIfAny()
{
    // Casting a null pointer yields null, so an empty slot reaches the caller as null.
    return static_cast<PlayerSettings*>(GetManagerInSlotIfAny(kPlayerSettingsSlot));
}
