/*
 * Records GUI controls as a tree of groups and entries during a Layout event, sizes and places
 * that tree, and hands the resulting rectangles back on later events. The two passes are matched
 * by order alone, so a script must issue the same calls in both. Trees are kept per id in two
 * tables, and a separate current cache points at the selected one. Begin or BeginWindow selects
 * it, BeginLayoutGroup, GetRect and EndLayoutGroup walk it, and Layout or LayoutToScreenSize runs
 * the sweeps once the groups have been ended.
 */
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptSupport.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Screen/Screen.h"

#include <algorithm>
#include <string>

namespace KestrumEngine
{
namespace
{
using LayoutCacheTable = System::Collections::Generic::Dictionary<int32_t, corvane::Object*>;

// Takes the field by reference, so the table made on first use is stored back into it and later
// calls find the same one.
LayoutCacheTable& CacheTableOf(corvane::Object*& table)
{
    if (table == nullptr)
        table = LayoutCacheTable::New();
    return *static_cast<LayoutCacheTable*>(table);
}

int32_t CurrentLayoutEventType()
{
    return gui_script::CurrentEvent().get_type();
}

// Null passes through unchanged, so callers that need a group must test for it themselves; an
// object of another class raises System.InvalidCastException.
GUILayoutItemGroup* AsLayoutGroup(corvane::Object* object)
{
    if (object != nullptr && !object->GetClass().IsSubclassOf(GUILayoutItemGroup::CorvaneStaticClass(), false))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                GUIScriptTexts::kNotALayoutGroupTypeMessage);
    return static_cast<GUILayoutItemGroup*>(object);
}
}

GUILayoutCache* GUILayoutCache::New()
{
    auto* cache = static_cast<GUILayoutCache*>(corvane::NewObject(CorvaneStaticClass()));
    cache->Construct();
    return cache;
}

// The root is both topLevel and the bottom of the stack. Begin, BeginLayoutGroup and
// EndLayoutGroup keep the same rule: topLevel is the group on top of layoutGroups.
void GUILayoutCache::Construct()
{
    topLevel = GUILayoutItemGroup::New();
    layoutGroups = ObjectStack::New();
    windows = GUILayoutItemGroup::New();
    layoutGroups->Push(topLevel);
}

GUILayoutCache* GUILayoutUtility::get_current()
{
    if (s_Current == nullptr)
        s_Current = GUILayoutCache::New();
    return s_Current;
}

// Makes the cache of this id the selected one, creating it when the id is new or its stored value
// is null. The current object is not the stored one: it only shares its references. Moving
// current->topLevel into a nested group therefore leaves the stored root alone, and the next
// selection starts from that root again.
GUILayoutCache* GUILayoutUtility::SelectLayoutCache(int32_t id, bool isWindow)
{
    // Windows and other layouts have separate tables, so a window and an instance that both use id
    // 5 do not share a tree.
    LayoutCacheTable& table = CacheTableOf(isWindow ? s_StoredWindows : s_StoredLayouts);
    corvane::Object* found = nullptr;
    if (!table.TryGetValue(id, &found) || found == nullptr)
    {
        found = GUILayoutCache::New();
        table.set_Item(id, found);
    }
    auto* cache = static_cast<GUILayoutCache*>(found);
    GUILayoutCache* current = get_current();
    current->topLevel = cache->topLevel;
    current->layoutGroups = cache->layoutGroups;
    current->windows = cache->windows;
    return cache;
}

void GUILayoutUtility::Begin(int32_t instanceID)
{
    GUILayoutCache* cache = SelectLayoutCache(instanceID, false);
    GUILayoutCache* current = get_current();
    if (CurrentLayoutEventType() == Event::kLayout)
    {
        // The new root goes into the stored cache as well as the current one; otherwise the next
        // event would select the old tree. The stack needs no such double write, because both
        // caches refer to the same stack object.
        current->topLevel = cache->topLevel = GUILayoutItemGroup::New();
        current->layoutGroups->Clear();
        current->layoutGroups->Push(current->topLevel);
        current->windows = cache->windows = GUILayoutItemGroup::New();
        return;
    }
    current->topLevel = cache->topLevel;
    current->layoutGroups = cache->layoutGroups;
    current->windows = cache->windows;
}

