#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Textures/Texture.h"

// The style's draw calls: the content in the looks the flags choose, or in the looks the engine
// derives from a control's ID.
namespace KestrumEngine
{
namespace
{
// What the engine's draw call reads by reference; the field order is the engine's.
struct DrawArguments
{
    void* target;
    Rect position;
    int32_t isHover;
    int32_t isActive;
    int32_t isOn;
    int32_t hasKeyboardFocus;
};
}

void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::get_none(), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, corvane::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::Temp(text), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::Temp(image), isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    DrawArguments arguments{m_Ptr, position, isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0, hasKeyboardFocus ? 1 : 0};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_Draw", void(GUIContent*, DrawArguments*))(content, &arguments);
}

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    if (content == nullptr)
    {
        Debug::LogError(corvane::String::New(GUIScriptTexts::kNullContentError));
        return;
    }
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
                     void(void*, Rect*, GUIContent*, int32_t, bool))
    (m_Ptr, &position, content, controlID, on);
}
}
