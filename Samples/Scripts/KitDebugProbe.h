#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Fills the kit's on-screen log when it starts (the scene's event camera switches the hover path
// on): it logs `lineCount` - 1 numbered lines ("Step N") and last a line of values through LogValues. Its
// Clear (a button's stored listener) empties the log and logs "KitDebugProbe: cleared".
class KitDebugProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDebugProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Clear();

    int32_t lineCount = 25;
};
}
