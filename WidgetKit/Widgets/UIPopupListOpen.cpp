// Opening, marking, picking and closing of the popup list's list object.

#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Tweens/KitTweenColor.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenScale.h"
#include "WidgetKit/Widgets/KitPlaySound.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/UIPopupList.h"

#include <string>

using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Mathf;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Builds a delegate that calls a method of the popup by name. The result of FindMethod is
// dereferenced directly, so the method must be registered in the class table with exactly this
// number of arguments.
template<class Callback>
Callback* BoundToPopup(UIPopupList* popup, const char* method, int32_t arguments)
{
    return static_cast<Callback*>(System::MulticastDelegate::New(
        corvane::ClassOf<Callback>(), popup, *corvane::ClassOf<UIPopupList>().FindMethod(method, arguments)));
}

// Every tween the list starts eases out.
template<class Tween>
Tween* EasedOut(Tween* tween)
{
    // A null tween passes through, so callers can wrap Begin without a check of their own.
    if (tween != nullptr)
        tween->easing = UIPopupList::kEaseOut;
    return tween;
}
}

UILabel* UIPopupList::LabelOf(GameObject* object)
{
    // The null result is passed on: MoveMarker then marks nothing, and PickLabel clears the
    // selection.
    return KitAlive(object) ? object->GetComponent<UILabel>() : nullptr;
}

void UIPopupList::StopFocusWatch()
{
    // Can be called repeatedly. Open calls it before starting a new watch, so two watches never
    // run for one list.
    if (focusWatch != nullptr)
        StopCoroutine(focusWatch);
    focusWatch = nullptr;
}

corvane::Enumerator UIPopupList::WatchFocus()
{
    // Yields before the first comparison, so Open has stored the routine in focusWatch before this
    // body can clear that field.
    co_yield nullptr;
    for (;;)
    {
        // focusObject is whatever was selected when the list opened, which need not be the
        // trigger.
        if (UICamera::get_selectionTarget() != focusObject)
        {
            // Cleared before Dismiss, which would otherwise stop the very routine that is calling
            // it.
            focusWatch = nullptr;
            Dismiss();
            co_return;
        }
        co_yield nullptr;
    }
}

corvane::Enumerator UIPopupList::FollowMarker()
{
    if (KitAlive(markerSprite) && KitAlive(markedLabel))
    {
        KitTweenPosition* tween = markerSprite->get_gameObject()->GetComponent<KitTweenPosition>();
        // Lasts as long as the position tween runs; a finished or destroyed tween ends the
        // routine.
        while (KitAlive(tween) && tween->get_enabled())
        {
            // The target is worked out anew on each step, because the marked label may still be
            // sliding in or another label may have been marked meanwhile.
            tween->endValue = MarkerPositionFor();
            co_yield nullptr;
        }
    }
    // Lets the next animated MoveMarker start a new routine.
    markerFollowing = false;
    markerFollow = nullptr;
}

Vector3 UIPopupList::MarkerPositionFor()
{
    if (!KitAlive(markedLabel) || !KitAlive(markerSprite))
        return Vector3(0.0f, 0.0f, 0.0f);
    KitSpriteData* data = markerSprite->GetSpriteData();
    if (data == nullptr)
        return Vector3(0.0f, 0.0f, 0.0f);
    const float pixel = KitAlive(spriteAtlas) ? spriteAtlas->get_pixelScale() : 1.0f;
    // Shifts the marker left and up by its edges so that it surrounds the text. A label at (12,
    // -4, -1) with left edge 3, top edge 2 and pixel scale 1 gives (9, -2, 0). The added 1 in z
    // cancels the -1 given to labels.
    return markedLabel->get_transform()->get_localPosition() +
           Vector3(-static_cast<float>(data->edgeLeft) * pixel, static_cast<float>(data->edgeTop) * pixel, 1.0f);
}

void UIPopupList::MoveMarker(UILabel* label, bool instant)
{
    if (!KitAlive(markerSprite))
        return;
    // Set before the target is computed, since MarkerPositionFor reads it. OnKeyPress also takes
    // its current position in the list from here.
    markedLabel = label;
    if (markerSprite->GetSpriteData() == nullptr)
        return;
    const Vector3 target = MarkerPositionFor();
    if (!instant && animateOpening)
    {
        EasedOut(KitTweenPosition::Begin(markerSprite->get_gameObject(), kMarkerSeconds, target));
        // A routine that is already running picks up the new markedLabel by itself, so one is
        // enough for any number of quick moves.
        if (!markerFollowing)
        {
            markerFollowing = true;
            markerFollow = StartCoroutine(FollowMarker());
        }
    }
    else
    {
        markerSprite->get_transform()->set_localPosition(target);
    }
}

