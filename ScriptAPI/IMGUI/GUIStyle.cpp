/*
 * Bridges a script-visible style object to the engine's style record: settings are read and
 * written through internal calls bound by name, so little state lives here. What the object does
 * hold is a set of wrappers over parts of the record, eight looks and four offsets, made when
 * first asked for and then handed out again. Construction has to run before other members are
 * used, since the measuring calls pass the record pointer m_Ptr straight to the engine. After
 * loading, the look wrappers and the font reference are refreshed from the record. The class table
 * at the end publishes fields and methods to scripts by name.
 */
#include "ScriptAPI/IMGUI/GUIStyle.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyleState.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Textures/Texture.h"

#include <cmath>

namespace KestrumEngine
{
// The record's setting behind a script property, read and written by the internal calls of that
// name.
#define KS_STYLE_VALUE(type, name)                                                                                     \
    type GUIStyle::get_##name()                                                                                        \
    {                                                                                                                  \
        return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::get_" #name, type(GUIStyle*))(this);                          \
    }                                                                                                                  \
    void GUIStyle::set_##name(type value)                                                                              \
    {                                                                                                                  \
        KS_INTERNAL_CALL("KestrumEngine.GUIStyle::set_" #name, void(GUIStyle*, type))(this, value);                    \
    }
// Each entry expands to a getter and a setter, and the entry's name is pasted into the string that
// looks up the engine call. For example, fixedWidth gives get_fixedWidth() bound to
// "KestrumEngine.GUIStyle::get_fixedWidth", so renaming an entry also changes which engine
// function is bound. The names must match the declarations in the class too.
KS_STYLE_VALUE(int32_t, imagePosition)
KS_STYLE_VALUE(int32_t, alignment)
KS_STYLE_VALUE(int32_t, clipping)
KS_STYLE_VALUE(float, fixedWidth)
KS_STYLE_VALUE(float, fixedHeight)
KS_STYLE_VALUE(int32_t, fontSize)
KS_STYLE_VALUE(int32_t, fontStyle)
#undef KS_STYLE_VALUE

// Booleans cross to the engine as bytes.
#define KS_STYLE_FLAG(name)                                                                                            \
    bool GUIStyle::get_##name()                                                                                        \
    {                                                                                                                  \
        return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::get_" #name, bool(GUIStyle*))(this);                          \
    }                                                                                                                  \
    void GUIStyle::set_##name(bool value)                                                                              \
    {                                                                                                                  \
        KS_INTERNAL_CALL("KestrumEngine.GUIStyle::set_" #name, void(GUIStyle*, uint8_t))(this, value ? 1 : 0);         \
    }
KS_STYLE_FLAG(wordWrap)
KS_STYLE_FLAG(stretchWidth)
KS_STYLE_FLAG(stretchHeight)
KS_STYLE_FLAG(richText)
#undef KS_STYLE_FLAG

GUIStyle* GUIStyle::New()
{
    // Allocation and construction are separate steps because Construct is also the ".ctor" in the
    // class table, which works on an object that already exists. The new object starts with m_Ptr
    // null and empty wrapper caches.
    auto* style = static_cast<GUIStyle*>(corvane::NewObject(CorvaneStaticClass()));
    style->Construct();
    return style;
}

// Takes the same two steps as the plain form. The copy gets no wrappers from the other style: its
// caches start null and are filled from its own slots when read.
GUIStyle* GUIStyle::New(GUIStyle* other)
{
    auto* style = static_cast<GUIStyle*>(corvane::NewObject(CorvaneStaticClass()));
    style->ConstructCopy(other);
    return style;
}

void GUIStyle::Construct()
{
    // The call receives the object rather than m_Ptr, as there is no record to point at yet.
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Init", void(GUIStyle*))(this);
}

void GUIStyle::ConstructCopy(GUIStyle* other)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::InitCopy", void(GUIStyle*, GUIStyle*))(this, other);
}

void GUIStyle::Finalize()
{
    // The engine cleanup is handed over as a callable instead of being called here, so the helper
    // controls when it runs relative to the base class's finalizer.
    FinalizeThenBase(*this, [this] { KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Cleanup", void(GUIStyle*))(this); });
}

void GUIStyle::InternalOnAfterDeserialize()
{
    // This uses a different engine call from get_font(), one named for the loading thread. Keep
    // the two apart when changing either.
    m_CachedFont =
        KS_INTERNAL_CALL("KestrumEngine.GUIStyle::GetFontInternalDuringLoadingThread", Font * (GUIStyle*))(this);
    // Unlike GetState, this replaces the cached wrappers without testing for null, because a
    // wrapper made before the load may not describe the slot just read. Later GetState calls
    // return the wrappers stored here.
    for (int32_t slot = 0; slot < kStateSlotCount; ++slot)
        StateCache(slot) = GUIStyleState::WrapStateAfterLoad(this, GetStyleStatePtr(slot));
}

// The object is made on first request and kept in a static field, so all callers share it: a
// setting changed through one caller's pointer shows up for the others.
GUIStyle* GUIStyle::get_none()
{
    if (none == nullptr)
        none = New();
    return none;
}

void GUIStyle::SetDefaultFont(Font* font)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::SetDefaultFont", void(Font*))(font);
}

// Also registered as "op_Implicit", so a script that converts a string to a style ends up here.
// The result therefore depends on which skin is current at the moment of conversion.
GUIStyle* GUIStyle::FromName(corvane::String* name)
{
    // With no current skin there is nothing to search, so the problem is logged and the skin
    // class's static missing style stands in. With a skin, the lookup and its handling of unknown
    // names belong to GetStyle.
    if (GUISkin::current == nullptr)
    {
        Debug::LogError(corvane::String::New(GUIScriptTexts::kStyleWithoutSkinError));
        return GUISkin::GetMissingStyle();
    }
    return GUISkin::current->GetStyle(name);
}

corvane::String* GUIStyle::get_name()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::get_name", corvane::String * (GUIStyle*))(this);
}

void GUIStyle::set_name(corvane::String* name)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::set_name", void(GUIStyle*, corvane::String*))(this, name);
}

// Returns a reference to the member itself, so that callers can fill the cache by assigning to the
// result.
GUIStyleState*& GUIStyle::StateCache(int32_t slot)
{
    // The order of this table is the slot numbering that the engine calls also use: index 1 is
    // m_Hover and index 5 is m_OnHover. Reordering it would pair a wrapper with another look's
    // storage. The slot is not range-checked, so it must lie from 0 to kStateSlotCount - 1.
    GUIStyleState** caches[] = {&m_Normal,   &m_Hover,   &m_Active,   &m_Focused,
                                &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    return *caches[slot];
}

void* GUIStyle::GetStyleStatePtr(int32_t slot)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::GetStyleStatePtr", void*(GUIStyle*, int32_t))(this, slot);
}

// Repeated reads of one slot give the same wrapper object, so a script can hold on to the result
// of get_normal() and compare it by identity.
GUIStyleState* GUIStyle::GetState(int32_t slot)
{
    // The reference matters: with a plain pointer, the assignment below would fill a local
    // variable and a new wrapper would be made on each read.
    GUIStyleState*& cache = StateCache(slot);
    if (cache == nullptr)
        cache = GUIStyleState::WrapState(this, GetStyleStatePtr(slot));
    return cache;
}

// Assigning does not store the caller's object. After set_hover(state), get_hover() still returns
// the style's own wrapper, which reads the new values through the slot.
void GUIStyle::SetState(int32_t slot, GUIStyleState* state)
{
    // The values are copied into the slot; the cached wrapper still points at it.
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::AssignStyleState", void(GUIStyle*, int32_t, void*))
    (this, slot, corvane::Required(state).m_Native);
}

// The caller supplies the cache and the slot number, and the two must belong together. No table is
// used as for the looks, and the field order is no guide: the padding cache is declared before the
// margin cache, yet margin is slot 1 and padding slot 2.
RectOffset* GUIStyle::GetOffset(RectOffset*& cache, int32_t slot)
{
    // The wrapper is built from this style and a pointer into its record, so it refers to the
    // style's own offsets and not to a detached copy.
    if (cache == nullptr)
        cache = RectOffset::New(
            this, KS_INTERNAL_CALL("KestrumEngine.GUIStyle::GetRectOffsetPtr", void*(GUIStyle*, int32_t))(this, slot));
    return cache;
}

// Follows the same rule as SetState: the offset's native data goes to the engine and the cached
// wrapper stays in place.
void GUIStyle::SetOffset(int32_t slot, RectOffset* offset)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::AssignRectOffset", void(GUIStyle*, int32_t, void*))
    (this, slot, corvane::Required(offset).m_Ptr);
}