// Like Begin, but the root carries the window's id, style and options. The id later makes Layout
// size the root by its own limits instead of the screen's.
void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutCache* cache = SelectLayoutCache(windowID, true);
    GUILayoutCache* current = get_current();
    if (CurrentLayoutEventType() == Event::kLayout)
    {
        GUILayoutItemGroup* root = GUILayoutItemGroup::New();
        root->set_style(style);
        root->windowID = windowID;
        // Options come after the style because set_style also takes over the style's stretch
        // settings, which an option may override.
        if (options != nullptr)
            root->ApplyOptions(options);
        current->topLevel = cache->topLevel = root;
        current->layoutGroups->Clear();
        current->layoutGroups->Push(root);
        current->windows = cache->windows = GUILayoutItemGroup::New();
        return;
    }
    current->topLevel = cache->topLevel;
    current->layoutGroups = cache->layoutGroups;
    current->windows = cache->windows;
}

// Screen sizes are in pixels and layout works in points, so 1920 pixels at 2 pixels per point give
// a width of 960. With limitToMaximum, a root whose calculated maxWidth is 300 gets 300; without
// it, the root gets all 960.
void GUILayoutUtility::SweepToScreen(GUILayoutItemGroup& root, bool limitToMaximum)
{
    const float pixelsPerPoint = GUIUtility::get_pixelsPerPoint();
    const float width = static_cast<float>(Screen::get_width()) / pixelsPerPoint;
    const float height = static_cast<float>(Screen::get_height()) / pixelsPerPoint;
    // Widths must be final before heights are calculated, since a word-wrapped entry takes its
    // height from the width it was given. Each maximum is read only after its own calc sweep has
    // run.
    root.CalcWidth();
    root.SetHorizontal(0.0f, limitToMaximum ? std::min(width, root.maxWidth) : width);
    root.CalcHeight();
    root.SetVertical(0.0f, limitToMaximum ? std::min(height, root.maxHeight) : height);
}

void GUILayoutUtility::Layout()
{
    GUILayoutCache* current = get_current();
    GUILayoutItemGroup& root = corvane::Required(current->topLevel);
    // A windowID of -1 is the default of a group that BeginWindow did not make.
    if (root.windowID == -1)
        SweepToScreen(root, true);
    else
        LayoutOneGroup(&root);
    LayoutFreeGroups(current->windows);
}

// Stretches the root over the whole screen, even beyond its calculated maximum, and does not look
// at windowID.
void GUILayoutUtility::LayoutToScreenSize()
{
    GUILayoutCache* current = get_current();
    SweepToScreen(corvane::Required(current->topLevel), false);
    LayoutFreeGroups(current->windows);
}

void GUILayoutUtility::LayoutFreeGroups(GUILayoutItemGroup* group)
{
    GUILayoutItemGroup& free = corvane::Required(group);
    for (int32_t i = 0; i < free.EntryCount(); ++i)
        LayoutOneGroup(AsLayoutGroup(free.EntryAt(i)));
    // Reading on later events has to start at the first group again.
    free.ResetCursor();
}

// Lays out a group at the position already in its rect, within the limits it had before the
// sweeps. With limits of 100 to 200, a calculated maxWidth of 350 is cut to 200 and one of 60 is
// raised to 100.
void GUILayoutUtility::LayoutOneGroup(GUILayoutItemGroup* group)
{
    GUILayoutItemGroup& one = corvane::Required(group);
    // Saved first because the group's calc sweep works on these same fields; read afterwards, they
    // would no longer be the limits set from outside.
    const float keptMinWidth = one.minWidth;
    const float keptMaxWidth = one.maxWidth;
    one.CalcWidth();
    one.SetHorizontal(one.rect.x, gui_script::ClampValue(one.maxWidth, keptMinWidth, keptMaxWidth));
    const float keptMinHeight = one.minHeight;
    const float keptMaxHeight = one.maxHeight;
    one.CalcHeight();
    one.SetVertical(one.rect.y, gui_script::ClampValue(one.maxHeight, keptMinHeight, keptMaxHeight));
}