void UIPopupList::PickLabel(UILabel* label, bool instant)
{
    MoveMarker(label, instant);
    // The text comes from the listener's userData and not from the label, because the label may
    // show a translation.
    KitEventListener* listener = KitAlive(label) ? label->get_gameObject()->GetComponent<KitEventListener>() : nullptr;
    corvane::Object* parameter = KitAlive(listener) ? listener->userData : nullptr;
    // Only a string becomes the value. Anything else clears selectedEntry directly, without a
    // report.
    if (parameter != nullptr && parameter->GetClass().IsSubclassOf(corvane::ClassOf<corvane::String>(), false))
        set_value(static_cast<corvane::String*>(parameter));
    else
        selectedEntry = nullptr;
    // The sounds are those on the trigger object, not on the entry, and they play after the change
    // callbacks have run.
    for (KitPlaySound* sound : *get_gameObject()->GetComponents<KitPlaySound>())
    {
        if (KitAlive(sound) && sound->when == KitSoundWhen::Click)
            ZindleTools::PlayUiSound(sound->clip, sound->clipVolume, 1.0f);
    }
}

void UIPopupList::HandleEntryHover(GameObject* object, bool isOver)
{
    // Leaving an entry is ignored, so the marker stays on the last one and the arrow keys continue
    // from there.
    if (isOver)
        MoveMarker(LabelOf(object), false);
}

void UIPopupList::HandleEntryPress(GameObject* object, bool isPressed)
{
    // The value is picked and reported on press, before the button or finger is released.
    if (isPressed)
        PickLabel(LabelOf(object), true);
}

void UIPopupList::HandleEntryClick(GameObject*)
{
    // The press has already set the value, so the click has only to close the list.
    Dismiss();
}

void UIPopupList::FadeIn(KitWidget* widget)
{
    if (!KitAlive(widget))
        return;
    // The present colour is kept as the end of the tween: a widget with alpha 0.5 fades from 0 to
    // 0.5, not to 1.
    const Color colour = widget->get_tintColor();
    widget->set_tintColor(Color(colour.r, colour.g, colour.b, 0.0f));
    EasedOut(KitTweenColor::Begin(widget->get_gameObject(), kOpenSeconds, colour));
}

void UIPopupList::SlideIn(KitWidget* widget, bool above, float bottom)
{
    if (!KitAlive(widget))
        return;
    Transform* transform = widget->get_transform();
    // The current position is taken as the destination, so the layout must be finished before this
    // is called.
    const Vector3 target = transform->get_localPosition();
    // Only y changes at the start: a list below its trigger unfolds from its top line, one above
    // it from its lowest line.
    transform->set_localPosition(Vector3(target.x, above ? bottom : 0.0f, target.z));
    EasedOut(KitTweenPosition::Begin(widget->get_gameObject(), kOpenSeconds, target));
}

void UIPopupList::AnimateIn(KitWidget* widget, bool above, float bottom)
{
    FadeIn(widget);
    SlideIn(widget, above, bottom);
}

void UIPopupList::GrowIn(KitWidget* widget, bool above)
{
    // A height of zero would divide by zero in the scale below.
    if (!KitAlive(widget) || widget->get_height() == 0)
        return;
    // The frame starts as tall as one entry plus both borders. With an entry height of 16 and a
    // border of 4 this is 24, so a frame of height 120 starts at a y scale of 0.2.
    const float grown = static_cast<float>(get_EffectiveFontSize()) * get_EffectiveFontScale() + 2.0f * frameBorder;
    const float height = static_cast<float>(widget->get_height());
    Transform* transform = widget->get_transform();
    transform->set_localScale(Vector3(1.0f, grown / height, 1.0f));
    EasedOut(KitTweenScale::Begin(widget->get_gameObject(), kOpenSeconds, Vector3(1.0f, 1.0f, 1.0f)));
    if (!above)
        return;
    const Vector3 place = transform->get_localPosition();
    // The frame scales from its top edge, so it must start lower to keep its bottom edge still.
    // With height 120 and a start height of 24 it begins 96 below its place and rises as it grows.
    transform->set_localPosition(Vector3(place.x, place.y - height + grown, place.z));
    EasedOut(KitTweenPosition::Begin(widget->get_gameObject(), kOpenSeconds, place));
}

