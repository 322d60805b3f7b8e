#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TransitionOverlay;
namespace KestrumEngine
{
class RectTransform;
}

namespace Showcase
{
// The transition overlay sample's witness: at start it hands the game the overlay prefab; a tap on
// the scene's button shows the overlay ("TransitionOverlayProbe: shown at frame N"), and the
// overlay's callback logs "TransitionOverlayProbe: covered at frame N" when its animation reaches
// the covered point.
class TransitionOverlayProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TransitionOverlayProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    // The button's click.
    void Cover();
    static void Covered(TransitionOverlay* overlay);

    TransitionOverlay* overlayPrefab = nullptr;
};
}
