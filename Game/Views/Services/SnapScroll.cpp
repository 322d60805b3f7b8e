/*
 * Moves a scroll view's content vertically to a marker over a set time. ScrollTo works out the
 * start and end heights once and stores them on a component of the content's object; Update plays
 * the glide from there, so a marker that moves meanwhile does not change the destination. The
 * component is reused, so a second call overwrites a running glide and starts from the height
 * reached so far.
 */
#include "Game/Views/Services/SnapScroll.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/ScrollRect.h"

#include <algorithm>

ScrollMarker* ScrollMarker::New(KestrumEngine::Transform* target, float offset)
{
    auto* marker = static_cast<ScrollMarker*>(corvane::NewObject(corvane::ClassOf<ScrollMarker>()));
    marker->target = target;
    marker->offset = offset;
    return marker;
}

float ScrollMarker::get_RestHeight()
{
    if (!KestrumEngine::Object::op_Implicit(target))
        return 0.0f;
    // A target at local y -300 with offset 0 gives 300. The local position is relative to the
    // target's own parent, so offsets of parents in between are not added.
    return offset - target->get_localPosition().y;
}

void SnapScroll::ScrollTo(ScrollRect* scroller, ScrollMarker* marker, KestrumEngine::AnimationCurve* curve,
                          float seconds)
{
    if (!KestrumEngine::Object::op_Implicit(scroller) || marker == nullptr)
        return;
    KestrumEngine::RectTransform* content = scroller->get_contentRect();
    if (!KestrumEngine::Object::op_Implicit(content))
        return;
    KestrumEngine::GameObject* host = content->get_gameObject();
    SnapScroll* glide = host->GetComponent<SnapScroll>();
    if (!KestrumEngine::Object::op_Implicit(glide))
        glide = host->AddComponent<SnapScroll>();
    glide->content = content;
    glide->curve = curve;
    glide->from = content->get_anchoredPosition().y;
    glide->to = marker->get_RestHeight();
    glide->duration = seconds;
    glide->elapsed = 0.0f;
    // Zero or negative time leaves this false, so Update never divides by such a duration.
    glide->gliding = seconds > 0.0f;
    if (!glide->gliding)
        glide->Apply(glide->to);
}

void SnapScroll::Update()
{
    if (!gliding)
        return;
    elapsed += KestrumEngine::Time::get_deltaTime();
    // The clamp holds a frame that runs past the end at exactly 1, which the end test below relies
    // on.
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const float eased = curve != nullptr ? curve->Evaluate(t) : t;
    // From 100 to 300 with an eased value of 0.25 gives 150. The curve's value is not clamped, so
    // a curve that rises above 1 carries the content past the marker for a while.
    Apply(from + (to - from) * eased);
    if (t >= 1.0f)
    {
        // A curve need not end at 1, so the exact end height is written before the glide stops.
        Apply(to);
        gliding = false;
    }
}

void SnapScroll::Apply(float height)
{
    // The content may be destroyed during a glide; the time then runs out without moving anything.
    if (!KestrumEngine::Object::op_Implicit(content))
        return;
    KestrumEngine::Vector2 position = content->get_anchoredPosition();
    position.y = height;
    content->set_anchoredPosition(position);
}

CORVANE_DEFINE_CLASS(ScrollMarker, GameAssembly, "", "ScrollMarker",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(offset, corvane::kFieldPublic), CORVANE_METHOD(get_RestHeight))
CORVANE_DEFINE_CLASS(SnapScroll, GameAssembly, "", "SnapScroll", corvane::kClassPublic,
                     CORVANE_FIELD(content, corvane::kFieldPrivate), CORVANE_FIELD(curve, corvane::kFieldPrivate),
                     CORVANE_FIELD(from, corvane::kFieldPrivate), CORVANE_FIELD(to, corvane::kFieldPrivate),
                     CORVANE_FIELD(duration, corvane::kFieldPrivate), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(gliding, corvane::kFieldPrivate), CORVANE_METHOD(Update))
