/*
 * Places and measures UI objects and flies them with their position tween. Both tween calls look
 * up the object's tween component, reparent the object, then hand over to one routine that reads
 * the start, hangs a completion object on the tween and plays it. The order matters because the
 * start is read in the new parent's space. The measuring calls turn corners and points into
 * rectangles, coordinates or yes-or-no answers, and the only state they share is one corner array.
 */
#include "Game/Model/Screens/UiUtil.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include <algorithm>

using EngineObject = KestrumEngine::Object;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr float kFloatMax = 3.4028235e38f;

// The corner scratch array of GetWorldRect, kept through a handle: native statics are not
// scanned by the collector.
corvane::Array<Vector3>* WorldCornerScratch()
{
    static const corvane::Handle<corvane::Array<Vector3>>& scratch =
        *new corvane::Handle<corvane::Array<Vector3>>(corvane::Array<Vector3>::New(4));
    return scratch.Get();
}

// Sets the start, length and completion only; the end value must already be on the tween, set by
// the caller or left as it was.
void PlayTween(KestrumEngine::GameObject* object, bool destroyWhenDone, System::Action* callback, float duration,
               KitTweenPosition& tween)
{
    tween.startValue = object->get_transform()->get_localPosition();
    tween.length = duration;
    tween.ResetToBeginning();
    UiTweenCompletion* completion = UiTweenCompletion::New(destroyWhenDone, object, callback);
    // The delegate finds Run by name and argument count in the class definition below, so a
    // renamed Run or a changed argument list has to be matched here.
    auto* finished = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), completion, *corvane::ClassOf<UiTweenCompletion>().FindMethod("Run", 0)));
    // The completion is in place before the tween plays: playing runs its first step at once, and
    // a flight shorter than that step ends there.
    tween.finishedCallbacks->Clear();
    // After the clearing this is the list's sole entry, so a flight started over a running one
    // drops the earlier call's destroy and callback.
    tween.finishedCallbacks->Add(EventDelegate::New(finished));
    tween.PlayForward();
}

// On null the callers return before they reparent anything, and the completion callback is not
// run.
KitTweenPosition* PositionTweenOf(KestrumEngine::GameObject* object)
{
    if (!EngineObject::op_Implicit(object))
        return nullptr;
    return object->GetComponent<KitTweenPosition>();
}
}

KestrumEngine::GameObject* UiUtil::InstantiateUnder(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* parent,
                                                    bool keepPlacement)
{
    if (!EngineObject::op_Implicit(prefab))
        return nullptr;
    auto* copy = static_cast<KestrumEngine::GameObject*>(EngineObject::Instantiate(prefab));
    KestrumEngine::Transform* placed = copy->get_transform();
    placed->SetParent(parent, false);
    if (keepPlacement)
    {
        placed->set_localPosition(prefab->get_transform()->get_localPosition());
        placed->set_localRotation(prefab->get_transform()->get_localRotation());
    }
    return copy;
}

KestrumEngine::Sprite* UiUtil::CreateSprite(KestrumEngine::Texture2D* texture)
{
    return CreateSpriteWithPivot(texture, 0.5f, 0.5f);
}

KestrumEngine::Sprite* UiUtil::CreateSpriteWithPivot(KestrumEngine::Texture2D* texture, float pivotX, float pivotY)
{
    if (!EngineObject::op_Implicit(texture))
        return nullptr;
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->get_width()), static_cast<float>(texture->get_height()));
    return KestrumEngine::Sprite::Create(texture, whole, Vector2(pivotX, pivotY));
}

void UiUtil::TweenToParent(KestrumEngine::GameObject* object, KestrumEngine::Transform* parent, bool destroyWhenDone,
                           System::Action* callback, float duration)
{
    KitTweenPosition* tween = PositionTweenOf(object);
    if (tween == nullptr)
        return;
    // Reparenting keeps the world position and so rewrites the local one: under an unscaled,
    // unrotated parent at (100, 0), an object at (150, 20) starts its flight from (50, 20).
    object->get_transform()->SetParent(parent);
    PlayTween(object, destroyWhenDone, callback, duration, *tween);
}

void UiUtil::TweenToPosition(KestrumEngine::GameObject* object, bool destroyWhenDone, System::Action* callback, float x,
                             float y, float z, float duration)
{
    KitTweenPosition* tween = PositionTweenOf(object);
    if (tween == nullptr)
        return;
    // With no parent, local and world position are the same, so the start PlayTween reads and the
    // target given here share world space.
    object->get_transform()->SetParent(nullptr);
    tween->endValue = Vector3(x, y, z);
    PlayTween(object, destroyWhenDone, callback, duration, *tween);
}