void UIPopupList::Open()
{
    // An open list also fails this test and is dismissed, so a second tap on the trigger closes
    // it.
    if (!get_enabled() || !ZindleTools::GetActive(get_gameObject()) || get_IsOpen() || !KitAlive(spriteAtlas) ||
        !get_HasFont() || entries->get_Count() == 0)
    {
        Dismiss();
        return;
    }
    entryLabels->Clear();
    Transform* trigger = get_transform();
    // Looked up once and kept while the panel is alive.
    if (!KitAlive(hostPanel))
        hostPanel = KitPanel::FindFor(trigger);
    if (!KitAlive(hostPanel))
        return;
    // Comes after the last early return, so key navigation is not switched off for a list that
    // never opens.
    set_handlesKeys(true);

    GameObject* triggerObject = get_gameObject();
    Transform* parent = trigger->get_parent();
    listObject = GameObject::New(corvane::String::New(kListObjectName));
    listObject->set_layer(triggerObject->get_layer());
    Transform* listTransform = listObject->get_transform();
    // As a sibling of the trigger, the list can use bounds measured in the parent's space as its
    // local position.
    listTransform->SetParent(parent, false);

    StopFocusWatch();
    // With nothing selected the trigger is selected, so that there is a selection whose loss can
    // close the list.
    if (!KitAlive(UICamera::get_selectionTarget()))
    {
        focusObject = triggerObject;
        UICamera::SetSelectionTarget(triggerObject);
    }
    else
    {
        focusObject = UICamera::get_selectionTarget();
    }

    Vector3 min;
    Vector3 max;
    Vector3 reference;
    // Opened by code while something else is selected, the list appears at the pointer. min and
    // max are then equal, so the trigger's width plays no part in the layout.
    if (openTrigger == KitPopupOpenTrigger::ByCode && focusObject != triggerObject)
    {
        const KestrumEngine::Vector2 pointer = UICamera::lastPointerPosition;
        KestrumEngine::Camera* camera = hostPanel->get_linkCamera();
        Vector3 point(pointer.x, pointer.y, 0.0f);
        if (KitAlive(camera))
            point = camera->ScreenToWorldPoint(point);
        if (KitAlive(parent))
            point = parent->InverseTransformPoint(point);
        min = point;
        max = point;
        listTransform->set_localPosition(point);
        // A world position, needed later to find out which half of the screen the list is in.
        reference = listTransform->get_position();
    }
    else
    {
        // Without a parent, local and world positions are the same, so world bounds serve as local
        // ones.
        const KestrumEngine::Bounds bounds =
            KitAlive(parent) ? KitMath::LocalWidgetBounds(parent, trigger, false) : KitMath::WorldWidgetBounds(trigger);
        min = bounds.get_min();
        max = bounds.get_max();
        // The lower corner of the trigger: the list starts out hanging below it, and
        // AddEntryLabels moves it if it must open upward.
        listTransform->set_localPosition(min);
        reference = trigger->get_position();
    }
    // Started only once focusObject is set, since the routine compares against it.
    focusWatch = StartCoroutine(WatchFocus());
    listTransform->set_localRotation(KestrumEngine::Quaternion::get_identity());
    listTransform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    AddEntryLabels(min, max, reference);
}