// Makes a group of a class chosen at run time, such as a scroll group. A type that is not a layout
// group raises System.ArgumentException before anything is allocated.
GUILayoutItemGroup* GUILayoutUtility::CreateLayoutGroup(System::Type* type)
{
    const corvane::Class* klass = corvane::Required(type).GetDescribedClass();
    if (klass == nullptr || !klass->IsSubclassOf(GUILayoutItemGroup::CorvaneStaticClass(), false))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                GUIScriptTexts::kNotALayoutGroupTypeMessage);
    corvane::Object* made = corvane::NewObject(*klass);
    // The constructor hands its exception back through this variable, and it is raised again here
    // so that no half-built group is returned.
    System::Exception* raised = nullptr;
    corvane::RunConstructor(made, &raised);
    if (raised != nullptr)
        corvane::Raise(raised);
    return static_cast<GUILayoutItemGroup*>(made);
}

// On Layout and Used events a new group is added to the open one; on other events the recorded
// group is fetched by order. Either way it becomes the open group until the matching
// EndLayoutGroup.
GUILayoutItemGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options, System::Type* type)
{
    GUILayoutCache* current = get_current();
    const int32_t eventType = CurrentLayoutEventType();
    GUILayoutItemGroup* group = nullptr;
    if (eventType == Event::kLayout || eventType == Event::kUsed)
    {
        group = CreateLayoutGroup(type);
        group->set_style(style);
        if (options != nullptr)
            group->ApplyOptions(options);
        corvane::Required(current->topLevel).Add(group);
    }
    else
    {
        GUILayoutItem* next = corvane::Required(current->topLevel).GetNext();
        // The entry at this position is not a group when the script's calls differ from those of
        // the Layout event. The message ends with the number of the event type.
        if (next == nullptr || !next->GetClass().IsSubclassOf(GUILayoutItemGroup::CorvaneStaticClass(), false))
        {
            const std::string message = GUIScriptTexts::kLayoutGroupMismatchPrefix + std::to_string(eventType);
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
        }
        group = static_cast<GUILayoutItemGroup*>(next);
        // The children of the group are read from the first one on.
        group->ResetCursor();
    }
    current->layoutGroups->Push(group);
    current->topLevel = group;
    return group;
}

// Needs a matching BeginLayoutGroup: the pop removes that group and the peek finds its parent,
// down to the root that Begin or BeginWindow pushed.
void GUILayoutUtility::EndLayoutGroup()
{
    GUILayoutCache* current = get_current();
    current->layoutGroups->Pop();
    current->topLevel = AsLayoutGroup(current->layoutGroups->Peek());
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    return DoGetRect(content, style, options);
}

Rect GUILayoutUtility::GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options)
{
    return DoGetRect(width, width, height, height, style, options);
}

// Adds an entry measured from the content on a Layout event and returns a placeholder, since no
// position is known yet. On later events it returns the next entry's rectangle, which moves the
// cursor on by one. A Used event neither adds nor reads.
Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUIUtility::CheckOnGUI();
    const int32_t eventType = CurrentLayoutEventType();
    if (eventType == Event::kUsed)
        return kDummyRect;
    GUILayoutCache* current = get_current();
    if (eventType == Event::kLayout)
    {
        GUIStyle& measured = corvane::Required(style);
        // Such a style cannot be measured yet, as its height is known only after the width sweep,
        // so the entry keeps the content and measures itself then.
        if (measured.get_heightDependsOnWidth())
        {
            corvane::Required(current->topLevel).Add(GUILayoutWordWrapEntry::New(style, content, options));
            return kDummyRect;
        }
        // Only the two maximum options limit the measuring, and 0 remains where none is given. Of
        // several, the last counts: maximum widths of 80 and then 120 measure with 120.
        Vector2 constraints(0.0f, 0.0f);
        if (options != nullptr)
            for (GUILayoutOption* option : *options)
            {
                if (option == nullptr)
                    continue;
                if (option->type == GUILayoutOption::kMaxWidth)
                    constraints.x = option->FloatValue();
                else if (option->type == GUILayoutOption::kMaxHeight)
                    constraints.y = option->FloatValue();
            }
        const Vector2 size = measured.CalcSizeWithConstraints(content, constraints);
        // Minimum and maximum both start as the measured size, so the entry is fixed unless its
        // style or options change that.
        corvane::Required(current->topLevel).Add(GUILayoutItem::New(size.x, size.x, size.y, size.y, style, options));
        return kDummyRect;
    }
    return corvane::Required(current->topLevel).GetNext()->rect;
}

Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 GUILayoutOptions* options)
{
    const int32_t eventType = CurrentLayoutEventType();
    if (eventType == Event::kUsed)
        return kDummyRect;
    GUILayoutCache* current = get_current();
    if (eventType == Event::kLayout)
    {
        corvane::Required(current->topLevel)
            .Add(GUILayoutItem::New(minWidth, maxWidth, minHeight, maxHeight, style, options));
        return kDummyRect;
    }
    return corvane::Required(current->topLevel).GetNext()->rect;
}

