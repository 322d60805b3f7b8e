/*
 * Computes the automatic layout by sweeping a tree of items, one axis at a time. CalcWidth gathers
 * limits from the leaves up and SetHorizontal hands widths down, then CalcHeight and SetVertical
 * do the same for heights. Widths must be settled first, because wrapped text is measured at its
 * final width and a scroll group learns there whether it needs a horizontal bar. Each Set sweep
 * reads the child totals that the Calc sweep left in the group. Styles and options fill the limits
 * beforehand, and GetNext hands the entries out in the order they were added.
 */
#include "ScriptAPI/IMGUI/GUILayoutItem.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptAPI/IMGUI/GUIScriptSupport.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KestrumEngine
{
namespace
{
// Halves go to the even neighbour (the default rounding mode).
float LayoutRound(float value)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

// The clamp keeps the result between the two sizes: from 50 to 150 a t of 0.25 gives 75, and a t
// of 2 gives 150.
float LayoutLerp(float from, float to, float t)
{
    return from + (to - from) * gui_script::ClampValue(t, 0.0f, 1.0f);
}

// Marked noreturn because the value readers go straight on to unbox after the branch that calls
// it.
[[noreturn]] void RaiseOptionCast()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                            GUIScriptTexts::kLayoutOptionValueMessage);
}

// The axis a sweep works on: x, width and left/right, or y, height and top/bottom.
struct LayoutAxis
{
    bool horizontal;

    // Min, Max and Stretch return references, so the sweeps can write the chosen field of the item
    // itself.
    float& Min(GUILayoutItem& item) const { return horizontal ? item.minWidth : item.minHeight; }
    float& Max(GUILayoutItem& item) const { return horizontal ? item.maxWidth : item.maxHeight; }
    int32_t& Stretch(GUILayoutItem& item) const { return horizontal ? item.stretchWidth : item.stretchHeight; }
    int32_t Near(RectOffset* offset) const { return horizontal ? offset->get_left() : offset->get_top(); }
    int32_t Far(RectOffset* offset) const { return horizontal ? offset->get_right() : offset->get_bottom(); }
    int32_t Sum(RectOffset* offset) const { return horizontal ? offset->get_horizontal() : offset->get_vertical(); }
    void SetNear(RectOffset* offset, int32_t value) const
    {
        horizontal ? offset->set_left(value) : offset->set_top(value);
    }
    void SetFar(RectOffset* offset, int32_t value) const
    {
        horizontal ? offset->set_right(value) : offset->set_bottom(value);
    }
    // Placing a child group makes it lay out its own children in turn.
    void Place(GUILayoutItem& item, float position, float size) const
    {
        horizontal ? item.SetHorizontal(position, size) : item.SetVertical(position, size);
    }
    void Calc(GUILayoutItem& item) const { horizontal ? item.CalcWidth() : item.CalcHeight(); }
};
}

GUILayoutOption* GUILayoutOption::New(int32_t kind, float value)
{
    auto* option = static_cast<GUILayoutOption*>(corvane::NewObject(CorvaneStaticClass()));
    option->type = kind;
    option->value = corvane::Box(corvane::ClassOf<float>(), &value);
    return option;
}

// The overload fixes the boxed class: an int argument can later be read only by IntValue, a float
// only by FloatValue.
GUILayoutOption* GUILayoutOption::New(int32_t kind, int32_t value)
{
    auto* option = static_cast<GUILayoutOption*>(corvane::NewObject(CorvaneStaticClass()));
    option->type = kind;
    option->value = corvane::Box(corvane::ClassOf<int32_t>(), &value);
    return option;
}

// The class must match exactly and nothing is converted, so a width option holding a boxed int
// raises instead of being read as a float. A null value raises as well.
float GUILayoutOption::FloatValue()
{
    if (value == nullptr || &value->GetClass() != &corvane::ClassOf<float>())
        RaiseOptionCast();
    return *static_cast<float*>(corvane::Unbox(value));
}

int32_t GUILayoutOption::IntValue()
{
    if (value == nullptr || &value->GetClass() != &corvane::ClassOf<int32_t>())
        RaiseOptionCast();
    return *static_cast<int32_t*>(corvane::Unbox(value));
}

// Options are applied after Init, so they win over the style: a stretching style with Width(80)
// ends with minimum and maximum 80 and stretch weight 0.
GUILayoutItem* GUILayoutItem::New(float minimumWidth, float maximumWidth, float minimumHeight, float maximumHeight,
                                  GUIStyle* entryStyle, GUILayoutOptions* options)
{
    auto* item = static_cast<GUILayoutItem*>(corvane::NewObject(CorvaneStaticClass()));
    item->Init(minimumWidth, maximumWidth, minimumHeight, maximumHeight, entryStyle);
    item->ApplyOptions(options);
    return item;
}