Vector2 GUIStyle::get_contentOffset()
{
    // Vectors come back through a pointer instead of a return value. The local starts at zero, so
    // the result is defined even before the engine writes to it.
    Vector2 value{};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_get_contentOffset", void(GUIStyle*, Vector2*))(this, &value);
    return value;
}

void GUIStyle::set_contentOffset(Vector2 value)
{
    // The pointer refers to the by-value parameter, which lives only until this method returns.
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_set_contentOffset", void(GUIStyle*, Vector2*))(this, &value);
}

// The engine knows this setting as Internal_clipOffset, which is why the bound name differs from
// the method's. The get_Internal_clipOffset() accessor forwards here, so both script names stay in
// step.
Vector2 GUIStyle::get_clipOffset()
{
    Vector2 value{};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_get_Internal_clipOffset", void(GUIStyle*, Vector2*))
    (this, &value);
    return value;
}

void GUIStyle::set_clipOffset(Vector2 value)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", void(GUIStyle*, Vector2*))
    (this, &value);
}

Font* GUIStyle::get_font()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::GetFontInternal", Font * (GUIStyle*))(this);
}

void GUIStyle::set_font(Font* font)
{
    // The engine's record and m_CachedFont are written together. get_font() asks the engine and
    // does not consult the field, so changing the field alone would not change the font in use.
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::SetFontInternal", void(GUIStyle*, Font*))(this, font);
    m_CachedFont = font;
}