// One style object is shared by all callers, so stretchWidth is switched off again on each call in
// case it was changed in between.
GUIStyle* GUILayoutUtility::get_spaceStyle()
{
    if (s_SpaceStyle == nullptr)
        s_SpaceStyle = GUIStyle::New();
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    Rect placed{};
    KS_INTERNAL_CALL(
        "KestrumEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect(System.Int32,KestrumEngine.Rect&)",
        void(int32_t, Rect*))
    (windowID, &placed);
    return placed;
}

// The engine receives the address of this function's own copy, so the caller's rectangle is not
// affected.
void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect rect)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,KestrumEngine.Rect&)",
        void(int32_t, Rect*))
    (windowID, &rect);
}

using corvane::kFieldPrivate;
using corvane::kFieldPublic;
using RectOfContent = Rect (*)(GUIContent*, GUIStyle*, GUILayoutOptions*);
using RectOfSize = Rect (*)(float, float, GUIStyle*, GUILayoutOptions*);

// Scripts see the cache under the name LayoutCache, as a private class nested in GUILayoutUtility.
// GetRect is registered twice, and the casts pick the overload, because the bare name would be
// ambiguous.
CORVANE_DEFINE_CLASS(GUILayoutCache, KestrumEngineAssembly, "KestrumEngine", "LayoutCache",
                     corvane::kClassNestedPrivate | corvane::kClassSealed, corvane::NestedIn<GUILayoutUtility>(),
                     CORVANE_FIELD(topLevel, kFieldPublic), CORVANE_FIELD(layoutGroups, kFieldPublic),
                     CORVANE_FIELD(windows, kFieldPublic), CORVANE_METHOD_NAMED(".ctor", &GUILayoutCache::Construct))
CORVANE_DEFINE_CLASS(GUILayoutUtility, KestrumEngineAssembly, "KestrumEngine", "GUILayoutUtility",
                     corvane::kClassPublic, CORVANE_STATIC_FIELD(s_StoredLayouts, kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_StoredWindows, kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Current, kFieldPrivate), CORVANE_STATIC_FIELD(s_SpaceStyle, kFieldPrivate),
                     CORVANE_METHOD(SelectLayoutCache), CORVANE_METHOD(Begin), CORVANE_METHOD(BeginWindow),
                     CORVANE_METHOD(Layout), CORVANE_METHOD(LayoutToScreenSize), CORVANE_METHOD(LayoutFreeGroups),
                     CORVANE_METHOD(LayoutOneGroup), CORVANE_METHOD(CreateLayoutGroup),
                     CORVANE_METHOD(BeginLayoutGroup), CORVANE_METHOD(EndLayoutGroup),
                     CORVANE_METHOD_NAMED("GetRect", static_cast<RectOfContent>(&GUILayoutUtility::GetRect)),
                     CORVANE_METHOD_NAMED("GetRect", static_cast<RectOfSize>(&GUILayoutUtility::GetRect)),
                     CORVANE_METHOD(get_spaceStyle), CORVANE_METHOD(Internal_GetWindowRect),
                     CORVANE_METHOD(Internal_MoveWindow))
}