void GUILayoutItem::Init(float minimumWidth, float maximumWidth, float minimumHeight, float maximumHeight,
                         GUIStyle* entryStyle)
{
    rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
    minWidth = minimumWidth;
    maxWidth = maximumWidth;
    minHeight = minimumHeight;
    maxHeight = maximumHeight;
    // Replacing null with the none style keeps the later Required(style) calls from raising.
    // Setting the style also resets both stretch weights, so it must precede any options.
    set_style(entryStyle != nullptr ? entryStyle : GUIStyle::get_none());
}

void GUILayoutItem::set_style(GUIStyle* value)
{
    style = value;
    ApplyStyleSettings(value);
}

RectOffset* GUILayoutItem::get_margin()
{
    return corvane::Required(style).get_margin();
}

void GUILayoutItem::SetHorizontal(float x, float width)
{
    rect.x = x;
    rect.width = width;
}

void GUILayoutItem::SetVertical(float y, float height)
{
    rect.y = y;
    rect.height = height;
}

// A fixed size rules out stretching: a style with fixed width 120 gets weight 0 even if its
// stretchWidth is on. Otherwise the style gives weight 1 or 0; larger weights come from options.
void GUILayoutItem::ApplyStyleSettings(GUIStyle* entryStyle)
{
    GUIStyle& chosen = corvane::Required(entryStyle);
    stretchWidth = chosen.get_fixedWidth() == 0.0f && chosen.get_stretchWidth() ? 1 : 0;
    stretchHeight = chosen.get_fixedHeight() == 0.0f && chosen.get_stretchHeight() ? 1 : 0;
    style = entryStyle;
}

// Options are applied in array order, so a later one can override an earlier one. Null options
// leave the item as its style set it, while a null element raises.
void GUILayoutItem::ApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    for (GUILayoutOption* option : *options)
    {
        GUILayoutOption& given = corvane::Required(option);
        switch (given.type)
        {
        case GUILayoutOption::kFixedWidth:
            minWidth = maxWidth = given.FloatValue();
            stretchWidth = 0;
            break;
        case GUILayoutOption::kFixedHeight:
            minHeight = maxHeight = given.FloatValue();
            stretchHeight = 0;
            break;
        case GUILayoutOption::kMinWidth:
            minWidth = given.FloatValue();
            // Raising the minimum lifts the maximum with it: MinWidth(200) on an item limited to
            // 150 leaves both at 200.
            maxWidth = std::max(maxWidth, minWidth);
            break;
        case GUILayoutOption::kMaxWidth:
            maxWidth = given.FloatValue();
            // A lower maximum pulls the minimum down, so the pair stays in order. Having a maximum
            // also ends stretching, since SetAxis gives extra room to stretching items without
            // regard to their maximum.
            minWidth = std::min(minWidth, maxWidth);
            stretchWidth = 0;
            break;
        case GUILayoutOption::kMinHeight:
            minHeight = given.FloatValue();
            maxHeight = std::max(maxHeight, minHeight);
            break;
        case GUILayoutOption::kMaxHeight:
            maxHeight = given.FloatValue();
            minHeight = std::min(minHeight, maxHeight);
            stretchHeight = 0;
            break;
        case GUILayoutOption::kStretchWidth: stretchWidth = given.IntValue(); break;
        case GUILayoutOption::kStretchHeight: stretchHeight = given.IntValue(); break;
        // Other kinds are skipped, among them kSpacing, which the group's override handles.
        default: break;
        }
    }
    // A maximum of 0 is left alone, because CalcAxis and the word-wrap entry read it as not given.
    // Limits that reached Init as 100 and 60 become 100 and 100.
    if (maxWidth != 0.0f && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0.0f && maxHeight < minHeight)
        maxHeight = minHeight;
}

// Compares the style object itself, not its settings. The null test keeps an item without a style
// from matching while s_SpaceStyle is still null.
bool GUILayoutItem::IsSpace()
{
    return style != nullptr && style == GUILayoutUtility::s_SpaceStyle;
}

corvane::String* GUILayoutItem::ToString()
{
    std::string text(static_cast<size_t>(std::max(indent, 0)), ' ');
    text += style != nullptr ? corvane::Required(style->get_name()).ToUtf8() : GUIScriptTexts::kLayoutNullStyleText;
    text += " ";
    text += GetClass().GetName();
    // std::to_string writes six decimals, so the zeros trimmed lie behind the point: 12.500000
    // becomes 12.5, and 100.000000 becomes 100 once the bare point is dropped too.
    auto number = [](float value) {
        std::string shown = std::to_string(value);
        shown.erase(shown.find_last_not_of('0') + 1);
        if (!shown.empty() && shown.back() == '.')
            shown.pop_back();
        return shown;
    };
    text +=
        " x " + number(rect.x) + "-" + number(rect.get_xMax()) + " y " + number(rect.y) + "-" + number(rect.get_yMax());
    text += "   w " + number(minWidth) + "-" + number(maxWidth) + (stretchWidth != 0 ? "+" : "");
    text += ", h " + number(minHeight) + "-" + number(maxHeight) + (stretchHeight != 0 ? "+" : "");
    return corvane::String::New(text.c_str());
}

