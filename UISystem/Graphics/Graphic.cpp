/*
 * Turns property changes and hierarchy events into deferred rebuilds of one UI element's mesh and
 * material. The dirty setters raise a flag and queue the graphic; RunStage later reads the flags,
 * rebuilds what they name and hands it to the canvas renderer. Canvas, transform and renderer are
 * looked up on demand and cached. The cached canvas is also the key of the graphic's raycast
 * registration, so leaving a canvas has to use the old value. Geometry goes through a static
 * vertex builder and a static mesh shared by all graphics, so rebuilds must run one after another.
 */
#include "UISystem/Graphics/Graphic.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/CanvasGraphicRegistry.h"
#include "UISystem/Graphics/GraphicModifiers.h"
#include "UISystem/Graphics/InterfaceCast.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Canvas;
using KestrumEngine::CanvasRenderer;
using KestrumEngine::Color;
using KestrumEngine::Component;
using KestrumEngine::Material;
using KestrumEngine::Mesh;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using ui_graphics::Exists;

namespace
{
using ComponentListPool = SharedListPool<Component*>;

// The components of the object that implement the C++ interface, in component order.
template<class Interface, class Visit>
void ForEachComponentWith(Component* owner, Visit visit)
{
    // The list is borrowed from a pool and goes back after the loop, so a visitor must not keep
    // it. Disabled components are visited too: a modifier that should have no effect while
    // disabled has to check that itself.
    ComponentListPool::PooledList* components = ComponentListPool::Get();
    owner->GetComponents(KestrumEngine::TypeOf<Component>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        if (auto* found = InterfaceCast<Interface>(components->get_Item(i)))
            visit(found);
    }
    ComponentListPool::Release(components);
}
}

void Graphic::set_color(Color value)
{
    // Setting the colour it already has queues no rebuild.
    if (SetIfChanged::SetColor(m_Color, value))
        SetVerticesDirty();
}

int32_t Graphic::get_depth()
{
    // Without a canvas renderer nothing drew it: the depth of a graphic never drawn.
    CanvasRenderer* renderer = get_canvasRenderer();
    // The raycaster reads -1 as "not drawn" and skips the graphic.
    return Exists(renderer) ? renderer->get_absoluteDepth() : -1;
}

KestrumEngine::RectTransform* Graphic::get_rectTransform()
{
    // A plain reference test: a destroyed transform stays cached, as its object is gone too.
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<KestrumEngine::RectTransform>();
    return m_RectTransform;
}

Canvas* Graphic::get_canvas()
{
    // Exists rather than a null test, so a destroyed canvas is looked up again. The result can
    // still be null, which is why the pixel-adjusting methods test it once more.
    if (!Exists(m_Canvas))
        CacheCanvas();
    return m_Canvas;
}

CanvasRenderer* Graphic::get_canvasRenderer()
{
    // On an object without a canvas renderer nothing is cached, so each call repeats the component
    // lookup.
    if (!Exists(m_CanvasRender))
        m_CanvasRender = GetComponent<CanvasRenderer>();
    return m_CanvasRender;
}

Material* Graphic::get_defaultGraphicMaterial()
{
    // Held in a static and so shared by every graphic; it is fetched again if the material has
    // been destroyed.
    if (!Exists(s_DefaultUI))
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

Material* Graphic::get_material()
{
    // The fallback goes through the virtual get_defaultMaterial, so a subclass can change its
    // default without overriding this getter.
    return Exists(m_Material) ? m_Material : get_defaultMaterial();
}

void Graphic::set_material(Material* value)
{
    if (KestrumEngine::Object::op_Equality(m_Material, value))
        return;
    m_Material = value;
    SetMaterialDirty();
}

Material* Graphic::get_materialForRendering()
{
    // Each modifier receives the result of the one before it, in component order: with A above B
    // the outcome is B(A(material)). The graphic's own m_Material is left untouched, so repeated
    // calls start from the same base.
    Material* result = get_material();
    ForEachComponentWith<IMaterialModifier>(
        this, [&](IMaterialModifier* modifier) { result = modifier->ModifyMaterial(result); });
    return result;
}

KestrumEngine::Texture* Graphic::get_mainTexture()
{
    // Filled by OnEnable. Subclasses with a picture of their own override this getter, and
    // UpdateMaterial picks the texture up through it.
    return s_WhiteTexture;
}

void Graphic::SetAllDirty()
{
    // Each of the three tests for activity on its own, so the call has no effect on an inactive
    // graphic. OnEnable calls it again, which makes up for changes dropped in the meantime.
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    if (!IsActive())
        return;
    // Layout has no flag of its own here, unlike vertices and material: the registry is given the
    // transform, not the graphic.
    CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
    if (m_OnDirtyLayoutCallback != nullptr)
        m_OnDirtyLayoutCallback->Invoke();
}

void Graphic::SetVerticesDirty()
{
    if (!IsActive())
        return;
    // The flag says what to rebuild and the queue says that there is something to rebuild.
    // RunStage needs both: a queued graphic with no flag set does no work, and a flag without
    // queueing waits for the next time the graphic is queued.
    m_VertsDirty = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
    if (m_OnDirtyVertsCallback != nullptr)
        m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive())
        return;
    // Separate from the vertex flag, so a new material does not regenerate the mesh. When both are
    // set, one RunStage call handles both.
    m_MaterialDirty = true;
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
    if (m_OnDirtyMaterialCallback != nullptr)
        m_OnDirtyMaterialCallback->Invoke();
}

