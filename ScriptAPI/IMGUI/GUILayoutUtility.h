#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/IMGUI/GUILayoutItem.h"
#include "ScriptAPI/IMGUI/ObjectStack.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace System
{
class Type;
}

namespace KestrumEngine
{
class GUIContent;
class GUIStyle;

// The layout tree of one behaviour or window: the root group the last layout event built, the
// open groups, and the free-floating groups laid out after the root.
class GUILayoutCache : public corvane::Object
{
    CORVANE_CLASS(GUILayoutCache, corvane::Object)
    static GUILayoutCache* New();
    void Construct();

    GUILayoutItemGroup* topLevel = nullptr;
    ObjectStack* layoutGroups = nullptr;
    GUILayoutItemGroup* windows = nullptr;
};

// Keeps the layout trees between events: during the layout event every control adds an entry and
// gets a dummy rectangle; the layout pass sizes the tree; every later event of the same behaviour
// reads the rectangles back in declaration order.
class GUILayoutUtility : public corvane::Object
{
    CORVANE_CLASS(GUILayoutUtility, corvane::Object)

    // The cache of the behaviour (or window) with the ID, made on first use, becomes current.
    static GUILayoutCache* SelectLayoutCache(int32_t id, bool isWindow);
    static void Begin(int32_t instanceID);
    static void BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options);
    // The sweeps over the current root (limited to the screen) and its free groups.
    static void Layout();
    // The same without the window test or the limit to the root's maximum sizes.
    static void LayoutToScreenSize();
    static void LayoutFreeGroups(GUILayoutItemGroup* group);
    static void LayoutOneGroup(GUILayoutItemGroup* group);
    // A new group of the type, which must be a layout group class.
    static GUILayoutItemGroup* CreateLayoutGroup(System::Type* type);
    static GUILayoutItemGroup* BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options, System::Type* type);
    static void EndLayoutGroup();

    static Rect GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options = nullptr);
    static Rect GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options);
    static Rect DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                          GUILayoutOptions* options);

    // The style that marks space entries, made on first read.
    static GUIStyle* get_spaceStyle();
    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect rect);

    static GUILayoutCache* get_current();

    static inline corvane::Object* s_StoredLayouts = nullptr;
    static inline corvane::Object* s_StoredWindows = nullptr;
    static inline GUILayoutCache* s_Current = nullptr;
    static inline GUIStyle* s_SpaceStyle = nullptr;
    static constexpr Rect kDummyRect{0.0f, 0.0f, 1.0f, 1.0f};

private:
    static void SweepToScreen(GUILayoutItemGroup& root, bool limitToMaximum);
};
}