void UIPopupList::AddEntryLabels(Vector3 min, Vector3 max, Vector3 reference)
{
    frameSprite = ZindleTools::AddAtlasSprite(listObject, spriteAtlas, frameSpriteName);
    if (!KitAlive(frameSprite))
        return;
    frameSprite->set_pivotIndex(0);
    frameSprite->set_drawDepth(ZindleTools::NextWidgetDepth(hostPanel->get_gameObject()));
    frameSprite->set_tintColor(frameColor);
    const Vector4 border = frameSprite->get_borderInsets();
    frameBorder = border.y;
    // Raises the frame by its top border, so the area inside the border begins at y = 0, where the
    // entries are laid out from.
    frameSprite->get_transform()->set_localPosition(Vector3(0.0f, border.y, 0.0f));

    markerSprite = ZindleTools::AddAtlasSprite(listObject, spriteAtlas, markerSpriteName);
    if (!KitAlive(markerSprite))
        return;
    markerSprite->set_pivotIndex(0);
    markerSprite->set_tintColor(markerColor);
    KitSpriteData* markerData = markerSprite->GetSpriteData();
    if (markerData == nullptr)
        return;

    const float entryHeight = static_cast<float>(get_EffectiveFontSize()) * get_EffectiveFontScale();
    const float inset = border.x + entryPadding.x;
    float x = 0.0f;
    // Running y of the next label, going downward. With entry height 16 and padding 4, three
    // labels sit at -4, -24 and -44, and y ends at -64.
    float y = -entryPadding.y;
    // A selection that is no longer listed is dropped without a report.
    if (!entries->Contains(selectedEntry))
        selectedEntry = nullptr;
    const int32_t count = entries->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        corvane::String* entry = entries->get_Item(i);
        UILabel* label = ZindleTools::AddWidgetChild<UILabel>(listObject);
        if (!KitAlive(label))
            continue;
        label->get_gameObject()->set_name(corvane::String::New(std::to_string(i).c_str()));
        label->set_pivotIndex(0);
        label->set_bitmapFont(entryBitmapFont);
        label->set_engineFont(entryDynamicFont);
        label->set_textSize(entryFontSize);
        label->set_textStyle(entryFontStyle);
        label->set_text(localizeEntries ? KitGameHooks::Localize(entry) : entry);
        label->set_tintColor(entryColor);
        const float pivotX = KitMath::PivotToFraction(label->get_pivot()).x;
        // The -1 in z is what MarkerPositionFor compensates for.
        label->get_transform()->set_localPosition(Vector3(inset - pivotX, y, -1.0f));
        // Lets the label take the size of its text so that the width can be measured; a common
        // width is imposed further down.
        label->set_overflowMethod(LabelOverflow::SizeToText);
        label->set_textAlignment(entryAlignment);
        y -= entryHeight;
        y -= entryPadding.y;
        x = Mathf::Max(x, label->get_textExtent().x);

        KitEventListener* listener = KitEventListener::Get(label->get_gameObject());
        listener->whenHovered = BoundToPopup<ObjectFlagCallback>(this, "HandleEntryHover", 2);
        listener->whenPressed = BoundToPopup<ObjectFlagCallback>(this, "HandleEntryPress", 2);
        listener->whenClicked = BoundToPopup<ObjectCallback>(this, "HandleEntryClick", 1);
        // The untranslated entry, which PickLabel hands to set_value.
        listener->userData = entry;

        // Without a selection the first label is marked, but selectedEntry stays as it is. Among
        // equal entries the last one ends up marked, since each match moves the marker.
        if (corvane::String::op_Equality(selectedEntry, entry) ||
            (i == 0 && corvane::String::IsNullOrEmpty(selectedEntry)))
            MoveMarker(label, true);
        entryLabels->Add(label);
    }

    // Makes the frame at least as wide as the trigger. For a trigger 200 wide, scale 1 and inset
    // 10, x becomes at least 180, and adding both insets later gives 200.
    x = Mathf::Max(x, (max.x - min.x) * get_EffectiveFontScale() - 2.0f * inset);

    const Vector3 centre(x / 2.0f, -entryHeight / 2.0f, 0.0f);
    // The padding is included in the height so that neighbouring boxes meet: 16 + 4 equals the
    // step of 20 between labels, leaving no dead strip under the pointer.
    const Vector3 size(x, entryHeight + entryPadding.y, 1.0f);
    for (UILabel* label : *entryLabels)
    {
        GameObject* object = label->get_gameObject();
        ZindleTools::EnsureWidgetCollider(object);
        label->fitCollider = false;
        // An object may carry a 3D or a 2D box. The 3D box keeps its own z centre.
        if (auto* box = object->GetComponent<KestrumEngine::BoxCollider>(); KitAlive(box))
        {
            box->set_center(Vector3(centre.x, centre.y, box->get_center().z));
            box->set_size(size);
        }
        else if (auto* box2D = object->GetComponent<KestrumEngine::BoxCollider2D>(); KitAlive(box2D))
        {
            box2D->set_offset(KestrumEngine::Vector2(centre.x, centre.y));
            box2D->set_size(KestrumEngine::Vector2(size.x, size.y));
        }
    }

    // Taken before the insets are added to x, because labels fill only the inner width.
    const int32_t labelWidth = Mathf::RoundToInt(x);
    x += 2.0f * inset;
    // Adds the bottom border: with a border of 4, y goes from -64 to -68, and the frame height is
    // 4 + 68 = 72.
    y -= border.y;
    const int32_t frameWidth = Mathf::RoundToInt(x);
    const int32_t frameHeight = Mathf::RoundToInt(border.y - y);
    frameSprite->set_width(frameWidth);
    frameSprite->set_height(frameHeight);
    for (UILabel* label : *entryLabels)
    {
        // With the width now fixed, text must fit into it instead of resizing the label.
        label->set_overflowMethod(LabelOverflow::ShrinkContent);
        label->set_width(labelWidth);
    }

    // Doubled because the marker extends past the label on both sides. A label width of 180 and a
    // left edge of 3 at pixel scale 1 give 186, which matches the shift of 3 in MarkerPositionFor.
    const float markerScale = 2.0f * spriteAtlas->get_pixelScale();
    markerSprite->set_width(
        Mathf::RoundToInt(x - 2.0f * inset + static_cast<float>(markerData->edgeLeft) * markerScale));
    markerSprite->set_height(Mathf::RoundToInt(entryHeight + static_cast<float>(markerData->edgeTop) * markerScale));

    bool above = placement == KitPopupPlacement::Upward;
    if (placement == KitPopupPlacement::Automatic)
    {
        UICamera* eventCamera = UICamera::CameraForLayer(focusObject->get_layer());
        KestrumEngine::Camera* camera = KitAlive(eventCamera) ? eventCamera->OwnCamera() : nullptr;
        // Viewport y runs from 0 at the bottom to 1 at the top, so a reference at 0.3 opens
        // upward. Without a camera the list opens downward.
        if (KitAlive(camera))
            above = camera->WorldToViewportPoint(reference).y < 0.5f;
    }

    if (animateOpening)
    {
        // The y of a label resting on the bottom edge: -68 + 16 = -52. When opening upward, the
        // marker and labels all start from there.
        const float bottom = y + entryHeight;
        AnimateIn(markerSprite, above, bottom);
        for (UILabel* label : *entryLabels)
            AnimateIn(label, above, bottom);
        FadeIn(frameSprite);
        GrowIn(frameSprite, above);
    }

    Transform* listTransform = listObject->get_transform();
    // Puts the end of the content on the trigger's top edge. With y = -68 and a border of 4 the
    // list is placed 64 above max.y, and its bottom border overlaps the trigger by 4.
    if (above)
        listTransform->set_localPosition(Vector3(min.x, max.y - y - border.y, min.z));

    // The list hangs down from its position: its lower corner is passed first, so that the shift
    // compares each edge with the matching edge of the panel's area.
    const Vector3 place = listTransform->get_localPosition();
    const Vector3 shift =
        hostPanel->ConstrainShift(KestrumEngine::Vector2(place.x, place.y - static_cast<float>(frameHeight)),
                                  KestrumEngine::Vector2(place.x + static_cast<float>(frameWidth), place.y));
    listTransform->set_localPosition(place + shift);
}

