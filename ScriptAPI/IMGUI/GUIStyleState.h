#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Color.h"

namespace KestrumEngine
{
class GUIStyle;
class Texture2D;

// One look of a style (normal, hover, active, ...): a background texture and a text colour kept
// in the engine. A state made by its own constructor owns its engine record; one read from a
// style points into the style's record and frees nothing.
class GUIStyleState : public corvane::Object
{
    CORVANE_CLASS(GUIStyleState, corvane::Object)
    void* m_Native = nullptr;
    GUIStyle* m_SourceStyle = nullptr;
    Texture2D* m_BackgroundCache = nullptr;

    static GUIStyleState* New();
    void Construct() { Init(); }
    // A state over a slot of the style's record.
    static GUIStyleState* WrapState(GUIStyle* style, void* state);
    // The same while the style is being read, when only the loading-time call may be used.
    static GUIStyleState* WrapStateAfterLoad(GUIStyle* style, void* state);

    void set_background(Texture2D* texture);
    void set_textColor(Color color);

    void Finalize() override;

private:
    void Init();
    void Cleanup();
};
}