float GUIStyle::get_lineHeight()
{
    // From here on, the measuring calls take m_Ptr and not the object. As an example of the
    // rounding, 12.5 gives 12 and 13.5 gives 14, while 12.6 gives 13.
    const float height = KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_GetLineHeight", float(void*))(m_Ptr);
    // The default rounding mode sends halves to the even neighbour.
    return std::nearbyint(height);
}

bool GUIStyle::get_heightDependsOnWidth()
{
    // A fixed height of exactly zero means "not fixed"; any other value, even a negative one,
    // makes the answer false without asking further. With height 0 and word wrap on, the answer is
    // true unless the image position is 2, where no text is left to wrap.
    return get_fixedHeight() == 0.0f && get_wordWrap() && get_imagePosition() != kImageOnly;
}

Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    Vector2 size{};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_CalcSize", void(void*, GUIContent*, Vector2*))
    (m_Ptr, content, &size);
    return size;
}

Vector2 GUIStyle::CalcSizeWithConstraints(GUIContent* content, Vector2 constraints)
{
    // The constraints and the result use separate variables, and the constraints are this method's
    // own copy, so the caller's vector is unaffected.
    Vector2 size{};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints",
                     void(void*, GUIContent*, Vector2*, Vector2*))
    (m_Ptr, content, &constraints, &size);
    return size;
}

