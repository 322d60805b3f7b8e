#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class GUIContent;
class GUIStyle;
class RectOffset;

// One size or stretch request of a layout control: a float for the sizes, an int for the stretch
// weights and the spacing of a group.
class GUILayoutOption : public corvane::Object
{
    CORVANE_CLASS(GUILayoutOption, corvane::Object)

    enum Kind : int32_t
    {
        kFixedWidth = 0,
        kFixedHeight = 1,
        kMinWidth = 2,
        kMaxWidth = 3,
        kMinHeight = 4,
        kMaxHeight = 5,
        kStretchWidth = 6,
        kStretchHeight = 7,
        kSpacing = 13,
    };

    static GUILayoutOption* New(int32_t kind, float value);
    static GUILayoutOption* New(int32_t kind, int32_t value);
    // The value as a float or int; a value of the other kind raises System.InvalidCastException.
    float FloatValue();
    int32_t IntValue();

    int32_t type = 0;
    corvane::Object* value = nullptr;
};

using GUILayoutOptions = corvane::Array<GUILayoutOption*>;

// One entry of the automatic layout: its size limits, the rectangle the layout gives it and its
// style. A plain entry's limits are fixed when it is made, so its calc sweeps do nothing.
class GUILayoutItem : public corvane::Object
{
    CORVANE_CLASS(GUILayoutItem, corvane::Object)

    // An entry with these limits and style (null stands for the empty style), then the options.
    static GUILayoutItem* New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                              GUILayoutOptions* options = nullptr);
    void Init(float minimumWidth, float maximumWidth, float minimumHeight, float maximumHeight, GUIStyle* entryStyle);

    GUIStyle* get_style() { return style; }
    // Takes the style's stretch settings too.
    void set_style(GUIStyle* value);

    virtual RectOffset* get_margin();
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyleSettings(GUIStyle* entryStyle);
    // Later options override earlier ones; a maximum below the minimum is raised to it.
    virtual void ApplyOptions(GUILayoutOptions* options);
    corvane::String* ToString();

    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    Rect rect{};
    int32_t stretchWidth = 0;
    int32_t stretchHeight = 0;
    GUIStyle* style = nullptr;

    static inline int32_t indent = 0;

    // Whether this entry is a space of the layout utility (no margins, no spacing).
    bool IsSpace();
};

// Entries stacked top to bottom (vertical) or left to right, sized by the four sweeps from the
// bottom up and the top down, and read back in declaration order by the later events.
class GUILayoutItemGroup : public GUILayoutItem
{
    CORVANE_CLASS(GUILayoutItemGroup, GUILayoutItem)

    static GUILayoutItemGroup* New();
    // The script constructor: the field defaults, then an entry of no size with the empty style.
    void Construct();

    RectOffset* get_margin() override { return margin; }
    void ApplyOptions(GUILayoutOptions* options) override;
    void ApplyStyleSettings(GUIStyle* entryStyle) override;
    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;
    corvane::String* ToString();

    void ResetCursor() { cursor = 0; }
    // The next entry in declaration order; past the last raises System.ArgumentException.
    GUILayoutItem* GetNext();
    void Add(GUILayoutItem* entry);
    int32_t EntryCount();
    GUILayoutItem* EntryAt(int32_t index);

    System::Collections::Generic::List<corvane::Object*>* entries = nullptr;
    bool isVertical = true;
    bool resetCoords = false;
    float spacing = 0.0f;
    int32_t windowID = -1;
    int32_t cursor = 0;
    int32_t stretchableCountX = 100;
    int32_t stretchableCountY = 100;
    bool widthOptionGiven = false;
    bool heightOptionGiven = false;
    float childMinWidth = 100.0f;
    float childMaxWidth = 100.0f;
    float childMinHeight = 100.0f;
    float childMaxHeight = 100.0f;
    RectOffset* margin = nullptr;

private:
    // One axis of the two calc sweeps; the height sweep swaps the axes.
    void CalcAxis(bool horizontalAxis);
    void SetAxis(bool horizontalAxis, float position, float size);
};

// The group of a layout scroll view: its content may be larger than the room it gets, and the
// scroll view shows the rest through scrollbars.
class GUILayoutScrollGroup : public GUILayoutItemGroup
{
    CORVANE_CLASS(GUILayoutScrollGroup, GUILayoutItemGroup)

    static GUILayoutScrollGroup* New();
    void Construct();

    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;

    float calcMinWidth = 0.0f;
    float calcMaxWidth = 0.0f;
    float calcMinHeight = 0.0f;
    float calcMaxHeight = 0.0f;
    float clientWidth = 0.0f;
    float clientHeight = 0.0f;
    bool allowHorizontalScroll = true;
    bool allowVerticalScroll = true;
    bool needsHorizontalScrollbar = false;
    bool needsVerticalScrollbar = false;
    GUIStyle* horizontalScrollbar = nullptr;
    GUIStyle* verticalScrollbar = nullptr;
};

// An entry whose height depends on the width the layout gives it (word-wrapped text). Its forced
// heights are the limits the options set; 0 means computed from the width.
class GUILayoutWordWrapEntry : public GUILayoutItem
{
    CORVANE_CLASS(GUILayoutWordWrapEntry, GUILayoutItem)
    // An entry with its own copy of the content.
    static GUILayoutWordWrapEntry* New(GUIStyle* style, GUIContent* content, GUILayoutOptions* options);
    // A width limit that is 0 takes the style's measure of the content.
    void CalcWidth() override;
    // A height that is not forced takes the style's height of the content at the entry's width.
    void CalcHeight() override;

    GUIContent* content = nullptr;
    float forcedMinHeight = 0.0f;
    float forcedMaxHeight = 0.0f;
};
}