GUILayoutItemGroup* GUILayoutItemGroup::New()
{
    auto* group = static_cast<GUILayoutItemGroup*>(corvane::NewObject(CorvaneStaticClass()));
    group->Construct();
    return group;
}

void GUILayoutItemGroup::Construct()
{
    entries = System::Collections::Generic::List<corvane::Object*>::New();
    isVertical = true;
    resetCoords = false;
    spacing = 0.0f;
    windowID = -1;
    cursor = 0;
    // Starting values only. CalcAxis replaces them for a group with children, and SetAxis returns
    // before reading them when there are none.
    stretchableCountX = stretchableCountY = 100;
    widthOptionGiven = heightOptionGiven = false;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100.0f;
    // Must exist before Init, which sets the style and so reaches ApplyStyleSettings, where a null
    // margin raises.
    margin = RectOffset::New();
    // Limits of 0 mean that none are given yet, which lets CalcAxis derive them from the children.
    Init(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
}

void GUILayoutItemGroup::ApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    // The base applies the sizes and stretch weights; the second walk below only records which
    // axis was given a limit and picks up the spacing.
    GUILayoutItem::ApplyOptions(options);
    for (GUILayoutOption* option : *options)
    {
        switch (corvane::Required(option).type)
        {
        case GUILayoutOption::kFixedWidth:
        case GUILayoutOption::kMinWidth:
        case GUILayoutOption::kMaxWidth: widthOptionGiven = true; break;
        case GUILayoutOption::kFixedHeight:
        case GUILayoutOption::kMinHeight:
        case GUILayoutOption::kMaxHeight: heightOptionGiven = true; break;
        // Spacing is stored as a boxed int, so a fractional spacing cannot be given through an
        // option.
        case GUILayoutOption::kSpacing: spacing = static_cast<float>(option->IntValue()); break;
        default: break;
        }
    }
}

// The margin is copied number by number instead of sharing the style's object, because CalcAxis
// may write the children's margins into it and would otherwise change the style for its other
// users.
void GUILayoutItemGroup::ApplyStyleSettings(GUIStyle* entryStyle)
{
    GUILayoutItem::ApplyStyleSettings(entryStyle);
    RectOffset* styleMargin = corvane::Required(entryStyle).get_margin();
    RectOffset& own = corvane::Required(margin);
    own.set_left(styleMargin->get_left());
    own.set_right(styleMargin->get_right());
    own.set_top(styleMargin->get_top());
    own.set_bottom(styleMargin->get_bottom());
}

