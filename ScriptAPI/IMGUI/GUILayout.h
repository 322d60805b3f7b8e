/*
 * Declares the automatic-layout counterpart of GUI, whose controls take options in place of a
 * rectangle. Begin calls open a group that the following controls fill, so each needs its matching
 * End and the pairs must nest. The factories at the end build the options that the other methods
 * accept.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/IMGUI/GUILayoutItem.h"
#include "ScriptAPI/Math/Vector2.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class GUIContent;
class GUIStyle;

// Controls placed by the automatic layout: each asks the layout for its rectangle, then runs the
// control of GUI there; groups stack their controls vertically or horizontally.
class GUILayout : public corvane::Object
{
    CORVANE_CLASS(GUILayout, corvane::Object)

    static void Label(corvane::String* text, GUILayoutOptions* options);
    // Takes the style as given, where the shorter overload uses the label style of the current
    // skin.
    static void Label(corvane::String* text, GUIStyle* style, GUILayoutOptions* options);
    // Common end of both Label overloads, for callers that already hold a content.
    static void DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static bool Button(corvane::String* text, GUILayoutOptions* options);
    static bool Button(corvane::String* text, GUIStyle* style, GUILayoutOptions* options);
    static bool DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static corvane::String* TextField(corvane::String* text, GUIStyle* style, GUILayoutOptions* options);
    static corvane::String* TextArea(corvane::String* text, GUIStyle* style, GUILayoutOptions* options);
    // Measures the text with the pending input-method text while the field has keyboard focus, but
    // edits and returns the text alone.
    static corvane::String* DoTextField(corvane::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                        GUILayoutOptions* options);
    static void Space(float pixels);
    // Takes nearly all the room left over in the group and so pushes its neighbours apart; two of
    // them share that room evenly.
    static void FlexibleSpace();
    static void BeginHorizontal(GUILayoutOptions* options);
    static void BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndHorizontal();
    static void BeginVertical(GUILayoutOptions* options);
    static void BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndVertical();
    // Returns the scroll position, which the caller keeps and passes in again on the next pass.
    static Vector2 BeginScrollView(Vector2 scrollPosition, GUILayoutOptions* options);
    static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   GUILayoutOptions* options);
    // Same as passing true for handleScrollWheel.
    static void EndScrollView();
    static void EndScrollView(bool handleScrollWheel);

    // Makes minimum and maximum width equal and ends stretching.
    static GUILayoutOption* Width(float width);
    static GUILayoutOption* MinWidth(float width);
    static GUILayoutOption* Height(float height);
    // Overrides the style's own choice to stretch or not.
    static GUILayoutOption* ExpandWidth(bool expand);
    static GUILayoutOption* ExpandHeight(bool expand);
};
}
