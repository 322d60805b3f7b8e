#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class UILabel;

// Puts the clipboard's text into a label when Control-V or Command-V is pressed on a keyboard. The
// text replaces the label's whole text.
class ClipboardPasteLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ClipboardPasteLabel, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kKeyV = 118;
    static constexpr int32_t kKeyRightControl = 305;
    static constexpr int32_t kKeyLeftControl = 306;
    static constexpr int32_t kKeyRightCommand = 309;
    static constexpr int32_t kKeyLeftCommand = 310;

    // The label of its own object, else the first of its active children's.
    void Awake();
    void Update();
    void Paste();

    UILabel* label = nullptr;
};
