#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Runtime/Serialization/Transfer/BitField.h"

#include <cstdint>

class Camera;
class CameraCommandBuffers;
struct CullingOutput;
struct GlobalShaderState;
class ImageFilters;
struct ImageFilter;
class IntermediateRendererList;
class Object;
class RenderTexture;
class Shader;
class ShadowMapCache;
struct RenderLoopContext;
struct Plane;
struct RenderSurfaceBase;
class Texture;

constexpr int kMaxCameraColorTargets = 8;
constexpr int kCameraLayerCount = 32;

// The snapshot of a camera handed to a render.
struct CameraRenderState
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Vector3f position;
};

// One cull request: the camera and its cull flags.
struct CameraCullingCall
{
    Camera* camera;
    uint32_t flags;
};

struct AABB;
struct SceneNode;
// May shrink the surviving index list of one culling slice (as CullingParameters.h declares it).
typedef void CustomCullFunction(void* userData, const SceneNode* nodes, const AABB* bounds, int32_t* indices,
                                int32_t& count);

// Draws a culled camera in place of its rendering path's render loop.
typedef void CameraRenderCallback(Camera& camera, CullingOutput& results, uint32_t renderFlags);

// The matrices a camera can hand out and take back, with their implicit flags.
struct CameraMatricesState
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f nonObliqueProjection;
    bool implicitWorldToCamera;
    bool implicitProjection;
    bool implicitNonObliqueProjection;
};

