#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace KestrumEngine
{
class GUIContent;
class GUIStyle;

// One entry of the automatic layout: its size limits, the rectangle the layout gives it and its
// style. A plain entry's limits are fixed when it is made, so its calc sweeps do nothing.
class GUILayoutItem : public corvane::Object
{
    CORVANE_CLASS(GUILayoutItem, corvane::Object)
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}

    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    Rect rect{};
    int32_t stretchWidth = 0;
    int32_t stretchHeight = 0;
    GUIStyle* style = nullptr;
};

// An entry whose height depends on the width the layout gives it (word-wrapped text). Its forced
// heights are the limits the options set; 0 means computed from the width.
class GUILayoutWordWrapEntry : public GUILayoutItem
{
    CORVANE_CLASS(GUILayoutWordWrapEntry, GUILayoutItem)
    // A width limit that is 0 takes the style's measure of the content.
    void CalcWidth() override;
    // A height that is not forced takes the style's height of the content at the entry's width.
    void CalcHeight() override;

    GUIContent* content = nullptr;
    float forcedMinHeight = 0.0f;
    float forcedMaxHeight = 0.0f;
};
}