// Hands out entries in the order they were added, one per call. With three entries the fourth call
// raises ArgumentException, which happens when a pass asks for more controls than the layout
// recorded.
GUILayoutItem* GUILayoutItemGroup::GetNext()
{
    if (cursor < EntryCount())
        return EntryAt(cursor++);
    const Event* current = Event::get_current();
    const std::string message = std::string(GUIScriptTexts::kLayoutGetNextPrefix) + std::to_string(cursor) +
                                GUIScriptTexts::kLayoutGetNextEntries + std::to_string(EntryCount()) +
                                GUIScriptTexts::kLayoutGetNextEvent +
                                (current != nullptr ? std::to_string(Event::get_current()->get_rawType())
                                                    : std::string(GUIScriptTexts::kNoCurrentEventText));
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

void GUILayoutItemGroup::Add(GUILayoutItem* entry)
{
    entries->Add(entry);
}

// A missing list counts as empty, so the sweeps do nothing with its entries.
int32_t GUILayoutItemGroup::EntryCount()
{
    return entries != nullptr ? entries->get_Count() : 0;
}

// The cast is unchecked, so the list must hold nothing but layout items; Add ensures that through
// its parameter type.
GUILayoutItem* GUILayoutItemGroup::EntryAt(int32_t index)
{
    return static_cast<GUILayoutItem*>(entries->get_Item(index));
}

void GUILayoutItemGroup::CalcWidth()
{
    CalcAxis(true);
}

void GUILayoutItemGroup::CalcHeight()
{
    CalcAxis(false);
}

// Bottom-up: the children's sizes, then this group's from them, its padding and its style. A
// group stacking along the axis adds its children up; one stacking across it takes the largest.
void GUILayoutItemGroup::CalcAxis(bool horizontalAxis)
{
    const LayoutAxis axis{horizontalAxis};
    GUIStyle& ownStyle = corvane::Required(style);
    RectOffset* padding = ownStyle.get_padding();
    const int32_t count = EntryCount();
    float& ownMin = axis.Min(*this);
    float& ownMax = axis.Max(*this);
    // An empty group is as large as its padding, 4 and 4 giving 8. The child totals stay
    // untouched, which does no harm as SetAxis does not read them without children.
    if (count == 0)
    {
        ownMin = ownMax = static_cast<float>(axis.Sum(padding));
        return;
    }
    float& childMin = horizontalAxis ? childMinWidth : childMinHeight;
    float& childMax = horizontalAxis ? childMaxWidth : childMaxHeight;
    int32_t& stretchable = horizontalAxis ? stretchableCountX : stretchableCountY;
    childMin = childMax = 0.0f;
    stretchable = 0;
    int32_t nearMin = 0;
    int32_t farMin = 0;
    // True when children are stacked along this axis: a row on the horizontal axis or a column on
    // the vertical one.
    const bool sequence = horizontalAxis != isVertical;
    if (!sequence)
    {
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem& child = *EntryAt(i);
            // Must come before the reads below, since it settles the child's limits and stretch
            // weight.
            axis.Calc(child);
            RectOffset* childMargin = child.get_margin();
            // Counted before spaces are skipped, so a space still brings its stretch weight
            // although its size and margins are ignored across the stack.
            stretchable += axis.Stretch(child);
            if (child.IsSpace())
                continue;
            const int32_t nearMargin = axis.Near(childMargin);
            const int32_t farMargin = axis.Far(childMargin);
            // Keeps the smallest margin on each side, the part that all children other than spaces
            // have in common.
            nearMin = first ? nearMargin : std::min(nearMargin, nearMin);
            farMin = first ? farMargin : std::min(farMargin, farMin);
            first = false;
            // Widths count the child's margins; heights across a row do not.
            const float marginSum = horizontalAxis ? static_cast<float>(axis.Sum(childMargin)) : 0.0f;
            childMin = std::max(axis.Min(child) + marginSum, childMin);
            childMax = std::max(axis.Max(child) + marginSum, childMax);
        }
        if (horizontalAxis)
        {
            // Takes the common margins out again, as they are added back as padding or become the
            // group's own margin. Widths of 100 with margins 4 and 80 with margins 10 give sums of
            // 108 and 100, so the total is 108 - 8 = 100.
            childMin -= static_cast<float>(nearMin + farMin);
            childMax -= static_cast<float>(nearMin + farMin);
        }
    }
    else
    {
        int32_t lastMargin = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem& child = *EntryAt(i);
            axis.Calc(child);
            RectOffset* childMargin = child.get_margin();
            stretchable += axis.Stretch(child);
            if (child.IsSpace())
            {
                // A space adds its bare size, with neither margin nor spacing, and leaves
                // lastMargin for the next real child.
                childMin += axis.Min(child);
                childMax += axis.Max(child);
                continue;
            }
            // Neighbouring margins overlap, so only the larger one counts. The first child has no
            // gap here because its near margin is handled at the group's edge.
            const float gap = first ? 0.0f : static_cast<float>(std::max(axis.Near(childMargin), lastMargin));
            childMin += axis.Min(child) + spacing + gap;
            childMax += axis.Max(child) + spacing + gap;
            lastMargin = axis.Far(childMargin);
            first = false;
        }
        // Drops the spacing added after the last child. Children of 100 and 60 with margins 4 and
        // spacing 2 sum to 102 + 66 = 168, which becomes 166, or 100 + 2 + 4 + 60.
        childMin -= spacing;
        childMax -= spacing;
        nearMin = axis.Near(EntryAt(0)->get_margin());
        farMin = lastMargin;
    }
    float nearPad = 0.0f;
    float farPad = 0.0f;
    const bool crossOptionGiven = horizontalAxis ? heightOptionGiven : widthOptionGiven;
    if (&ownStyle != GUIStyle::get_none() || crossOptionGiven)
    {
        // Padding and the outer child margin overlap instead of adding up: padding 6 beside margin
        // 4 gives 6.
        nearPad = static_cast<float>(std::max(axis.Near(padding), nearMin));
        farPad = static_cast<float>(std::max(axis.Far(padding), farMin));
    }
    else
    {
        // With no padding to absorb them, the children's outer margins become the group's own, so
        // that they can overlap with those of its neighbours.
        axis.SetNear(margin, nearMin);
        axis.SetFar(margin, farMin);
    }
    // A minimum given by an option acts as a floor; the children can raise it but not lower it.
    ownMin = std::max(ownMin, childMin + nearPad + farPad);
    int32_t& ownStretch = axis.Stretch(*this);
    // A maximum of 0 means none was given, so it comes from the children and the group stretches
    // by their combined weight, plus 1 if its style stretches. A given maximum ends stretching
    // instead.
    if (ownMax == 0.0f)
    {
        const bool styleStretches = horizontalAxis ? ownStyle.get_stretchWidth() : ownStyle.get_stretchHeight();
        ownStretch += stretchable + (styleStretches ? 1 : 0);
        ownMax = childMax + nearPad + farPad;
    }
    else
        ownStretch = 0;
    ownMax = std::max(ownMax, ownMin);
    // The style's fixed size comes last because it overrides children and options alike.
    const float fixedSize = horizontalAxis ? ownStyle.get_fixedWidth() : ownStyle.get_fixedHeight();
    if (fixedSize != 0.0f)
    {
        ownMin = ownMax = fixedSize;
        ownStretch = 0;
    }
}

