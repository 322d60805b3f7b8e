#include "ScriptAPI/IMGUI/GUILayoutItem.h"

#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void GUILayoutWordWrapEntry::CalcWidth()
{
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float measuredMin = 0.0f;
    float measuredMax = 0.0f;
    style->CalcMinMaxWidth(content, &measuredMin, &measuredMax);
    if (minWidth == 0.0f)
        minWidth = measuredMin;
    if (maxWidth == 0.0f)
        maxWidth = measuredMax;
}

void GUILayoutWordWrapEntry::CalcHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    const float height = style->CalcHeight(content, rect.width);
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}

using corvane::kFieldPublic;

CORVANE_DEFINE_CLASS(GUILayoutItem, KestrumEngineAssembly, "KestrumEngine", "GUILayoutItem", 0,
                     CORVANE_FIELD(minWidth, kFieldPublic), CORVANE_FIELD(maxWidth, kFieldPublic),
                     CORVANE_FIELD(minHeight, kFieldPublic), CORVANE_FIELD(maxHeight, kFieldPublic),
                     CORVANE_FIELD(rect, kFieldPublic), CORVANE_FIELD(stretchWidth, kFieldPublic),
                     CORVANE_FIELD(stretchHeight, kFieldPublic), CORVANE_FIELD(style, corvane::kFieldPrivate),
                     CORVANE_METHOD(CalcWidth), CORVANE_METHOD(CalcHeight))
CORVANE_DEFINE_CLASS(GUILayoutWordWrapEntry, KestrumEngineAssembly, "KestrumEngine", "GUILayoutWordWrapEntry", 0,
                     CORVANE_FIELD(content, kFieldPublic), CORVANE_FIELD(forcedMinHeight, kFieldPublic),
                     CORVANE_FIELD(forcedMaxHeight, kFieldPublic), CORVANE_METHOD(CalcWidth),
                     CORVANE_METHOD(CalcHeight))
}