// Decides what a frame shows: the layers seen, the projection, the target (a display, a render
// texture or explicit surfaces), the clear and the order among cameras. Its matrices are cached and
// rebuilt only when a setter or the transform marked them dirty.
class Camera : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 20;
    static constexpr char kClassName[] = "Camera";

    enum ClearFlags : uint32_t
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };
    enum RenderingPath : int32_t
    {
        kRenderPathUsePlayerSettings = -1,
        kRenderPathForwardNoShadowCasting = 0,
        kRenderPathForward = 1,
        kRenderPathPrePass = 2,
        kRenderPathDeferred = 3,
    };

    enum CullFlags : uint32_t
    {
        // Cull although the camera is disabled or its game object inactive.
        kCullFlagForce = 1,
        kCullFlagOcclusion = 2,
        kCullFlagLightsAndShadows = 4,
    };
    enum RenderFlags : uint32_t
    {
        // The steps that depend on an enabled camera run anyway.
        kRenderFlagStandalone = 1,
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
        kRenderFlagKeepIntermediateRenderers = 64,
        // Nothing the camera draws can be seen this frame: it clears its target, and its callbacks,
        // events and depth textures run, but its render loop draws nothing (unless command buffers
        // are replayed in it or image filters read its picture).
        kRenderFlagOutputHidden = 128,
    };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    // The living camera of the ID, or null; never loads one (a camera a script destroyed during a
    // render must not come back from its file).
    static Camera* FindLiving(int32_t instanceID);

    // The field alias of old files and the "OnTransformChanged" handler.
    static void InitializeClass();

    void Reset() override;
    // Clamps the rendering path to -1..3 and keeps near and far usable: a perspective near of at
    // least 0.01 (NaN counts as 0) and a far at least 0.01 beyond near.
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDelete() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Property operations that script code reaches.
    float GetFieldOfView();
    void SetFieldOfView(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetDepth() const { return m_Depth; }
    // An enabled camera on an active game object takes its new place among the cameras at once.
    void SetDepth(float depth);
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    // World units per second, measured between the camera's last two renders.
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    // Displays 0 to 7; others leave it unchanged.
    void SetTargetDisplay(int32_t display);
    int32_t GetTargetEye() const { return m_TargetEye; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    bool GetHDR() const { return m_HDR; }
    // The layer mask of ray queries from this camera: culling and event masks without layer 2.
    uint32_t GetRaycastMask() const { return m_CullingMask.m_Bits & m_EventMask & ~0x4u; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kCameraLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int32_t GetRawRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    bool IsRendering() const { return m_IsRendering; }
    bool IsCulling() const { return m_IsCulling; }
    // The HDR decision of the current render.
    bool GetUsingHDR() const { return m_UsingHDR; }
    bool GetClearStencilAfterLighting() const { return m_ClearStencilAfterLighting; }
    int32_t GetOpaqueSortMode() const { return m_OpaqueSortMode; }
    // A stereo device's field of view and aspect apply only while this is 1.
    int32_t GetStereoOverrideMode() const { return m_StereoOverrideMode; }

    // Stores the aspect and stops following the pixel rectangle.
    void SetAspect(float aspect);
    // Width / height of the pixel rectangle (1 for a zero height); follows it again.
    void ResetAspect();
    float GetAspect() const;

    // Targets.
    int32_t GetTargetTextureInstanceID() const { return m_TargetTexture.GetInstanceID(); }
    // The target texture when the reference resolves; null otherwise.
    Texture* GetTargetTexture() const;
    // With a texture, its colour and depth surfaces (the texture as owner); with null, the back buffer.
    void SetTargetTexture(Texture* texture);
    void SetTargetBuffers(Texture* texture, int count, RenderSurfaceBase* const* colorSurfaces,
                          RenderSurfaceBase* depthSurface, Texture* const* ownerTextures);
    // A target render texture is being released: the camera falls back to the screen.
    void OnTargetTextureReleased(Texture* texture);
    // Surfaces of a render texture are being destroyed.
    void OnRenderSurfacesReleased(RenderSurfaceBase* surface, Texture* texture);
    // Draws into a texture or explicit surfaces instead of a display.
    bool HasOffscreenTarget() const;
    int GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceBase* GetTargetColorBuffer(int index) const;
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    void OnScreenSizeChanged();

    // The path the render loops take: the player setting for -1, forward where the device or the
    // projection cannot do the deferred paths.
    int32_t GetRenderingPath() const;
    static bool IsDeferredPath(int32_t path) { return path == kRenderPathPrePass || path == kRenderPathDeferred; }
    bool IsValidToRender() const;
    bool IsStereoEnabled() const;
    bool GetStereoSinglePass() const;

    // Stereo (CameraStereo.cpp). The matrices of an eye (0 left, 1 right): while they are implicit
    // they follow what the stereo device supplies for that eye.
    const Matrix4x4f& GetStereoViewMatrix(int eye);
    const Matrix4x4f& GetStereoProjectionMatrix(int eye);
    // Makes the eye's matrices the camera's explicit view and projection; the state's position is
    // the eye's.
    CameraRenderState SetupStereoEye(int eye);
    // Culls and renders every target eye with its own matrices, in place of one cull and render;
    // the camera's own matrices come back after. A script may destroy the camera on the way: the
    // render stops then.
    void RenderStereo();
    // The smaller of the far plane and the quality level's shadow distance.
    float GetShadowDistance() const;

    // One-frame renderers drawn by this camera only.
    IntermediateRendererList& GetIntermediateRenderers() { return *m_IntermediateRenderers; }
    void ClearIntermediateRenderers(size_t first = 0);

    // Matrices (CameraMatrices.cpp).
    const Matrix4x4f& GetWorldToCameraMatrix();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    const Matrix4x4f& GetProjectionMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    Vector3f GetPosition() const;
    float GetProjectionNear();
    float GetProjectionFar();
    void CalculateProjectionMatrixForNear(Matrix4x4f& out, float nearPlane);
    void CalculateProjectionMatrix(Matrix4x4f& out, float nearPlane, float farPlane, float fov, float aspect) const;
    CameraRenderState GetRenderState();
    CameraMatricesState GetMatricesState() const;
    void SetMatricesState(const CameraMatricesState& state);
    bool HasObliqueProjection();
    // The transform moved: the view and view-projection matrices are rebuilt on next use.
    void OnTransformChanged();

    // Rectangles and conversions (CameraMatrices.cpp).
    Rectf GetPixelRect() const;
    RectInt GetScreenViewportRect() const;
    // Failure (through the optional flag) gives (0, 0, 0).
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* succeeded = nullptr);
    Vector3f WorldToViewportPoint(const Vector3f& point);
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point);
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* succeeded = nullptr);
    CameraRay ScreenPointToRay(float x, float y);
    Vector3f ViewportToCameraPoint(const Vector3f& point);
    float GetFarPlaneWorldWidth();

    // The camera's built-in shader values for a render (CameraShaderProperties.cpp).
    void SetCameraShaderProperties(const CameraRenderState& state);

    // Culling (CameraCulling.cpp). A script message may destroy the camera: these calls resolve it
    // again by instance ID after every message and stop when it is gone.
    void Cull(CullingOutput& results);
    void CullStandalone(CullingOutput& results);
    void CustomCull(const CameraCullingCall& call, CullingOutput& results);
    // The six planes of the matrix with near and far rebuilt from the transform unless the view
    // matrix is explicit and rebuilding is not asked for; farPlaneOffset is the offset layer
    // distances add to.
    void CalculateCullingPlanes(const Matrix4x4f& viewProjection, Plane planes[6], float& farPlaneOffset,
                                bool rebuildNearAndFar, float farDistance);

    // Rendering (CameraRender.cpp).
    void Render(CullingOutput& results, uint32_t flags);
    void RenderInternal(CullingOutput& results, const CameraRenderState* state, uint32_t flags);
    // Culls and renders this camera at once, outside the camera manager's passes, keeping the
    // device state around it.
    void StandaloneRender(uint32_t flags);
    void SetupRender(GlobalShaderState& passContext, const CameraRenderState& state, uint32_t flags);
    void SetupRenderWithCurrentState(GlobalShaderState& passContext, uint32_t flags);
    // Runs the callback when given, else the render loop of the camera's rendering path, then
    // "OnPostRender".
    void DoRender(CullingOutput& results, CameraRenderCallback* callback, uint32_t flags);
    // Clears what the clear flags ask for inside the render rectangle (colour only: just colour).
    void Clear(bool colorOnly = false);
    // With the skybox clear mode: the render settings' sky material between the command buffers
    // of the sky events; nothing without a material (CameraSkybox.cpp).
    void RenderSkybox();
    // The bits Clear passes to the device for the clear flags.
    static uint32_t GetClearBits(uint32_t clearFlags, bool colorOnly);
    void ClearPerFrameData(CullingOutput* results);
    bool ShouldUseHDR() const;

    // Depth textures (CameraDepthTextures.cpp): the passes the camera needs before it draws, as
    // bits (1 depth, 2 depth-normals), and their rendering into pooled temporaries that shaders
    // read as global textures until the render ends.
    uint32_t GetDepthTexturePasses(const CullingOutput& results) const;
    void RenderDepthTextures(CullingOutput& results);
    void ReleaseDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    // "Hidden/Camera-DepthNormalTexture" when it exists and the device runs it; null otherwise.
    static Shader* GetDepthNormalsShader();
    // The pixel rectangle of the current target: the viewport rectangle on the screen or the
    // target texture.
    Rectf GetRenderRectangle() const;
    Texture* GetCurrentTargetTexture() const;
    // The render texture a command buffer names by built-in kind (1-14): 2 the current target
    // texture, 1 the active target, the others the render loop's texture slot (null when empty).
    RenderTexture* GetBuiltinRenderTexture(int32_t kind) const;
    // The camera's command-buffer lists, one per camera event.
    CameraCommandBuffers& GetCommandBuffers();

    // Renders the scene from the camera's position into the faces of the mask (bit i: face i) of a
    // cube render texture; the cull callback may shrink each renderer list. False, with an error,
    // for anything else or when the device cannot. The camera's settings are kept
    // (CameraCubemap.cpp).
    bool RenderToCubemap(Texture* texture, int32_t faceMask, CustomCullFunction* cullCallback = nullptr,
                         void* userData = nullptr);

    // Full-screen filters of script behaviours on the camera's game object (ImageFilters.h).
    ImageFilters& GetImageFilters() { return *m_ImageFilters; }
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(int32_t objectInstanceID, void (*function)(Object*, RenderTexture*, RenderTexture*));
    // The filters need the camera to draw into an intermediate texture.
    bool NeedsImageFilterTarget() const;
    int32_t GetImageFilterAntiAliasing() const;
    bool RendersDirectlyToBackBuffer(bool needTemp) const;
    // Runs the after-opaque or the final filter chain into the camera's target.
    void RenderImageFilters(bool afterOpaque);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void MarkProjectionDirty()
    {
        m_ProjectionDirty = true;
        m_WorldToClipDirty = true;
    }
    void ResetAspectIfImplicit()
    {
        if (m_ImplicitAspect)
            ResetAspect();
    }
    bool IsRegisteredWithManager() const;
    void BuildImplicitProjection(Matrix4x4f& out, float nearPlane);
    // The view matrix of the transform: scale(1, 1, -1) times its world-to-local without scale.
    Matrix4x4f BuildImplicitWorldToCamera() const;

    // Culling after "OnPreCull" (the camera resolved again).
    void CullAfterPreCull(uint32_t flags, CullingOutput& results);
    void FillCullingParameters(uint32_t flags, CullingOutput& results);
    // Everything of RenderInternal after "OnPreRender".
    void RenderAfterPreRender(CullingOutput& results, const CameraRenderState* state, uint32_t flags);
    void FinishRender(CullingOutput& results, uint32_t flags);
    void RenderDepthTexture(CullingOutput& results);
    void RenderDepthNormalsTexture(CullingOutput& results);
    // Activates the camera's colour and depth targets; true when colour target 0 is a back buffer.
    bool ActivateTargetBuffers();

    Matrix4x4f m_WorldToCameraMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldToClipMatrix;
    Matrix4x4f m_NonObliqueProjectionMatrix;
    float m_FieldOfView;
    Matrix4x4f m_StereoViewMatrices[2];
    Matrix4x4f m_StereoProjectionMatrices[2];
    PPtr<Texture> m_TargetTexture;
    PPtr<Texture> m_CurrentTargetTexture;
    RenderLoopContext* m_RenderLoop;
    ImageFilters* m_ImageFilters;
    // The shadow maps of the current render, one per light.
    ShadowMapCache* m_ShadowMapCache;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    // The LOD selection the last cull read, one entry per LOD group manager.
    dynamic_array<LODCullingData> m_LODData;
    RenderSurfaceBase* m_TargetColorBuffers[kMaxCameraColorTargets];
    int m_TargetColorBufferCount;
    RenderSurfaceBase* m_TargetDepthBuffer;
    Texture* m_TargetBufferTextures[kMaxCameraColorTargets];
    int32_t m_TargetDisplay;
    int32_t m_TargetEye;
    IntermediateRendererList* m_IntermediateRenderers;
    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    BitField m_CullingMask;
    uint32_t m_EventMask;
    float m_Depth;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize;
    float m_NearClip;
    float m_FarClip;
    int32_t m_RenderingPath;
    float m_LayerCullDistances[kCameraLayerCount];
    float m_Aspect;
    int32_t m_OpaqueSortMode;
    int32_t m_TransparencySortMode;
    int32_t m_DepthTextureMode;
    bool m_WorldToCameraDirty;
    bool m_ProjectionDirty;
    bool m_WorldToClipDirty;
    bool m_NonObliqueProjectionDirty;
    bool m_ImplicitWorldToCamera;
    bool m_ImplicitProjection;
    bool m_ImplicitNonObliqueProjection;
    bool m_ImplicitStereoView;
    bool m_ImplicitStereoProjection;
    bool m_ImplicitAspect;
    bool m_ImplicitFieldOfView;
    bool m_Orthographic;
    bool m_OcclusionCulling;
    bool m_LayerCullSpherical;
    bool m_HDR;
    bool m_UsingHDR;
    bool m_IsRendering;
    bool m_IsRenderingStereo;
    bool m_IsCulling;
    bool m_ClearStencilAfterLighting;
    float m_StereoSeparation;
    float m_StereoConvergence;
    int32_t m_StereoOverrideMode;
    bool m_StereoMirrorMode;
};

class GfxDevice;
// The six planes of the device's view-projection as the built-in clip-plane vectors.
void SetCameraWorldClipPlanes(GfxDevice& device);