// The group's own rect stays in its parent's coordinates. With resetCoords the children start from
// 0 instead, as the content of a scroll view needs.
void GUILayoutItemGroup::SetHorizontal(float x, float width)
{
    GUILayoutItem::SetHorizontal(x, width);
    SetAxis(true, resetCoords ? 0.0f : x, width);
}

void GUILayoutItemGroup::SetVertical(float y, float height)
{
    GUILayoutItem::SetVertical(y, height);
    SetAxis(false, resetCoords ? 0.0f : y, height);
}

// Top-down: across the stacking direction every child spans the group (less margins and
// padding); along it the room between the children's minimum and maximum sizes is shared by one
// blend factor and what is left over goes to the stretching children by weight.
void GUILayoutItemGroup::SetAxis(bool horizontalAxis, float position, float size)
{
    const int32_t count = EntryCount();
    if (count == 0)
        return;
    const LayoutAxis axis{horizontalAxis};
    GUIStyle& ownStyle = corvane::Required(style);
    const bool styled = &ownStyle != GUIStyle::get_none();
    const bool sequence = horizontalAxis != isVertical;
    if (!sequence)
    {
        if (!styled)
        {
            // The group's rect lies inside the margins it took over from its children, so it is
            // widened before each child takes off its own margin. With margins 4, position 10 and
            // size 100 become 6 and 108, and a child with margin 4 lands at 10 with size 100.
            position -= static_cast<float>(axis.Near(margin));
            size += static_cast<float>(axis.Sum(margin));
        }
        RectOffset* padding = styled ? ownStyle.get_padding() : nullptr;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutItem& child = *EntryAt(i);
            RectOffset* childMargin = child.get_margin();
            float nearSide = static_cast<float>(axis.Near(childMargin));
            float farSide = static_cast<float>(axis.Far(childMargin));
            if (styled)
            {
                nearSide = std::max(nearSide, static_cast<float>(axis.Near(padding)));
                farSide = std::max(farSide, static_cast<float>(axis.Far(padding)));
            }
            float childSize = size - nearSide - farSide;
            // A child that does not stretch stays within its own limits and may end up narrower or
            // wider than the room; a stretching child takes the room as it is.
            if (axis.Stretch(child) == 0)
                childSize = gui_script::ClampValue(childSize, axis.Min(child), axis.Max(child));
            axis.Place(child, position + nearSide, childSize);
        }
        return;
    }
    if (styled)
    {
        RectOffset* padding = ownStyle.get_padding();
        float nearSide = static_cast<float>(axis.Near(padding));
        float farSide = static_cast<float>(axis.Far(padding));
        // Uses the same larger-of-both rule as CalcAxis, so the room left here agrees with the
        // totals computed there.
        nearSide = std::max(nearSide, static_cast<float>(axis.Near(EntryAt(0)->get_margin())));
        farSide = std::max(farSide, static_cast<float>(axis.Far(EntryAt(count - 1)->get_margin())));
        size -= nearSide + farSide;
        position += nearSide;
    }
    size -= spacing * static_cast<float>(count - 1);
    const float childMin = horizontalAxis ? childMinWidth : childMinHeight;
    const float childMax = horizontalAxis ? childMaxWidth : childMaxHeight;
    const int32_t stretchable = horizontalAxis ? stretchableCountX : stretchableCountY;
    // Places the size between the totals. Children of 50 to 150 and 50 to 50 total 100 to 200, so
    // a size of 150 gives 0.5 and widths 100 and 50. Equal totals give 0 and avoid a division by
    // zero; below the minimum the clamp keeps children at their minimum, so they overflow the
    // group.
    const float t =
        childMin != childMax ? gui_script::ClampValue((size - childMin) / (childMax - childMin), 0.0f, 1.0f) : 0.0f;
    // Room per unit of stretch weight once all children are at their maximum: a size of 300
    // against a total of 200 with weight 2 gives 50 each. Testing the weight first avoids dividing
    // by zero.
    const float extra = size > childMax && stretchable > 0 ? (size - childMax) / static_cast<float>(stretchable) : 0.0f;
    int32_t lastMargin = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutItem& child = *EntryAt(i);
        float childSize = LayoutLerp(axis.Min(child), axis.Max(child), t);
        if (!child.IsSpace())
        {
            RectOffset* childMargin = child.get_margin();
            // For the first real child lastMargin is still 0 and its near margin is left out, as
            // the edge has already been dealt with.
            position += static_cast<float>(std::max(first ? 0 : axis.Near(childMargin), lastMargin));
            lastMargin = axis.Far(childMargin);
            first = false;
        }
        childSize += extra * static_cast<float>(axis.Stretch(child));
        // Only the placed values are rounded, while position runs on unrounded, so errors do not
        // pile up. Three children of 33.4 without gaps start at 0, 33 and 67.
        axis.Place(child, LayoutRound(position), LayoutRound(childSize));
        position += childSize + spacing;
    }
}

