#include "ScriptAPI/IMGUI/GUIContent.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
GUIContent* GUIContent::New(corvane::String* text)
{
    auto* content = static_cast<GUIContent*>(corvane::NewObject(CorvaneStaticClass()));
    content->m_Text = text;
    return content;
}

using corvane::kFieldPrivate;

CORVANE_DEFINE_CLASS(GUIContent, KestrumEngineAssembly, "KestrumEngine", "GUIContent",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(m_Text, kFieldPrivate),
                     CORVANE_FIELD(m_Image, kFieldPrivate), CORVANE_FIELD(m_Tooltip, kFieldPrivate))
}