void UiUtil::SetCanvasSorting(KestrumEngine::GameObject* root, corvane::String* layerName, int32_t orderOffset)
{
    if (!EngineObject::op_Implicit(root))
        return;
    // The offset adds to the order each canvas has now, so it accumulates: order 5 with offset 10
    // becomes 15, and a second call makes it 25.
    for (KestrumEngine::Canvas* canvas : *root->GetComponentsInChildren<KestrumEngine::Canvas>())
    {
        canvas->set_sortingLayerName(layerName);
        if (orderOffset != 0)
            canvas->set_sortingOrder(orderOffset + canvas->get_sortingOrder());
    }
}

Vector2 UiUtil::WorldToCanvasPoint(KestrumEngine::RectTransform* canvas, KestrumEngine::Camera* camera, Vector3 point)
{
    const Vector2 viewport(corvane::Required(camera).WorldToViewportPoint(point));
    KestrumEngine::RectTransform& rect = corvane::Required(canvas);
    // The viewport runs from 0 to 1 across the view, so taking off the pivot measures from there:
    // viewport (0.75, 0.5), pivot (0.5, 0.5) and size (800, 600) give (200, 0).
    return Vector2::Scale(viewport - rect.get_pivot(), rect.get_sizeDelta());
}

bool UiUtil::ContainsWorldPoint(KestrumEngine::RectTransform* transform, Vector2 point)
{
    KestrumEngine::RectTransform& rect = corvane::Required(transform);
    // Testing in the transform's own space takes its rotation and scale into account, which
    // upright world bounds would not.
    const Vector3 local = rect.InverseTransformPoint(Vector3(point.x, point.y, 0.0f));
    return rect.get_rect().Contains(Vector2(local));
}

bool UiUtil::Overlaps(KestrumEngine::RectTransform* first, KestrumEngine::RectTransform* second)
{
    // Each rectangle is returned by value, so the second call may refill the shared corners. The
    // test compares upright bounds: two rotated shapes can count as overlapping without touching.
    return GetWorldRect(first).Overlaps(GetWorldRect(second));
}

Rect UiUtil::GetWorldRect(KestrumEngine::RectTransform* transform)
{
    corvane::Array<Vector3>* corners = WorldCornerScratch();
    corvane::Required(transform).GetCornersWorld(corners);
    // The bounds start inside out, at the largest finite float and its negative, so the first
    // corner replaces all four of them.
    float minX = kFloatMax, minY = kFloatMax, maxX = -kFloatMax, maxY = -kFloatMax;
    for (const Vector3& corner : *corners)
    {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxX = std::max(maxX, corner.x);
        maxY = std::max(maxY, corner.y);
    }
    return Rect::FromEdges(minX, minY, maxX, maxY);
}

Rect UiUtil::GetScreenRect(KestrumEngine::RectTransform* transform, KestrumEngine::Canvas* canvas)
{
    auto* corners = corvane::Array<Vector3>::New(4);
    corvane::Required(transform).GetCornersWorld(corners);
    KestrumEngine::Canvas& owner = corvane::Required(canvas);
    KestrumEngine::Camera* camera =
        owner.get_renderMode() == KestrumEngine::RenderMode::ScreenSpaceOverlay ? nullptr : owner.get_worldCamera();
    // The corners run bottom-left, top-left, top-right, bottom-right.
    const Vector2 topLeft = KestrumEngine::RectTransformUtility::WorldToScreenPoint(camera, (*corners)[1]);
    const Vector2 bottomRight = KestrumEngine::RectTransformUtility::WorldToScreenPoint(camera, (*corners)[3]);
    // The lower y comes from the bottom-right corner: (100, 300) and (250, 200) give x 100, y 200,
    // width 150, height 100. Two opposite corners describe the rectangle only while it is upright
    // on the screen.
    return Rect(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y);
}

UiTweenCompletion* UiTweenCompletion::New(bool destroyWhenDone, KestrumEngine::GameObject* object,
                                          System::Action* callback)
{
    auto* completion = static_cast<UiTweenCompletion*>(corvane::NewObject(corvane::ClassOf<UiTweenCompletion>()));
    completion->destroyWhenDone = destroyWhenDone ? 1 : 0;
    completion->moved = object;
    completion->callback = callback;
    return completion;
}

void UiTweenCompletion::Run()
{
    if (destroyWhenDone != 0)
        EngineObject::Destroy(moved);
    if (callback != nullptr)
        callback->Invoke();
}

CORVANE_DEFINE_CLASS(UiUtil, GameAssembly, "", "UiUtil", corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(UiTweenCompletion, GameAssembly, "", "UiTweenCompletion", corvane::kClassSealed,
                     CORVANE_FIELD(destroyWhenDone, corvane::kFieldPublic), CORVANE_FIELD(moved, corvane::kFieldPublic),
                     CORVANE_FIELD(callback, corvane::kFieldPublic), CORVANE_METHOD(Run))