corvane::String* GUILayoutItemGroup::ToString()
{
    std::string text = corvane::Required(GUILayoutItem::ToString()).ToUtf8();
    text += GUIScriptTexts::kLayoutGroupChildMinHeightText + std::to_string(childMinHeight) + "\n";
    // The children read the shared indent while writing themselves, so it is raised by 4 for them
    // and put back before the closing line.
    const int32_t kept = indent;
    indent += 4;
    for (int32_t i = 0; i < EntryCount(); ++i)
        text += corvane::Required(EntryAt(i)->ToString()).ToUtf8() + "\n";
    indent = kept;
    text += std::string(static_cast<size_t>(std::max(indent, 0)), ' ') + GUIScriptTexts::kLayoutGroupEndText;
    return corvane::String::New(text.c_str());
}

GUILayoutScrollGroup* GUILayoutScrollGroup::New()
{
    auto* group = static_cast<GUILayoutScrollGroup*>(corvane::NewObject(CorvaneStaticClass()));
    group->Construct();
    return group;
}

// The base Construct creates the entry list and the margin, so it has to run before anything is
// added.
void GUILayoutScrollGroup::Construct()
{
    allowHorizontalScroll = true;
    allowVerticalScroll = true;
    GUILayoutItemGroup::Construct();
}

void GUILayoutScrollGroup::CalcWidth()
{
    const float keptMin = minWidth;
    const float keptMax = maxWidth;
    // Clearing the limits lets the base compute the size of the content itself. The limits from
    // options are kept aside and apply to the view, not to what scrolls in it.
    if (allowHorizontalScroll)
        minWidth = maxWidth = 0.0f;
    GUILayoutItemGroup::CalcWidth();
    calcMinWidth = minWidth;
    calcMaxWidth = maxWidth;
    if (!allowHorizontalScroll)
        return;
    // A scrolling view may be smaller than its content. Without an option, content 400 wide asks
    // for a minimum of 32, while content 20 wide keeps 20; a given minimum of 100 wins in both
    // cases.
    if (minWidth > 32.0f || keptMin != 0.0f)
        minWidth = keptMin != 0.0f ? keptMin : 32.0f;
    if (keptMax != 0.0f)
    {
        maxWidth = keptMax;
        stretchWidth = 0;
    }
}

void GUILayoutScrollGroup::SetHorizontal(float x, float width)
{
    // Required even when no bar is shown, so the scrollbar styles must be set before this sweep.
    GUIStyle& vertical = corvane::Required(verticalScrollbar);
    // Room beside the vertical bar: a width of 300 with a bar of 15 and a left margin of 1 leaves
    // 284.
    const float available = needsVerticalScrollbar ? width - vertical.get_fixedWidth() -
                                                         static_cast<float>(vertical.get_margin()->get_left())
                                                   : width;
    // The content cannot shrink enough, so it is laid out at its minimum and scrolls. Content of
    // 400 in a view of 300 gives clientWidth 400 with rect.width 300.
    if (allowHorizontalScroll && available < calcMinWidth)
    {
        needsHorizontalScrollbar = true;
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
        GUILayoutItemGroup::SetHorizontal(x, calcMinWidth);
        // The base call stored the content's width in rect, so the visible width is put back.
        rect.width = width;
        clientWidth = calcMinWidth;
        return;
    }
    needsHorizontalScrollbar = false;
    if (allowHorizontalScroll)
    {
        minWidth = calcMinWidth;
        maxWidth = calcMaxWidth;
    }
    GUILayoutItemGroup::SetHorizontal(x, available);
    rect.width = width;
    clientWidth = available;
}

