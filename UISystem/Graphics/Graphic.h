#pragma once

#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Rect.h"
#include "UISystem/EventSystem/ColorTween.h"
#include "UISystem/EventSystem/TweenCoroutineDriver.h"
#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

namespace KestrumEngine
{
class Camera;
class Canvas;
class CanvasRenderer;
class Material;
class Mesh;
class RectTransform;
class Texture;
class Texture2D;
}
class VertexHelper;

// The base of every drawable UI element. It keeps a colour, a material and whether raycasts may
// hit it, stays registered with the graphics of its canvas, and when something changes marks
// itself dirty and queues itself with the rebuild registry, which rebuilds its mesh or material
// once per frame into its canvas renderer. Without a subclass it draws a plain coloured quad.
class Graphic : public UIComponentBase, public CanvasRebuildElement
{
    CORVANE_CLASS(Graphic, UIComponentBase)
    using DirtyCallback = KestrumEngine::ScriptEventCallback<>;

    KestrumEngine::Color get_color() { return m_Color; }
    // Only a change marks the vertices dirty.
    void set_color(KestrumEngine::Color value);
    bool get_raycastTarget() { return m_RaycastTarget; }
    void set_raycastTarget(bool value) { m_RaycastTarget = value; }
    // The canvas renderer's depth in its canvas's draw order; -1 until the canvas drew it.
    int32_t get_depth();
    KestrumEngine::RectTransform* get_rectTransform();
    KestrumEngine::Canvas* get_canvas();
    KestrumEngine::CanvasRenderer* get_canvasRenderer();

    static KestrumEngine::Material* get_defaultGraphicMaterial();
    virtual KestrumEngine::Material* get_defaultMaterial() { return get_defaultGraphicMaterial(); }
    virtual KestrumEngine::Material* get_material();
    virtual void set_material(KestrumEngine::Material* value);
    // The material passed through the material modifiers of this object.
    virtual KestrumEngine::Material* get_materialForRendering();
    virtual KestrumEngine::Texture* get_mainTexture();

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();

    virtual void SetNativeSize() {}
    // The filters of this object and its parents, up to a canvas that sorts on its own.
    virtual bool Raycast(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera);
    virtual void CrossFadeColor(KestrumEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    virtual void CrossFadeColor(KestrumEngine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                                bool useRGB);
    virtual void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The rect, snapped to pixels on a pixel-perfect canvas.
    KestrumEngine::Rect GetPixelAdjustedRect();
    KestrumEngine::Vector2 PixelAdjustPoint(KestrumEngine::Vector2 point);

    void RegisterDirtyLayoutCallback(DirtyCallback* action);
    void UnregisterDirtyLayoutCallback(DirtyCallback* action);
    void RegisterDirtyVerticesCallback(DirtyCallback* action);
    void UnregisterDirtyVerticesCallback(DirtyCallback* action);
    void RegisterDirtyMaterialCallback(DirtyCallback* action);
    void UnregisterDirtyMaterialCallback(DirtyCallback* action);

    // The rebuild element.
    void RunStage(CanvasRebuildStage stage) override;
    KestrumEngine::Transform* get_transform() override { return Component::get_transform(); }
    void LayoutFinished() override {}
    void GraphicsFinished() override {}
    bool IsGone() override { return IsDestroyed(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override { SetAllDirty(); }
    void OnCanvasHierarchyChanged() override;

    bool get_useLegacyMeshGeneration() { return m_UseLegacyMeshGeneration; }
    void set_useLegacyMeshGeneration(bool value) { m_UseLegacyMeshGeneration = value; }

    virtual void UpdateMaterial();
    virtual void UpdateGeometry();
    // Superseded by the vertex-builder form.
    virtual void OnFillVBO(corvane::Object* vertices);
    // Superseded: builds through the shared builder, then writes it into the mesh.
    virtual void OnPopulateMesh(KestrumEngine::Mesh* mesh);
    // The plain quad over the pixel-adjusted rect in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper* vertices);

    // The one builder and the one mesh every graphic rebuilds through, one after the other.
    static VertexHelper* SharedVertexHelper();
    static KestrumEngine::Mesh* get_workerMesh();

    KestrumEngine::Material* m_Material = nullptr;
    KestrumEngine::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_RaycastTarget = true;
    KestrumEngine::RectTransform* m_RectTransform = nullptr;
    KestrumEngine::CanvasRenderer* m_CanvasRender = nullptr;
    KestrumEngine::Canvas* m_Canvas = nullptr;
    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    DirtyCallback* m_OnDirtyLayoutCallback = nullptr;
    DirtyCallback* m_OnDirtyVertsCallback = nullptr;
    DirtyCallback* m_OnDirtyMaterialCallback = nullptr;
    TweenCoroutineDriver<ColorTween>* m_ColorTweenRunner = nullptr;
    bool m_UseLegacyMeshGeneration = true;

    static inline KestrumEngine::Material* s_DefaultUI = nullptr;
    static inline KestrumEngine::Texture2D* s_WhiteTexture = nullptr;
    static inline KestrumEngine::Mesh* s_Mesh = nullptr;
    static inline VertexHelper* s_VertexHelper = nullptr;

protected:
    void CacheCanvas();
    void DoMeshGeneration();
    void DoLegacyMeshGeneration();
    TweenCoroutineDriver<ColorTween>* ColorTweenRunner();
};
