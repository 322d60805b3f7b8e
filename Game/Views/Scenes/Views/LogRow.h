#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class RectTransform;
}

// One row of the log view: a line of text coloured by the game log's prefixes (warnings yellow,
// errors red, anything else black).
class LogRow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LogRow, KestrumEngine::CorvaneBehaviour)

public:
    void SetText(corvane::String* text);
    KestrumEngine::Vector2 get_Size();
    // Touches the object's active flag only when it differs.
    void SetShown(bool shown);

    KestrumEngine::RectTransform* rectTransform = nullptr;
    ::Text* label = nullptr;
    KestrumEngine::Color normalColor{0, 0, 0, 1};
    KestrumEngine::Color errorColor{0.8f, 0, 0, 1};
    KestrumEngine::Color warningColor{0.8f, 0.8f, 0, 1};
};