// Reads needsHorizontalScrollbar, which SetHorizontal decides, so it must run after that.
void GUILayoutScrollGroup::CalcHeight()
{
    const float keptMin = minHeight;
    const float keptMax = maxHeight;
    if (allowVerticalScroll)
        minHeight = maxHeight = 0.0f;
    GUILayoutItemGroup::CalcHeight();
    // Saved before the bar is added, so calcMinHeight describes the content alone and can be
    // compared with the room left above the bar in SetVertical.
    calcMinHeight = minHeight;
    calcMaxHeight = maxHeight;
    if (needsHorizontalScrollbar)
    {
        GUIStyle& horizontal = corvane::Required(horizontalScrollbar);
        const float bar = horizontal.get_fixedHeight() + static_cast<float>(horizontal.get_margin()->get_top());
        minHeight += bar;
        maxHeight += bar;
    }
    if (!allowVerticalScroll)
        return;
    if (minHeight > 32.0f || keptMin != 0.0f)
        minHeight = keptMin != 0.0f ? keptMin : 32.0f;
    if (keptMax != 0.0f)
    {
        maxHeight = keptMax;
        stretchHeight = 0;
    }
}

void GUILayoutScrollGroup::SetVertical(float y, float height)
{
    float available = height;
    if (needsHorizontalScrollbar)
    {
        GUIStyle& horizontal = corvane::Required(horizontalScrollbar);
        available -= horizontal.get_fixedHeight() + static_cast<float>(horizontal.get_margin()->get_top());
    }
    if (allowVerticalScroll && available < calcMinHeight)
    {
        // The widths were worked out without a vertical bar, but the content turns out too high.
        // It is laid out again in the narrower room, and its height is computed anew because
        // wrapped text may need more lines.
        if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
        {
            GUIStyle& vertical = corvane::Required(verticalScrollbar);
            // The narrower width does not go below the content's minimum, so this second layout
            // does not itself call for a horizontal bar.
            clientWidth =
                std::max(rect.width - vertical.get_fixedWidth() - static_cast<float>(vertical.get_margin()->get_left()),
                         calcMinWidth);
            // SetHorizontal overwrites rect.width with the narrower width, while the view must
            // keep its full width, bar included.
            const float keptWidth = rect.width;
            GUILayoutScrollGroup::SetHorizontal(rect.x, clientWidth);
            GUILayoutScrollGroup::CalcHeight();
            rect.width = keptWidth;
        }
        // The content's limits stand in for the view's only while the children are placed, then
        // the view's own come back.
        const float keptMin = minHeight;
        const float keptMax = maxHeight;
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
        GUILayoutItemGroup::SetVertical(y, calcMinHeight);
        minHeight = keptMin;
        maxHeight = keptMax;
        // The view keeps the height it was given and clientHeight the content's: 500 of content in
        // 200 gives rect.height 200 and clientHeight 500.
        rect.height = height;
        clientHeight = calcMinHeight;
        return;
    }
    if (allowVerticalScroll)
    {
        minHeight = calcMinHeight;
        maxHeight = calcMaxHeight;
    }
    GUILayoutItemGroup::SetVertical(y, available);
    // Restores the full height, which includes the room set aside for a horizontal bar.
    rect.height = height;
    clientHeight = available;
}

GUILayoutWordWrapEntry* GUILayoutWordWrapEntry::New(GUIStyle* entryStyle, GUIContent* entryContent,
                                                    GUILayoutOptions* options)
{
    auto* entry = static_cast<GUILayoutWordWrapEntry*>(corvane::NewObject(CorvaneStaticClass()));
    entry->Init(0.0f, 0.0f, 0.0f, 0.0f, entryStyle);
    // A copy is needed because the content passed in may be a shared temporary one, refilled by
    // the next control before this entry is measured.
    entry->content = GUIContent::New(entryContent);
    entry->ApplyOptions(options);
    // Taken right after the options, while a value other than 0 can only come from them.
    // CalcHeight later overwrites the limits themselves with measured heights.
    entry->forcedMinHeight = entry->minHeight;
    entry->forcedMaxHeight = entry->maxHeight;
    return entry;
}

// Measures only the limits that options left at 0. MaxWidth(120) keeps 120 as the maximum and
// takes the minimum from the text; a fixed width skips measuring.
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

// Measures at the width in rect, so SetHorizontal must have run. Starting from the forced limits
// rather than the current ones lets a second run at another width give a new height. With
// MaxHeight(50) and a measured 40, the limits become 40 and 50.
void GUILayoutWordWrapEntry::CalcHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    const float height = style->CalcHeight(content, rect.width);
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}