// Maps a character index to a point; GetCursorStringIndex goes the other way. Pass both the same
// rectangle and content when converting back and forth, as the layout depends on them.
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
{
    Vector2 pixel{};
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
                     void(void*, Rect*, GUIContent*, int32_t, Vector2*))
    (m_Ptr, &position, content, cursorStringIndex, &pixel);
    return pixel;
}

int32_t GUIStyle::GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
                            int32_t(void*, Rect*, GUIContent*, Vector2*))(m_Ptr, &position, content,
                                                                          &cursorPixelPosition);
}

int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(corvane::String* text, float width)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
                            int32_t(void*, corvane::String*, float))(m_Ptr, text, width);
}

float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    // This binding spells out the parameter types in its name, unlike most others here. The C++
    // signature beside it must list the same types in the same order, so change the two together.
    return KS_INTERNAL_CALL(
        "KestrumEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,KestrumEngine.GUIContent,System.Single)",
        float(System::IntPtr, GUIContent*, float))(m_Ptr, content, width);
}

void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth)
{
    // The "&" in the bound name marks parameters passed by reference, matching the two float
    // pointers. Both are forwarded unchecked, so the caller must supply valid storage for each.
    KS_INTERNAL_CALL("KestrumEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,KestrumEngine.GUIContent,"
                     "System.Single&,System.Single&)",
                     void(System::IntPtr, GUIContent*, float*, float*))
    (m_Ptr, content, minWidth, maxWidth);
}

Vector2 GUIStyle::CalcPaddedSize(Vector2 contentSize)
{
    RectOffset* padding = get_padding();
    const float fixedWidth = get_fixedWidth();
    const float fixedHeight = get_fixedHeight();
    // Each axis is settled on its own. With content 50.2 wide, padding of 4 on both sides and no
    // fixed width, 58.2 is rounded up to 59. A fixed width of 100 returns 100 whatever the
    // content, with no padding added and no rounding.
    const float width =
        fixedWidth != 0.0f ? fixedWidth : std::ceil(contentSize.x + padding->get_left() + padding->get_right());
    const float height =
        fixedHeight != 0.0f ? fixedHeight : std::ceil(contentSize.y + padding->get_top() + padding->get_bottom());
    return {width, height};
}

corvane::String* GUIStyle::ToString()
{
    return corvane::String::Format(corvane::String::New(GUIScriptTexts::kStyleFormat), get_name());
}

using corvane::kFieldNotSerialized;
using corvane::kFieldPrivate;
using corvane::kFieldPublic;
using DrawWithFlags = void (GUIStyle::*)(Rect, GUIContent*, bool, bool, bool, bool);
using DrawWithControlID = void (GUIStyle::*)(Rect, GUIContent*, int32_t, bool);

