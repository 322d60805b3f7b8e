#pragma once

#include "WidgetKit/Kernel/KitWidget.h"

// A widget that draws nothing itself: it passes its draw call's render queue to the materials of
// every renderer below it, and shows them only while that draw call belongs to its own panel.
class KitQueueFollower : public KitWidget
{
    CORVANE_CLASS(KitQueueFollower, KitWidget)

    void SyncChildRenderers();
    // The panels are brought up to date first (once per frame, whoever asks first), so the sync
    // sees this frame's draw calls.
    void LateUpdate();
};
