/*
 * Answers script questions about how large content is in a style and where text positions fall.
 * The natives resolve the style pointer first, convert the content or text, and leave the
 * arithmetic to the GUIStyle measuring functions. Sizes and positions that are vectors return
 * through an out pointer, single numbers as the return value. Nothing is drawn and the style is
 * only read.
 */
#include "Bindings/GUIStylePointer.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleMeasure.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <string>

// The script API's GUIStyle measuring calls: content sizes for the layout and text cursor
// positions for text fields, over the style record behind a checked pointer.
namespace
{
// Depends on the style alone: no content and no display state are involved.
float GUIStyle_Internal_GetLineHeight(void* style)
{
    return GUIStyleLineHeight(CheckedGUIStylePointer(style));
}

// Same measurement as the constrained variant below, with both constraints passed as 0.
void GUIStyle_Internal_CalcSize(void* style, ScriptingObjectPtr content, Vector2f* result)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    *result = GUIStyleCalcSize(checked, GetCurrentDisplayGUIState(), ConvertGUIContent(content), Vector2f(0.0f, 0.0f));
}

// Both vectors travel by address: constraints is read, result is written.
void GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* style, ScriptingObjectPtr content,
                                                             const Vector2f* constraints, Vector2f* result)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    *result = GUIStyleCalcSize(checked, GetCurrentDisplayGUIState(), ConvertGUIContent(content), *constraints);
}

// The width is an input here: the height is the one the content needs at that width.
float GUIStyle_Internal_CalcHeight(void* style, ScriptingObjectPtr content, float width)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    return GUIStyleCalcHeight(checked, GetCurrentDisplayGUIState(), ConvertGUIContent(content), width);
}

// Writes two results through the caller's pointers, which are dereferenced without a test and so
// must not be null. Unlike the size and height calls, it takes no display state.
void GUIStyle_Internal_CalcMinMaxWidth(void* style, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    GUIStyleCalcMinMaxWidth(checked, ConvertGUIContent(content), *minWidth, *maxWidth);
}

// Maps a text index to a point. GetCursorStringIndex goes the other way, so both must be given the
// same style, rectangle and content for their answers to match.
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, const Rectf* rect, ScriptingObjectPtr content,
                                                            int32_t index, Vector2f* result)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    *result =
        GUIStyleCursorPixelPosition(checked, GetCurrentDisplayGUIState(), *rect, ConvertGUIContent(content), index);
}

// Maps a point back to a text index, for instance to place the cursor where the user pressed.
int32_t GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(void* style, const Rectf* rect, ScriptingObjectPtr content,
                                                             const Vector2f* point)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    return GUIStyleCursorStringIndex(checked, GetCurrentDisplayGUIState(), *rect, ConvertGUIContent(content), *point);
}

// Takes a plain string instead of a content object, so ConvertGUIContent plays no part.
int32_t GUIStyle_Internal_GetNumCharactersThatFitWithinWidth(void* style, ScriptingStringPtr text, float width)
{
    const GUIStyle& checked = CheckedGUIStylePointer(style);
    // The text goes from script string to UTF-8 and then to UTF-16, the form the measuring
    // function takes.
    const std::string utf8 = ScriptingStringToStdString(text);
    return GUIStyleNumCharactersThatFit(checked, UTF16String(utf8.c_str()), width);
}

// The type is fixed to GUIStyle: Internal_CalcSize becomes
// "KestrumEngine.GUIStyle::Internal_CalcSize" and GUIStyle_Internal_CalcSize. A function here must
// carry that prefix to be listed.
#define KS_GUIMEASURE_NATIVE(name)                                                                                     \
    {                                                                                                                  \
        "KestrumEngine.GUIStyle::" #name, reinterpret_cast<const void*>(&GUIStyle_##name)                              \
    }
const InternalCallEntry kGUIStyleMeasureNatives[] = {
    KS_GUIMEASURE_NATIVE(Internal_GetLineHeight),
    KS_GUIMEASURE_NATIVE(Internal_CalcSize),
    KS_GUIMEASURE_NATIVE(INTERNAL_CALL_Internal_CalcSizeWithConstraints),
    KS_GUIMEASURE_NATIVE(Internal_CalcHeight),
    KS_GUIMEASURE_NATIVE(Internal_CalcMinMaxWidth),
    KS_GUIMEASURE_NATIVE(INTERNAL_CALL_Internal_GetCursorPixelPosition),
    KS_GUIMEASURE_NATIVE(INTERNAL_CALL_Internal_GetCursorStringIndex),
    KS_GUIMEASURE_NATIVE(Internal_GetNumCharactersThatFitWithinWidth),
};
#undef KS_GUIMEASURE_NATIVE
}

// Sole access to the table from outside, since the table sits in the unnamed namespace.
InternalCallFamily GetGUIStyleMeasureNatives()
{
    return MakeInternalCallFamily(kGUIStyleMeasureNatives);
}