using corvane::kFieldPublic;

// The value is registered as a private field, yet GUILayout::FlexibleSpace replaces it directly,
// so its boxed class has to stay in step with IntValue.
CORVANE_DEFINE_CLASS(GUILayoutOption, KestrumEngineAssembly, "KestrumEngine", "GUILayoutOption",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(type, corvane::kFieldPrivate),
                     CORVANE_FIELD(value, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(GUILayoutItem, KestrumEngineAssembly, "KestrumEngine", "GUILayoutItem", 0,
                     CORVANE_FIELD(minWidth, kFieldPublic), CORVANE_FIELD(maxWidth, kFieldPublic),
                     CORVANE_FIELD(minHeight, kFieldPublic), CORVANE_FIELD(maxHeight, kFieldPublic),
                     CORVANE_FIELD(rect, kFieldPublic), CORVANE_FIELD(stretchWidth, kFieldPublic),
                     CORVANE_FIELD(stretchHeight, kFieldPublic), CORVANE_FIELD(style, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(indent, corvane::kFieldPrivate), CORVANE_METHOD(get_style),
                     CORVANE_METHOD(set_style), CORVANE_METHOD(get_margin), CORVANE_METHOD(CalcWidth),
                     CORVANE_METHOD(CalcHeight), CORVANE_METHOD(SetHorizontal), CORVANE_METHOD(SetVertical),
                     CORVANE_METHOD(ApplyStyleSettings), CORVANE_METHOD(ApplyOptions), CORVANE_METHOD(ToString))
CORVANE_DEFINE_CLASS(
    GUILayoutItemGroup, KestrumEngineAssembly, "KestrumEngine", "GUILayoutItemGroup", 0,
    CORVANE_FIELD(entries, kFieldPublic), CORVANE_FIELD(isVertical, kFieldPublic),
    CORVANE_FIELD(resetCoords, kFieldPublic), CORVANE_FIELD(spacing, kFieldPublic),
    CORVANE_FIELD(windowID, kFieldPublic), CORVANE_FIELD(cursor, kFieldPublic),
    CORVANE_FIELD(stretchableCountX, corvane::kFieldPrivate), CORVANE_FIELD(stretchableCountY, corvane::kFieldPrivate),
    CORVANE_FIELD(widthOptionGiven, corvane::kFieldPrivate), CORVANE_FIELD(heightOptionGiven, corvane::kFieldPrivate),
    CORVANE_FIELD(childMinWidth, corvane::kFieldPrivate), CORVANE_FIELD(childMaxWidth, corvane::kFieldPrivate),
    CORVANE_FIELD(childMinHeight, corvane::kFieldPrivate), CORVANE_FIELD(childMaxHeight, corvane::kFieldPrivate),
    CORVANE_FIELD(margin, kFieldPublic), CORVANE_METHOD_NAMED(".ctor", &GUILayoutItemGroup::Construct),
    CORVANE_METHOD(ResetCursor), CORVANE_METHOD(GetNext), CORVANE_METHOD(Add))
CORVANE_DEFINE_CLASS(GUILayoutScrollGroup, KestrumEngineAssembly, "KestrumEngine", "GUILayoutScrollGroup", 0,
                     CORVANE_FIELD(calcMinWidth, kFieldPublic), CORVANE_FIELD(calcMaxWidth, kFieldPublic),
                     CORVANE_FIELD(calcMinHeight, kFieldPublic), CORVANE_FIELD(calcMaxHeight, kFieldPublic),
                     CORVANE_FIELD(clientWidth, kFieldPublic), CORVANE_FIELD(clientHeight, kFieldPublic),
                     CORVANE_FIELD(allowHorizontalScroll, kFieldPublic),
                     CORVANE_FIELD(allowVerticalScroll, kFieldPublic),
                     CORVANE_FIELD(needsHorizontalScrollbar, kFieldPublic),
                     CORVANE_FIELD(needsVerticalScrollbar, kFieldPublic),
                     CORVANE_FIELD(horizontalScrollbar, kFieldPublic), CORVANE_FIELD(verticalScrollbar, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &GUILayoutScrollGroup::Construct))
CORVANE_DEFINE_CLASS(GUILayoutWordWrapEntry, KestrumEngineAssembly, "KestrumEngine", "GUILayoutWordWrapEntry", 0,
                     CORVANE_FIELD(content, kFieldPublic), CORVANE_FIELD(forcedMinHeight, kFieldPublic),
                     CORVANE_FIELD(forcedMaxHeight, kFieldPublic), CORVANE_METHOD(CalcWidth),
                     CORVANE_METHOD(CalcHeight))
}
