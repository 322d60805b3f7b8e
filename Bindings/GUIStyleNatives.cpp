/*
 * Gives script objects their style and state records and lets scripts read and write the fields.
 * Init and InitCopy attach a record, Cleanup detaches and deletes it, and the accessors go through
 * GUIStyleOfWrapper or GUIStyleStateOfWrapper, which raise when no live record is behind the
 * object. The state and offset slots inside a style are reached by index, as an address into the
 * style or by copying a value in. Fonts and backgrounds are stored as instance IDs and turned into
 * wrappers on reading. Macros generate the plain field accessors and the table of natives.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The script API's GUIStyle and GUIStyleState: script objects owning a style or state record by
// address. Slot indices and pointers from script code are checked before they reach the records.
namespace
{
// Must equal the number of entries in the slots array of CheckedGUIStyleStateSlot, since the range
// check relies on it.
constexpr int32_t kStyleStateSlotCount = 8;
// Likewise tied to the slots array of CheckedGUIStyleOffsetSlot.
constexpr int32_t kStyleOffsetSlotCount = 4;

// Every native that works on an existing style starts here, except Cleanup, which must also accept
// an object without a record.
GUIStyle& GUIStyleOfWrapper(ScriptingObjectPtr self)
{
    void* record = RequireNativeRecord(self, kMissingRecordMessage);
    // A wrapper can still hold the address of a deleted record. That address is not null, so it
    // takes this lookup to notice it before the cast.
    if (!IsLiveGUIStyleRecord(record))
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    return *static_cast<GUIStyle*>(record);
}

// The state counterpart of GUIStyleOfWrapper; it consults the set of live state records, not the
// style records.
GUIStyleState& GUIStyleStateOfWrapper(ScriptingObjectPtr self)
{
    void* record = RequireNativeRecord(self, kMissingRecordMessage);
    if (!IsLiveGUIStyleStateRecord(record))
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    return *static_cast<GUIStyleState*>(record);
}

// Turns a script index into one of the style's states. The reference points into the style, not
// into the local array, so it stays valid as long as the style record does.
GUIStyleState& CheckedGUIStyleStateSlot(GUIStyle& style, int32_t index)
{
    if (index < 0 || index >= kStyleStateSlotCount)
        RaiseArgumentExceptionFormat("Style state index %d is out of range (0 to %d)", index, kStyleStateSlotCount - 1);
    // The order is the numbering script code uses: 0 to 3 are the normal, hover, active and
    // focused states, 4 to 7 their "on" versions. Index 5, for example, gives m_OnHover.
    // Reordering the entries would silently redirect scripts to other states.
    GUIStyleState* slots[] = {&style.m_Normal,   &style.m_Hover,   &style.m_Active,   &style.m_Focused,
                              &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
    return *slots[index];
}

// Works like the state lookup, for the four rectangle offsets.
RectOffset& CheckedGUIStyleOffsetSlot(GUIStyle& style, int32_t index)
{
    if (index < 0 || index >= kStyleOffsetSlotCount)
        RaiseArgumentExceptionFormat("Style offset index %d is out of range (0 to %d)", index,
                                     kStyleOffsetSlotCount - 1);
    // Numbered from 0: border, margin, padding, overflow. Index 2 gives m_Padding, and index 4 has
    // already raised.
    RectOffset* slots[] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
    return *slots[index];
}

// Does not raise for an object without a record, because Init calls it on new objects; the delete
// function is then called with null.
void GUIStyle_Cleanup(ScriptingObjectPtr self)
{
    GUIStyle* style = static_cast<GUIStyle*>(GetNativeRecord(self));
    // Cleared before the delete, so the wrapper does not hold the address of a deleted record and
    // a second Cleanup has nothing left to delete.
    SetNativeRecord(self, nullptr);
    DeleteGUIStyleRecord(style);
}
// Drops a record the object may already have, then attaches a new one made without a source style.
void GUIStyle_Init(ScriptingObjectPtr self)
{
    GUIStyle_Cleanup(self);
    SetNativeRecord(self, NewGUIStyleRecord(nullptr));
}
// Replaces self's record with a copy of other's. If other has no live record the raise comes
// before self is touched, so self keeps the record it had.
void GUIStyle_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    // Copied first: the source may be the style itself.
    GUIStyle* copy = NewGUIStyleRecord(&GUIStyleOfWrapper(other));
    // From here on only the copy is used: when self and other are the same object, this call
    // deletes the source.
    GUIStyle_Cleanup(self);
    SetNativeRecord(self, copy);
}

ScriptingStringPtr GUIStyle_get_name(ScriptingObjectPtr self)
{
    return ScriptingStringNew(GUIStyleOfWrapper(self).m_Name.c_str());
}
void GUIStyle_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // A null script string clears the name instead of being converted.
    GUIStyleOfWrapper(self).m_Name = name != nullptr ? ScriptingStringToStdString(name) : std::string();
}

// The address lies inside the style record, so the caller owns nothing and must not use it after
// the style is cleaned up or initialised again.
void* GUIStyle_GetStyleStatePtr(ScriptingObjectPtr self, int32_t index)
{
    return &CheckedGUIStyleStateSlot(GUIStyleOfWrapper(self), index);
}
// Copies the source state into the slot by value. Later changes to the source do not reach the
// style, and the source keeps its owner.
void GUIStyle_AssignStyleState(ScriptingObjectPtr self, int32_t index, void* source)
{
    GUIStyleState& slot = CheckedGUIStyleStateSlot(GUIStyleOfWrapper(self), index);
    // The source is a bare address from script code, so it has to match a live state record before
    // it is read. The index was checked above, so a bad index is reported first.
    if (!IsLiveGUIStyleStateRecord(source))
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    slot = *static_cast<const GUIStyleState*>(source);
}
// Like GetStyleStatePtr, this hands out an address inside the style, valid only while that record
// lives.
void* GUIStyle_GetRectOffsetPtr(ScriptingObjectPtr self, int32_t index)
{
    return &CheckedGUIStyleOffsetSlot(GUIStyleOfWrapper(self), index);
}
// Copies the offsets by value, so the style keeps no link to the source.
void GUIStyle_AssignRectOffset(ScriptingObjectPtr self, int32_t index, void* source)
{
    RectOffset& slot = CheckedGUIStyleOffsetSlot(GUIStyleOfWrapper(self), index);
    if (source == nullptr)
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    slot = *static_cast<const RectOffset*>(source);
}

// Generates a getter and setter pair for a field whose script type and record type match. For
// fontSize it defines GUIStyle_get_fontSize and GUIStyle_set_fontSize, both on m_FontSize. The
// get_ and set_ prefixes matter: KS_GUISTYLE_PROPERTY builds the same names for the table.
#define KS_STYLE_FIELD(name, type, field)                                                                              \
    type GUIStyle_get_##name(ScriptingObjectPtr self)                                                                  \
    {                                                                                                                  \
        return GUIStyleOfWrapper(self).field;                                                                          \
    }                                                                                                                  \
    void GUIStyle_set_##name(ScriptingObjectPtr self, type value)                                                      \
    {                                                                                                                  \
        GUIStyleOfWrapper(self).field = value;                                                                         \
    }
// A field added here also needs a KS_GUISTYLE_PROPERTY entry in the table below, or scripts cannot
// reach it.
KS_STYLE_FIELD(imagePosition, int32_t, m_ImagePosition)
KS_STYLE_FIELD(alignment, int32_t, m_Alignment)
KS_STYLE_FIELD(clipping, int32_t, m_TextClipping)
KS_STYLE_FIELD(fontSize, int32_t, m_FontSize)
KS_STYLE_FIELD(fontStyle, int32_t, m_FontStyle)
KS_STYLE_FIELD(fixedWidth, float, m_FixedWidth)
KS_STYLE_FIELD(fixedHeight, float, m_FixedHeight)
#undef KS_STYLE_FIELD

// Script booleans arrive as bytes; any non-zero byte is true.
#define KS_STYLE_FLAG(name, field)                                                                                     \
    bool GUIStyle_get_##name(ScriptingObjectPtr self)                                                                  \
    {                                                                                                                  \
        return GUIStyleOfWrapper(self).field;                                                                          \
    }                                                                                                                  \
    void GUIStyle_set_##name(ScriptingObjectPtr self, uint8_t value)                                                   \
    {                                                                                                                  \
        GUIStyleOfWrapper(self).field = value != 0;                                                                    \
    }
KS_STYLE_FLAG(wordWrap, m_WordWrap)
KS_STYLE_FLAG(richText, m_RichText)
KS_STYLE_FLAG(stretchWidth, m_StretchWidth)
KS_STYLE_FLAG(stretchHeight, m_StretchHeight)
#undef KS_STYLE_FLAG

void GUIStyle_INTERNAL_get_contentOffset(ScriptingObjectPtr self, Vector2f* result)
{
    *result = GUIStyleOfWrapper(self).m_ContentOffset;
}
// Vectors cross the script boundary by address in both directions; the value is copied into the
// record, so the pointer is not kept.
void GUIStyle_INTERNAL_set_contentOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    GUIStyleOfWrapper(self).m_ContentOffset = *value;
}
void GUIStyle_INTERNAL_get_Internal_clipOffset(ScriptingObjectPtr self, Vector2f* result)
{
    *result = GUIStyleOfWrapper(self).m_ClipOffset;
}
// Sets the clip offset, a field separate from the content offset above, though both have the same
// type.
void GUIStyle_INTERNAL_set_Internal_clipOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    GUIStyleOfWrapper(self).m_ClipOffset = *value;
}

// Fonts and backgrounds are kept as instance IDs; script code sees their wrappers. While a style
// is being read nothing more is loaded: only objects already there are answered.
ScriptingObjectPtr WrapperOfLoadedObject(int32_t instanceID)
{
    // ID 0 stands for "no object" and skips the lookup. A non-zero ID whose object is not
    // registered gives null as well, so callers cannot tell the two apart.
    Object* object = instanceID != 0 ? FindRegisteredObjectOnMainThread(instanceID) : nullptr;
    return object != nullptr ? GetScriptingWrapper(object) : nullptr;
}

// The ordinary getter resolves the ID through GetScriptingWrapperForInstanceID; the variant below
// is limited to objects already registered.
ScriptingObjectPtr GUIStyle_GetFontInternal(ScriptingObjectPtr self)
{
    return GetScriptingWrapperForInstanceID(GUIStyleOfWrapper(self).m_Font);
}
// Answers null when the font is not registered yet, even though the style does name one. The
// stored ID is left alone, so a later GetFontInternal can still resolve it.
ScriptingObjectPtr GUIStyle_GetFontInternalDuringLoadingThread(ScriptingObjectPtr self)
{
    return WrapperOfLoadedObject(GUIStyleOfWrapper(self).m_Font);
}
// Stores the ID only, so the style does not hold the font by pointer. Null is stored as 0, which
// WrapperOfLoadedObject reads as no font.
void GUIStyle_SetFontInternal(ScriptingObjectPtr self, ScriptingObjectPtr font)
{
    GUIStyleOfWrapper(self).m_Font = font != nullptr ? ScriptingObjectGetInstanceID(font) : 0;
}

// Follows the font getters: this one takes the general route from ID to wrapper.
ScriptingObjectPtr GUIStyleState_GetBackgroundInternal(ScriptingObjectPtr self)
{
    return GetScriptingWrapperForInstanceID(GUIStyleStateOfWrapper(self).m_Background);
}
// Null here can mean that the texture is not registered yet, not only that the state has no
// background.
ScriptingObjectPtr GUIStyleState_GetBackgroundInternalFromDeserialization(ScriptingObjectPtr self)
{
    return WrapperOfLoadedObject(GUIStyleStateOfWrapper(self).m_Background);
}
// Same storage rule as for fonts: the instance ID, or 0 for null.
void GUIStyleState_SetBackgroundInternal(ScriptingObjectPtr self, ScriptingObjectPtr texture)
{
    GUIStyleStateOfWrapper(self).m_Background = texture != nullptr ? ScriptingObjectGetInstanceID(texture) : 0;
}

// Follows GUIStyle_Cleanup step by step: read the address, detach it, then delete, with null
// passed on when there was no record.
void GUIStyleState_Cleanup(ScriptingObjectPtr self)
{
    GUIStyleState* state = static_cast<GUIStyleState*>(GetNativeRecord(self));
    SetNativeRecord(self, nullptr);
    DeleteGUIStyleStateRecord(state);
}
// Can be called again on the same object: the earlier record is deleted before the new one is
// attached.
void GUIStyleState_Init(ScriptingObjectPtr self)
{
    GUIStyleState_Cleanup(self);
    SetNativeRecord(self, NewGUIStyleStateRecord());
}
// The colour is read through the pointer and copied, so the caller's value need not outlive the
// call.
void GUIStyleState_INTERNAL_set_textColor(ScriptingObjectPtr self, const ColorRGBAf* colour)
{
    GUIStyleStateOfWrapper(self).m_TextColor = *colour;
}

// Makes the registered name and the function name from the same two tokens: (GUIStyleState, Init)
// gives "KestrumEngine.GUIStyleState::Init" and GUIStyleState_Init. The type token keeps apart
// natives that both classes have, such as Init and Cleanup.
#define KS_GUISTYLE_NATIVE(type, name)                                                                                 \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
// Expands to two table entries, so a property needs both accessors: with name it lists
// GUIStyle_get_name and GUIStyle_set_name. A property with only one of them has to use
// KS_GUISTYLE_NATIVE, as textColor does.
#define KS_GUISTYLE_PROPERTY(type, name) KS_GUISTYLE_NATIVE(type, get_##name), KS_GUISTYLE_NATIVE(type, set_##name)
// Holds the natives of both script classes. The casts drop the parameter types, so a changed
// signature still compiles here and has to be matched by hand on the script side.
const InternalCallEntry kGUIStyleNatives[] = {
    KS_GUISTYLE_NATIVE(GUIStyle, Init),
    KS_GUISTYLE_NATIVE(GUIStyle, InitCopy),
    KS_GUISTYLE_NATIVE(GUIStyle, Cleanup),
    KS_GUISTYLE_PROPERTY(GUIStyle, name),
    KS_GUISTYLE_NATIVE(GUIStyle, GetStyleStatePtr),
    KS_GUISTYLE_NATIVE(GUIStyle, AssignStyleState),
    KS_GUISTYLE_NATIVE(GUIStyle, GetRectOffsetPtr),
    KS_GUISTYLE_NATIVE(GUIStyle, AssignRectOffset),
    KS_GUISTYLE_PROPERTY(GUIStyle, imagePosition),
    KS_GUISTYLE_PROPERTY(GUIStyle, alignment),
    KS_GUISTYLE_PROPERTY(GUIStyle, clipping),
    KS_GUISTYLE_PROPERTY(GUIStyle, fontSize),
    KS_GUISTYLE_PROPERTY(GUIStyle, fontStyle),
    KS_GUISTYLE_PROPERTY(GUIStyle, fixedWidth),
    KS_GUISTYLE_PROPERTY(GUIStyle, fixedHeight),
    KS_GUISTYLE_PROPERTY(GUIStyle, wordWrap),
    KS_GUISTYLE_PROPERTY(GUIStyle, richText),
    KS_GUISTYLE_PROPERTY(GUIStyle, stretchWidth),
    KS_GUISTYLE_PROPERTY(GUIStyle, stretchHeight),
    KS_GUISTYLE_NATIVE(GUIStyle, INTERNAL_get_contentOffset),
    KS_GUISTYLE_NATIVE(GUIStyle, INTERNAL_set_contentOffset),
    KS_GUISTYLE_NATIVE(GUIStyle, INTERNAL_get_Internal_clipOffset),
    KS_GUISTYLE_NATIVE(GUIStyle, INTERNAL_set_Internal_clipOffset),
    KS_GUISTYLE_NATIVE(GUIStyleState, Init),
    KS_GUISTYLE_NATIVE(GUIStyleState, Cleanup),
    KS_GUISTYLE_NATIVE(GUIStyleState, INTERNAL_set_textColor),
    KS_GUISTYLE_NATIVE(GUIStyle, GetFontInternal),
    KS_GUISTYLE_NATIVE(GUIStyle, GetFontInternalDuringLoadingThread),
    KS_GUISTYLE_NATIVE(GUIStyle, SetFontInternal),
    KS_GUISTYLE_NATIVE(GUIStyleState, GetBackgroundInternal),
    KS_GUISTYLE_NATIVE(GUIStyleState, GetBackgroundInternalFromDeserialization),
    KS_GUISTYLE_NATIVE(GUIStyleState, SetBackgroundInternal),
};
#undef KS_GUISTYLE_PROPERTY
#undef KS_GUISTYLE_NATIVE
}

// Hands out style and state natives as one family, since they share a table.
InternalCallFamily GetGUIStyleNatives()
{
    return MakeInternalCallFamily(kGUIStyleNatives);
}
