/*
 * Clips a set of registered clients to one rectangle and culls those outside it. Enabling enters
 * the mask in ClipMaskRegistry and has the clients below look for their mask again. Each
 * ApplyClipping pass refreshes the list of masks above if it was marked stale, combines their
 * rectangles, hands out the result when needed and then culls. Hierarchy changes only set a flag,
 * so the search itself waits for the next pass.
 */
#include "UISystem/Masking/RectClipMask.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Masking/ClipMaskRegistry.h"
#include "UISystem/Masking/ClipRectUtility.h"
#include "UISystem/Masking/MaskQueries.h"
#include "UISystem/Masking/MaskingRoles.h"
#include "UISystem/Masking/RectCornerMapper.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Rect;
using ui_graphics::Exists;

namespace
{
// The client list holds script objects rather than interface pointers, so this casts across to the
// script base of the same object; ClientAt makes the way back.
corvane::Object* ScriptObjectOfClient(IClipClient* client)
{
    return dynamic_cast<corvane::Object*>(client);
}

IClipClient* ClientAt(RectClipMask::ClientList* clients, int32_t index)
{
    return dynamic_cast<IClipClient*>(clients->get_Item(index));
}
}

RectClipMask::RectClipMask()
{
    // The lists are made once and afterwards only cleared and refilled in place, so the other
    // methods use them without a null test.
    m_VertexClipper = static_cast<RectCornerMapper*>(corvane::NewObject(corvane::ClassOf<RectCornerMapper>()));
    m_ClipTargets = ClientList::New();
    m_Clippers = ClipMaskList::New();
}

KestrumEngine::RectTransform* RectClipMask::get_cachedRect()
{
    // Looked up again when the kept transform is missing or has been destroyed.
    if (!Exists(m_RectTransform))
        m_RectTransform = GetComponent<KestrumEngine::RectTransform>();
    return m_RectTransform;
}

Rect RectClipMask::get_canvasRect()
{
    corvane::Array<KestrumEngine::Canvas*>* canvases = GetComponentsInParent<KestrumEngine::Canvas>();
    // The search lists the nearest canvas first, so the last entry is the outermost one.
    KestrumEngine::Canvas* outermost = canvases->get_Length() > 0 ? (*canvases)[canvases->get_Length() - 1] : nullptr;
    return m_VertexClipper->GetCanvasRect(get_cachedRect(), outermost);
}

void RectClipMask::AddClipTarget(IClipClient* client)
{
    if (client == nullptr)
        return;
    corvane::Object* target = ScriptObjectOfClient(client);
    if (!m_ClipTargets->Contains(target))
        m_ClipTargets->Add(target);
    // Set even for a client that was already listed, so that it gets the rectangle on the next
    // pass although the rectangle itself has not changed.
    m_ForceClip = true;
}

void RectClipMask::RemoveClipTarget(IClipClient* client)
{
    if (client == nullptr)
        return;
    // Clipping is switched off here because later passes no longer reach a client that has left
    // the list.
    client->ApplyClipRect(Rect(0.0f, 0.0f, 0.0f, 0.0f), false);
    m_ClipTargets->Remove(ScriptObjectOfClient(client));
    m_ForceClip = true;
}

bool RectClipMask::AcceptsRaycastAt(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera)
{
    if (!get_isActiveAndEnabled())
        return true;
    return KestrumEngine::RectTransformUtility::RectangleContainsScreenPoint(get_cachedRect(), screenPoint,
                                                                             eventCamera);
}

void RectClipMask::ApplyClipping()
{
    if (m_ShouldRecalculateClipRects)
    {
        // The list starts with the masks on this object, so its own rectangle takes part in the
        // overlap. The flag spares the hierarchy walk on passes where nothing above has changed.
        MaskQueries::CollectClipMasksAbove(this, m_Clippers);
        m_ShouldRecalculateClipRects = false;
    }
    bool valid = false;
    const Rect clipRect = ClipRectUtility::CombineClipRects(m_Clippers, &valid);
    // Once a target came or went, every pass hands the rectangle out again.
    if (clipRect != m_LastClipRectCanvasSpace || m_ForceClip)
    {
        for (int32_t i = 0; i < m_ClipTargets->get_Count(); ++i)
            ClientAt(m_ClipTargets, i)->ApplyClipRect(clipRect, valid);
        m_LastClipRectCanvasSpace = clipRect;
        m_LastValidClipRect = valid;
    }
    // Culling runs on every pass, even with an unchanged rectangle, because a client may have
    // moved by itself.
    for (int32_t i = 0; i < m_ClipTargets->get_Count(); ++i)
        ClientAt(m_ClipTargets, i)->CullAgainst(m_LastClipRectCanvasSpace, m_LastValidClipRect);
}

void RectClipMask::OnEnable()
{
    // Disabling emptied m_Clippers, so it has to be collected again before the next pass combines
    // it.
    m_ShouldRecalculateClipRects = true;
    ClipMaskRegistry::Register(this);
    MaskQueries::NotifyClipMaskChanged(this);
}

void RectClipMask::OnDisable()
{
    m_ClipTargets->Clear();
    m_Clippers->Clear();
    // The mask leaves the registry before the clients below are told to search again.
    ClipMaskRegistry::Unregister(this);
    MaskQueries::NotifyClipMaskChanged(this);
}

CORVANE_DEFINE_CLASS(
    RectClipMask, UISystemAssembly, "KestrumEngine.UI", "RectClipMask", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/2D Rect Mask", 13)),
    CORVANE_FIELD(m_VertexClipper, corvane::kFieldPrivate), CORVANE_FIELD(m_RectTransform, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ClipTargets, corvane::kFieldPrivate),
    CORVANE_FIELD(m_ShouldRecalculateClipRects, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Clippers, corvane::kFieldPrivate), CORVANE_FIELD(m_LastClipRectCanvasSpace, corvane::kFieldPrivate),
    CORVANE_FIELD(m_LastValidClipRect, corvane::kFieldPrivate), CORVANE_FIELD(m_ForceClip, corvane::kFieldPrivate),
    CORVANE_METHOD(get_cachedRect), CORVANE_METHOD(get_canvasRect), CORVANE_METHOD(AcceptsRaycastAt),
    CORVANE_METHOD(ApplyClipping), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(OnTransformParentChanged), CORVANE_METHOD(OnCanvasHierarchyChanged))
