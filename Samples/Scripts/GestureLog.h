#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class DragGesture;
class PinchGesture;
class TwistGesture;

namespace Showcase
{
// The gesture kit sample's listener: one line for each raw touch, drag, pinch and twist the kit
// publishes ("GestureLog: DragStarted at (300,400) by (20,0) f1 id1"), so a run shows what the
// recognizers made of its touches. It listens from its start, after the kit has woken and reset its
// raw touch events, until it is destroyed.
class GestureLog : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GestureLog, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();

    void OnTouchBegan(KestrumEngine::Vector2 position);
    void OnTouchEnded(KestrumEngine::Vector2 position);
    void OnDragStarted(DragGesture* drag);
    void OnDrag(DragGesture* drag);
    void OnDragEnded(DragGesture* drag);
    void OnMultiFingerDragStarted(DragGesture* drag);
    void OnTwoFingerDrag(DragGesture* drag);
    void OnMultiFingerDragEnded(DragGesture* drag);
    void OnTwoFingerDragEndedAt(KestrumEngine::Vector2 position);
    void OnPinch(PinchGesture* pinch);
    void OnTwist(TwistGesture* twist);

private:
    void Listen(bool on);
};
}