void UIPopupList::Dismiss()
{
    StopFocusWatch();
    focusObject = nullptr;
    // Returns before the keys are handed back: Dismiss is also called on closed lists, and would
    // then enable a navigation component that Open had never turned off.
    if (!KitAlive(listObject))
    {
        listObject = nullptr;
        frameSprite = nullptr;
        markerSprite = nullptr;
        return;
    }
    // Emptied at once, so arrow keys cannot pick from a list that is fading out.
    entryLabels->Clear();
    set_handlesKeys(false);
    if (animateOpening)
    {
        for (KitWidget* widget : *listObject->GetComponentsInChildren<KitWidget>())
        {
            if (!widget->get_enabled())
                continue;
            const Color colour = widget->get_tintColor();
            EasedOut(KitTweenColor::Begin(widget->get_gameObject(), kOpenSeconds,
                                          Color(colour.r, colour.g, colour.b, 0.0f)));
        }
        // The object lives on during the fade, so its colliders are switched off now to keep it
        // from taking further input.
        for (KestrumEngine::Collider* collider : *listObject->GetComponentsInChildren<KestrumEngine::Collider>())
            collider->set_enabled(false);
        for (KestrumEngine::Collider2D* collider : *listObject->GetComponentsInChildren<KestrumEngine::Collider2D>())
            collider->set_enabled(false);
        // The delay equals the length of the fade, so the object goes when its widgets have become
        // invisible.
        KestrumEngine::Object::Destroy(listObject, kOpenSeconds);
    }
    else
    {
        KestrumEngine::Object::Destroy(listObject);
    }
    // The references are dropped while the old object may still be fading, so Open can build a new
    // list straight away.
    frameSprite = nullptr;
    markerSprite = nullptr;
    listObject = nullptr;
}
