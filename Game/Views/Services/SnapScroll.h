#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ScrollRect;
namespace KestrumEngine
{
class AnimationCurve;
class RectTransform;
class Transform;
}

// A place of a scroll view's content to scroll to: a transform in the content and how far below
// the view's top edge it should stand.
class ScrollMarker : public corvane::Object
{
    CORVANE_CLASS(ScrollMarker, corvane::Object)

    static ScrollMarker* New(KestrumEngine::Transform* target, float offset);
    // The content's vertical position that puts the target at its offset: 0 without a target.
    float get_RestHeight();

    KestrumEngine::Transform* target = nullptr;
    float offset = 0.0f;
};

// Glides a scroll view's content to a marker along a curve; the glide runs on a component of the
// content's object, which a new glide takes over.
class SnapScroll : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SnapScroll, KestrumEngine::CorvaneBehaviour)

public:
    // No scroller, content or marker: nothing. No time: the content is put there at once. No
    // curve: an even glide.
    static void ScrollTo(ScrollRect* scroller, ScrollMarker* marker, KestrumEngine::AnimationCurve* curve,
                         float seconds);
    void Update();
    bool get_IsGliding() { return gliding; }

    KestrumEngine::RectTransform* content = nullptr;
    KestrumEngine::AnimationCurve* curve = nullptr;
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool gliding = false;

private:
    void Apply(float height);
};