bool Graphic::Raycast(Vector2 screenPoint, KestrumEngine::Camera* eventCamera)
{
    // Climbs from this object through its parents and asks every raycast filter and canvas group
    // on the way. The first refusal ends the walk, and reaching the top without one accepts the
    // point.
    if (!get_isActiveAndEnabled())
        return false;
    ComponentListPool::PooledList* components = ComponentListPool::Get();
    KestrumEngine::Transform* level = Component::get_transform();
    bool ignoreParentGroups = false;
    bool continueTraversal = true;
    bool accepted = true;
    while (accepted && Exists(level))
    {
        level->GetComponents(KestrumEngine::TypeOf<Component>(), components);
        for (int32_t i = 0; i < components->get_Count() && accepted; ++i)
        {
            Component* component = components->get_Item(i);
            // A canvas with its own sorting stops the climb after its level, not at once: the
            // remaining components on the same object are still asked, while its parents are not.
            if (auto* canvas = KestrumEngine::SoftCast<Canvas>(component);
                canvas != nullptr && canvas->get_overrideSorting())
                continueTraversal = false;
            if (auto* group = KestrumEngine::SoftCast<KestrumEngine::CanvasGroup>(component))
            {
                // A group that ignores its parents ends the groups' say above it; other filters
                // above are still asked.
                if (ignoreParentGroups)
                    continue;
                // Set before the group is asked, so this group still has its say, but later ones
                // are skipped. If a panel's group ignores its parents and accepts, a refusing
                // group on the window above it no longer counts.
                if (group->get_ignoreParentGroups())
                    ignoreParentGroups = true;
                accepted = group->AcceptsRaycastAt(screenPoint, eventCamera);
            }
            else if (auto* filter = InterfaceCast<IRaycastFilter>(component))
            {
                // Reached just for components that are not canvas groups, so a group is asked
                // once, through AcceptsRaycastAt.
                accepted = filter->IsRaycastPointValid(screenPoint, eventCamera);
            }
        }
        level = continueTraversal ? level->get_parent() : nullptr;
    }
    // A refusal leaves the loops through the flag instead of returning, so the borrowed list is
    // given back on both outcomes.
    ComponentListPool::Release(components);
    return accepted;
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    CanvasRenderer* renderer = get_canvasRenderer();
    if (!Exists(renderer) || (!useRGB && !useAlpha))
        return;
    // The fade starts from the renderer's present colour, not from m_Color. It works on the
    // renderer alone, so m_Color stays as it is and no mesh rebuild is queued.
    const Color current = renderer->GetColor();
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
        return;
    ColorTween tween{};
    // Both switches give All, colour alone gives RGB, and alpha alone gives Alpha. Neither switch
    // set has already returned above, so the last branch can only mean alpha.
    tween.set_tweenMode(useRGB && useAlpha ? ColorTweenChannels::All
                                           : (useRGB ? ColorTweenChannels::RGB : ColorTweenChannels::Alpha));
    tween.set_duration(duration);
    tween.set_startColor(current);
    tween.set_targetColor(targetColor);
    tween.set_ignoreTimeScale(ignoreTimeScale);
    // Looked up at run time by name and parameter count, and dereferenced without a test. Renaming
    // SetColor or dropping its registration would still compile and fail here.
    const corvane::Method& setColor = *corvane::ClassOf<CanvasRenderer>().FindMethod("SetColor", 1);
    tween.AddChangeListener(static_cast<ColorTween::Listener*>(
        System::MulticastDelegate::New(corvane::ClassOf<ColorTween::Listener>(), renderer, setColor)));
    ColorTweenRunner()->StartTween(tween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // The zeros for red, green and blue are fillers: with useRGB false the tween runs in Alpha
    // mode, so the graphic does not fade towards black.
    CrossFadeColor(Color(0.0f, 0.0f, 0.0f, alpha), duration, ignoreTimeScale, true, false);
}

TweenCoroutineDriver<ColorTween>* Graphic::ColorTweenRunner()
{
    // Made on the first fade, so graphics that never fade carry no runner. Init must come before
    // the first StartTween, as it gives the runner the graphic it works for.
    if (m_ColorTweenRunner == nullptr)
    {
        m_ColorTweenRunner = TweenCoroutineDriver<ColorTween>::New();
        m_ColorTweenRunner->Init(this);
    }
    return m_ColorTweenRunner;
}

Rect Graphic::GetPixelAdjustedRect()
{
    Canvas* canvas = get_canvas();
    // Snapping applies just when a live canvas asks for pixel-perfect drawing; with no canvas the
    // plain rect is returned.
    if (Exists(canvas) && canvas->get_pixelPerfect())
        return KestrumEngine::RectTransformUtility::PixelAdjustRect(get_rectTransform(), canvas);
    return get_rectTransform()->get_rect();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point)
{
    Canvas* canvas = get_canvas();
    // Makes the same choice as GetPixelAdjustedRect, so points and rect agree on whether they are
    // snapped.
    if (Exists(canvas) && canvas->get_pixelPerfect())
        return KestrumEngine::RectTransformUtility::PixelAdjustPoint(point, Component::get_transform(), canvas);
    return point;
}

namespace
{
Graphic::DirtyCallback* Combined(Graphic::DirtyCallback* chain, Graphic::DirtyCallback* action)
{
    // Combine accepts a null chain and returns a new one instead of changing its argument, so
    // callers must store the result. An action registered twice is called twice and needs two
    // removals.
    return static_cast<Graphic::DirtyCallback*>(System::MulticastDelegate::Combine(chain, action));
}
Graphic::DirtyCallback* Removed(Graphic::DirtyCallback* chain, Graphic::DirtyCallback* action)
{
    // Removing the last action yields null, which is why the dirty setters test the callback
    // before invoking it.
    return static_cast<Graphic::DirtyCallback*>(System::MulticastDelegate::Remove(chain, action));
}
}

void Graphic::RegisterDirtyLayoutCallback(DirtyCallback* action)
{
    m_OnDirtyLayoutCallback = Combined(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(DirtyCallback* action)
{
    m_OnDirtyLayoutCallback = Removed(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(DirtyCallback* action)
{
    m_OnDirtyVertsCallback = Combined(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(DirtyCallback* action)
{
    m_OnDirtyVertsCallback = Removed(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(DirtyCallback* action)
{
    m_OnDirtyMaterialCallback = Combined(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(DirtyCallback* action)
{
    m_OnDirtyMaterialCallback = Removed(m_OnDirtyMaterialCallback, action);
}

void Graphic::RunStage(CanvasRebuildStage stage)
{
    // A culled graphic keeps its flags and is rebuilt when next queued while visible; one without a
    // canvas renderer has nowhere to draw.
    CanvasRenderer* renderer = get_canvasRenderer();
    // The other stages belong to layout. Waiting for BeforeRender means the mesh is built from the
    // size that layout has settled on.
    if (!Exists(renderer) || renderer->get_cull() || stage != CanvasRebuildStage::BeforeRender)
        return;
    if (m_VertsDirty)
    {
        // The flag is cleared after the update, so a dirty mark raised by the graphic's own
        // OnPopulateMesh or by a mesh modifier is wiped with it. Code running there should not
        // rely on SetVerticesDirty to get a second pass.
        UpdateGeometry();
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::OnEnable()
{
    // Searches even when a canvas is cached, since the hierarchy may have changed while the
    // graphic was disabled. It has to precede the registration, which files the graphic under the
    // canvas found.
    CacheCanvas();
    CanvasGraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    if (!Exists(s_WhiteTexture))
        s_WhiteTexture = KestrumEngine::Texture2D::get_whiteTexture();
    // Comes last, when the canvas and the white texture that a rebuild draws on are in place.
    SetAllDirty();
}

void Graphic::OnDisable()
{
    // Uses the field and not get_canvas, which could search again and return a canvas other than
    // the one the graphic was registered with.
    CanvasGraphicRegistry::UnregisterGraphicForCanvas(m_Canvas, this);
    // Takes back a rebuild still waiting in the queue, so that a disabled graphic is not rebuilt.
    CanvasRebuildRegistry::Dequeue(this);
    // Without this the renderer would keep the last mesh it was given.
    if (Exists(get_canvasRenderer()))
        get_canvasRenderer()->Clear();
    // Goes straight to the registry because SetLayoutDirty returns early on an inactive graphic,
    // and the layout around it has to close the gap it leaves.
    CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

void Graphic::OnRectTransformDimensionsChange()
{
    // Unlike the other handlers this tests the object rather than the component; the dirty setters
    // then apply their own IsActive test.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    SetVerticesDirty();
    // A size set by the layout stages must not schedule another layout pass.
    if (!CanvasRebuildRegistry::IsLayoutPassRunning())
        SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged()
{
    // Runs while the old parent is still in place: m_Canvas names the canvas being left, and the
    // transform still leads to the layout that loses this element. After the move neither could be
    // reached this way.
    CanvasGraphicRegistry::UnregisterGraphicForCanvas(m_Canvas, this);
    CanvasRebuildRegistry::MarkLayoutDirty(get_rectTransform());
}

void Graphic::OnTransformParentChanged()
{
    // Cleared even on an inactive graphic, so that the next get_canvas searches from the new
    // parent instead of returning the old canvas.
    m_Canvas = nullptr;
    if (!IsActive())
        return;
    CacheCanvas();
    CanvasGraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged()
{
    // The old canvas is remembered because the registration still sits under it. If the search
    // finds the same canvas again, the registration is left alone.
    Canvas* previous = m_Canvas;
    m_Canvas = nullptr;
    if (!IsActive())
        return;
    CacheCanvas();
    if (KestrumEngine::Object::op_Inequality(previous, m_Canvas))
    {
        // Leaves the old canvas before joining the new one, so the graphic is not listed under
        // both and hit through each.
        CanvasGraphicRegistry::UnregisterGraphicForCanvas(previous, this);
        if (IsActive())
            CanvasGraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    }
}

void Graphic::CacheCanvas()
{
    using CanvasListPool = SharedListPool<Component*>;
    CanvasListPool::PooledList* canvases = CanvasListPool::Get();
    get_gameObject()->GetComponentsInternal(KestrumEngine::TypeOf<Canvas>(), false, true, false, true, canvases);
    if (canvases->get_Count() == 0)
    {
        m_Canvas = nullptr;
    }
    else
    {
        // The first active and enabled canvas in search order wins, and disabled ones are passed
        // over. The pool holds plain components, hence the cast, which is sound because the search
        // asked for Canvas.
        for (int32_t i = 0; i < canvases->get_Count(); ++i)
        {
            auto* canvas = static_cast<Canvas*>(canvases->get_Item(i));
            if (canvas->get_isActiveAndEnabled())
            {
                m_Canvas = canvas;
                break;
            }
        }
    }
    CanvasListPool::Release(canvases);
}

void Graphic::UpdateMaterial()
{
    // Expects a live canvas renderer, which RunStage has checked before it gets here; a direct
    // caller has to make sure of it.
    if (!IsActive())
        return;
    CanvasRenderer* renderer = get_canvasRenderer();
    // The slot count comes first, so that slot 0 exists when the material is put into it.
    renderer->set_materialCount(1);
    renderer->SetMaterial(get_materialForRendering(), 0);
    renderer->SetTexture(get_mainTexture());
}

void Graphic::UpdateGeometry()
{
    // The legacy path is the default, yet a subclass that overrides just the VertexHelper form
    // still works: the mesh form of OnPopulateMesh calls it.
    if (m_UseLegacyMeshGeneration)
        DoLegacyMeshGeneration();
    else
        DoMeshGeneration();
}

namespace
{
bool HasDrawableRect(KestrumEngine::RectTransform* rect)
{
    if (!Exists(rect))
        return false;
    const Rect bounds = rect->get_rect();
    // Zero is allowed and a negative size is not: 0 by 20 still populates the mesh, while -5 by
    // 20, as stretched anchors can produce, gives an empty one.
    return bounds.width >= 0.0f && bounds.height >= 0.0f;
}
}

void Graphic::DoMeshGeneration()
{
    VertexHelper* vertices = SharedVertexHelper();
    // An undrawable rect must still clear the builder, or this graphic would show the vertices of
    // whichever one was built before it. The modifiers run in either case and have to cope with an
    // empty builder.
    if (HasDrawableRect(get_rectTransform()))
        OnPopulateMesh(vertices);
    else
        vertices->Clear();
    ForEachComponentWith<IMeshModifier>(this, [&](IMeshModifier* modifier) { modifier->ModifyMesh(vertices); });
    Mesh* mesh = get_workerMesh();
    // The mesh holds this graphic's shape just until the next graphic is rebuilt, so writing it
    // and passing it to the renderer belong together.
    vertices->WriteToMesh(mesh);
    get_canvasRenderer()->SetMesh(mesh);
}

void Graphic::DoLegacyMeshGeneration()
{
    Mesh* mesh = get_workerMesh();
    if (HasDrawableRect(get_rectTransform()))
        OnPopulateMesh(mesh);
    else
        mesh->Clear();
    // Modifiers get the mesh overload here and the builder overload in DoMeshGeneration, so an
    // IMeshModifier has to handle both to work with every graphic.
    ForEachComponentWith<IMeshModifier>(this, [&](IMeshModifier* modifier) { modifier->ModifyMesh(mesh); });
    get_canvasRenderer()->SetMesh(mesh);
}

void Graphic::OnFillVBO(corvane::Object*) {}

void Graphic::OnPopulateMesh(Mesh* mesh)
{
    VertexHelper* vertices = SharedVertexHelper();
    // A virtual call, so a subclass's builder override supplies the vertices. The builder is
    // passed on uncleared, so such an override must clear it first, as the base version does.
    OnPopulateMesh(vertices);
    vertices->WriteToMesh(mesh);
}

void Graphic::OnPopulateMesh(VertexHelper* vertices)
{
    const Rect r = GetPixelAdjustedRect();
    // A rect at (-50, -20) sized 100 by 40 gives x from -50 to 50 and y from -20 to 20, relative
    // to the transform's pivot.
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const KestrumEngine::Color32 color(m_Color);
    vertices->Clear();
    vertices->AddVert(KestrumEngine::Vector3(x0, y0, 0.0f), color, Vector2(0.0f, 0.0f));
    vertices->AddVert(KestrumEngine::Vector3(x0, y1, 0.0f), color, Vector2(0.0f, 1.0f));
    vertices->AddVert(KestrumEngine::Vector3(x1, y1, 0.0f), color, Vector2(1.0f, 1.0f));
    vertices->AddVert(KestrumEngine::Vector3(x1, y0, 0.0f), color, Vector2(1.0f, 0.0f));
    // Vertices run bottom left, top left, top right, bottom right. The two triangles share the
    // diagonal from 0 to 2 and wind the same way; the fixed indices are right because the builder
    // was cleared first.
    vertices->AddTriangle(0, 1, 2);
    vertices->AddTriangle(2, 3, 0);
}

VertexHelper* Graphic::SharedVertexHelper()
{
    // A mesh modifier that returned the shared builder's lists spoils it for itself only.
    if (s_VertexHelper == nullptr || s_VertexHelper->m_Positions == nullptr)
        s_VertexHelper = VertexHelper::New();
    return s_VertexHelper;
}

Mesh* Graphic::get_workerMesh()
{
    if (s_Mesh == nullptr)
    {
        // The mesh belongs to a static and not to an object in a scene, so its name and hide flags
        // are set once, when it is made.
        s_Mesh = Mesh::New();
        s_Mesh->set_name(corvane::String::New("Shared UI Mesh"));
        s_Mesh->set_hideFlags(KestrumEngine::HideFlags::HideAndDontSave);
    }
    return s_Mesh;
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
// These texts go into the obsolete attributes registered below and point users of the old
// overridables to their replacement.
constexpr const char* kFillObsolete = "Use OnPopulateMesh instead.";
constexpr const char* kMeshObsolete = "Use OnPopulateMesh(VertexHelper vh) instead.";
}

// The fields marked SerializeField are the saved state; the others are caches and flags rebuilt at
// run time. Renaming a saved field needs a FormerlySerializedAs entry, as m_Material has for
// m_Mat, or stored values no longer find it. Overloaded methods need the cast, since a bare member
// pointer would be ambiguous.
CORVANE_DEFINE_CLASS(
    Graphic, UISystemAssembly, "KestrumEngine.UI", "Graphic", corvane::kClassPublic | corvane::kClassAbstract,
    CORVANE_FIELD(m_Material, corvane::kFieldPrivate)
        .With(Attribute<KestrumEngine::Serialization::FormerlySerializedAsAttribute>("m_Mat"),
              Attribute<SerializeField>()),
    CORVANE_FIELD(m_Color, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_RaycastTarget, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_RectTransform, corvane::kFieldPrivate), CORVANE_FIELD(m_CanvasRender, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Canvas, corvane::kFieldPrivate), CORVANE_FIELD(m_VertsDirty, corvane::kFieldPrivate),
    CORVANE_FIELD(m_MaterialDirty, corvane::kFieldPrivate),
    CORVANE_FIELD(m_OnDirtyLayoutCallback, corvane::kFieldPrivate),
    CORVANE_FIELD(m_OnDirtyVertsCallback, corvane::kFieldPrivate),
    CORVANE_FIELD(m_OnDirtyMaterialCallback, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ColorTweenRunner, corvane::kFieldPrivate),
    CORVANE_FIELD(m_UseLegacyMeshGeneration, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_DefaultUI, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_WhiteTexture, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Mesh, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_VertexHelper, corvane::kFieldPrivate), CORVANE_METHOD(get_color), CORVANE_METHOD(set_color),
    CORVANE_METHOD(get_raycastTarget), CORVANE_METHOD(set_raycastTarget), CORVANE_METHOD(get_depth),
    CORVANE_METHOD(get_rectTransform), CORVANE_METHOD(get_canvas), CORVANE_METHOD(get_canvasRenderer),
    CORVANE_METHOD(get_defaultGraphicMaterial), CORVANE_METHOD(get_material), CORVANE_METHOD(set_material),
    CORVANE_METHOD(get_mainTexture), CORVANE_METHOD(SetAllDirty), CORVANE_METHOD(SetLayoutDirty),
    CORVANE_METHOD(SetVerticesDirty), CORVANE_METHOD(SetMaterialDirty), CORVANE_METHOD(SetNativeSize),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnRectTransformDimensionsChange),
    CORVANE_METHOD(OnBeforeTransformParentChanged), CORVANE_METHOD(OnTransformParentChanged),
    CORVANE_METHOD(OnDidApplyAnimationProperties), CORVANE_METHOD(OnCanvasHierarchyChanged),
    CORVANE_METHOD(UpdateMaterial), CORVANE_METHOD(UpdateGeometry),
    CORVANE_METHOD(OnFillVBO).With(Attribute<System::ObsoleteAttribute>(kFillObsolete)),
    CORVANE_METHOD_NAMED("OnPopulateMesh", static_cast<void (Graphic::*)(Mesh*)>(&Graphic::OnPopulateMesh))
        .With(Attribute<System::ObsoleteAttribute>(kMeshObsolete)),
    CORVANE_METHOD_NAMED("OnPopulateMesh", static_cast<void (Graphic::*)(VertexHelper*)>(&Graphic::OnPopulateMesh)),
    CORVANE_METHOD(get_defaultMaterial), CORVANE_METHOD(get_materialForRendering),
    CORVANE_METHOD(get_useLegacyMeshGeneration), CORVANE_METHOD(set_useLegacyMeshGeneration), CORVANE_METHOD(Raycast),
    CORVANE_METHOD_NAMED("CrossFadeColor",
                         static_cast<void (Graphic::*)(Color, float, bool, bool)>(&Graphic::CrossFadeColor)),
    CORVANE_METHOD_NAMED("CrossFadeColor",
                         static_cast<void (Graphic::*)(Color, float, bool, bool, bool)>(&Graphic::CrossFadeColor)),
    CORVANE_METHOD(CrossFadeAlpha), CORVANE_METHOD(GetPixelAdjustedRect), CORVANE_METHOD(PixelAdjustPoint),
    CORVANE_METHOD(RegisterDirtyLayoutCallback), CORVANE_METHOD(UnregisterDirtyLayoutCallback),
    CORVANE_METHOD(RegisterDirtyVerticesCallback), CORVANE_METHOD(UnregisterDirtyVerticesCallback),
    CORVANE_METHOD(RegisterDirtyMaterialCallback), CORVANE_METHOD(UnregisterDirtyMaterialCallback),
    CORVANE_METHOD(RunStage), CORVANE_METHOD(LayoutFinished), CORVANE_METHOD(GraphicsFinished), CORVANE_METHOD(IsGone))