// Wrappers and the cached font are flagged as not serialized because they can be rebuilt from the
// record. Names here are what scripts bind to. The two ".ctor" entries and the two "Draw" entries
// share a name and differ by signature; the casts are needed because the address of an overloaded
// Draw is ambiguous by itself. A new setting needs an entry for its getter and its setter.
CORVANE_DEFINE_CLASS(
    GUIStyle, KestrumEngineAssembly, "KestrumEngine", "GUIStyle", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(m_Ptr, kFieldPrivate), CORVANE_FIELD(m_Normal, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_Hover, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_Active, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_Focused, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_OnNormal, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_OnHover, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_OnActive, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_OnFocused, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_BorderCache, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_PaddingCache, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_MarginCache, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_OverflowCache, kFieldPrivate | kFieldNotSerialized),
    CORVANE_FIELD(m_CachedFont, kFieldPrivate | kFieldNotSerialized),
    CORVANE_STATIC_FIELD(highlightKeyboardFocus, kFieldPublic), CORVANE_STATIC_FIELD(none, kFieldPrivate),
    corvane::WithFinalizer(), CORVANE_METHOD_NAMED(".ctor", &GUIStyle::Construct),
    CORVANE_METHOD_NAMED(".ctor", &GUIStyle::ConstructCopy), CORVANE_METHOD(InternalOnAfterDeserialize),
    CORVANE_METHOD(get_none), CORVANE_METHOD(SetDefaultFont), CORVANE_METHOD(get_name), CORVANE_METHOD(set_name),
    CORVANE_METHOD(get_normal), CORVANE_METHOD(set_normal), CORVANE_METHOD(get_hover), CORVANE_METHOD(set_hover),
    CORVANE_METHOD(get_active), CORVANE_METHOD(set_active), CORVANE_METHOD(get_focused), CORVANE_METHOD(set_focused),
    CORVANE_METHOD(get_onNormal), CORVANE_METHOD(set_onNormal), CORVANE_METHOD(get_onHover),
    CORVANE_METHOD(set_onHover), CORVANE_METHOD(get_onActive), CORVANE_METHOD(set_onActive),
    CORVANE_METHOD(get_onFocused), CORVANE_METHOD(set_onFocused), CORVANE_METHOD(get_border),
    CORVANE_METHOD(set_border), CORVANE_METHOD(get_margin), CORVANE_METHOD(set_margin), CORVANE_METHOD(get_padding),
    CORVANE_METHOD(set_padding), CORVANE_METHOD(get_overflow), CORVANE_METHOD(set_overflow),
    CORVANE_METHOD(get_imagePosition), CORVANE_METHOD(set_imagePosition), CORVANE_METHOD(get_alignment),
    CORVANE_METHOD(set_alignment), CORVANE_METHOD(get_wordWrap), CORVANE_METHOD(set_wordWrap),
    CORVANE_METHOD(get_clipping), CORVANE_METHOD(set_clipping), CORVANE_METHOD(get_contentOffset),
    CORVANE_METHOD(set_contentOffset), CORVANE_METHOD(get_clipOffset), CORVANE_METHOD(set_clipOffset),
    CORVANE_METHOD(get_Internal_clipOffset), CORVANE_METHOD(set_Internal_clipOffset), CORVANE_METHOD(get_fixedWidth),
    CORVANE_METHOD(set_fixedWidth), CORVANE_METHOD(get_fixedHeight), CORVANE_METHOD(set_fixedHeight),
    CORVANE_METHOD(get_stretchWidth), CORVANE_METHOD(set_stretchWidth), CORVANE_METHOD(get_stretchHeight),
    CORVANE_METHOD(set_stretchHeight), CORVANE_METHOD(get_font), CORVANE_METHOD(set_font), CORVANE_METHOD(get_fontSize),
    CORVANE_METHOD(set_fontSize), CORVANE_METHOD(get_fontStyle), CORVANE_METHOD(set_fontStyle),
    CORVANE_METHOD(get_richText), CORVANE_METHOD(set_richText), CORVANE_METHOD(get_lineHeight),
    CORVANE_METHOD(get_heightDependsOnWidth), CORVANE_METHOD_NAMED("Draw", static_cast<DrawWithFlags>(&GUIStyle::Draw)),
    CORVANE_METHOD_NAMED("Draw", static_cast<DrawWithControlID>(&GUIStyle::Draw)), CORVANE_METHOD(CalcSize),
    CORVANE_METHOD(CalcSizeWithConstraints), CORVANE_METHOD(DrawCursor), CORVANE_METHOD(DrawWithTextSelection),
    CORVANE_METHOD(GetCursorPixelPosition), CORVANE_METHOD(GetCursorStringIndex),
    CORVANE_METHOD(GetNumCharactersThatFitWithinWidth), CORVANE_METHOD(CalcHeight), CORVANE_METHOD(CalcPaddedSize),
    CORVANE_METHOD(ToString), CORVANE_METHOD(FromName), CORVANE_METHOD_NAMED("op_Implicit", &GUIStyle::FromName))
}
