/*
 * Places GUI controls without the caller giving rectangles. A control wraps its text in a shared
 * temporary content, asks GUILayoutUtility for a rectangle to suit content, style and options, and
 * passes it on to GUI. Begin methods open a group and set its direction, and the controls and
 * spaces that follow land in it until the matching End. The option factories only pack a kind and
 * a boxed number, which the layout entry interprets when it applies them.
 */
#include "ScriptAPI/IMGUI/GUILayout.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptAPI/IMGUI/GUIScriptSupport.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
constexpr int32_t kTextFieldFocus = 1;
// The stretch weight of a flexible space when leftover room is shared out. Beside one button of
// weight 1, 500 spare pixels are split into 10001 shares, so the button grows by about 0.05 and
// the space takes the rest.
constexpr int32_t kFlexibleWeight = 10000;

// Raises on a null skin, so the overloads without a style need GUI's skin to be set before they
// run.
GUISkin& LayoutSkin()
{
    return corvane::Required(GUI::s_Skin);
}

GUILayoutOptions* SingleOption(GUILayoutOption* option)
{
    GUILayoutOptions* options = GUILayoutOptions::New(1);
    (*options)[0] = option;
    return options;
}

template<class T>
System::Type* LayoutTypeOf()
{
    return System::Type::From(corvane::ClassOf<T>());
}

// Decides whether a space takes up height or width.
bool TopLevelIsVertical()
{
    return corvane::Required(GUILayoutUtility::get_current()->topLevel).isVertical;
}
}

void GUILayout::Label(corvane::String* text, GUILayoutOptions* options)
{
    DoLabel(GUIContent::Temp(text), LayoutSkin().get_label(), options);
}

void GUILayout::Label(corvane::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    DoLabel(GUIContent::Temp(text), style, options);
}

// The rectangle is requested with the same content and style that are then drawn, so the measured
// size matches the drawing.
void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(corvane::String* text, GUILayoutOptions* options)
{
    return DoButton(GUIContent::Temp(text), LayoutSkin().get_button(), options);
}

bool GUILayout::Button(corvane::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    return DoButton(GUIContent::Temp(text), style, options);
}

bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

corvane::String* GUILayout::TextField(corvane::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    return DoTextField(text, -1, false, style, options);
}

corvane::String* GUILayout::TextArea(corvane::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    return DoTextField(text, -1, true, style, options);
}

corvane::String* GUILayout::DoTextField(corvane::String* text, int32_t maxLength, bool multiline, GUIStyle* style,
                                        GUILayoutOptions* options)
{
    // The id comes first because it tells whether this field holds the keyboard.
    const int32_t id = GUIUtility::GetControlID(0, kTextFieldFocus);
    corvane::String* measured = text;
    if (GUIUtility::get_keyboardControl() == id)
        measured = corvane::String::Concat(text, Input::get_compositionString());
    // Both Temp calls return the same object, so the rectangle must be computed before the second
    // call puts the plain text back. With "ab" typed and "c" pending, the field is sized for "abc"
    // but edits "ab".
    const Rect rect = GUILayoutUtility::GetRect(GUIContent::Temp(measured), style, options);
    GUIContent* content = GUIContent::Temp(text);
    GUI::DoTextField(rect, id, content, multiline, maxLength, style);
    // The edit is made in the content, so the result is read back from there.
    return content->get_text();
}

// The fixed option sets minimum and maximum to the given size and turns stretching off along the
// stacking direction, so Space(10) in a column is exactly 10 high.
void GUILayout::Space(float pixels)
{
    GUIUtility::CheckOnGUI();
    if (TopLevelIsVertical())
        GUILayoutUtility::GetRect(0.0f, pixels, GUILayoutUtility::get_spaceStyle(), SingleOption(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0.0f, GUILayoutUtility::get_spaceStyle(), SingleOption(Width(pixels)));
}

void GUILayout::FlexibleSpace()
{
    GUIUtility::CheckOnGUI();
    GUILayoutOption* option = TopLevelIsVertical() ? ExpandHeight(true) : ExpandWidth(true);
    // Replaces the weight 1 that ExpandHeight or ExpandWidth boxed. It must again be boxed as
    // int32_t, since GUILayoutOption::IntValue accepts no other class.
    const int32_t weight = kFlexibleWeight;
    option->value = corvane::Box(corvane::ClassOf<int32_t>(), &weight);
    GUILayoutUtility::GetRect(0.0f, 0.0f, GUILayoutUtility::get_spaceStyle(), SingleOption(option));
}

void GUILayout::BeginHorizontal(GUILayoutOptions* options)
{
    BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutItemGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, LayoutTypeOf<GUILayoutItemGroup>());
    // Needed because a group is vertical when constructed.
    group->isVertical = false;
    // The plain overload passes the shared none objects, and comparing by identity skips the box
    // for them. Another content counts as given even if its text is empty.
    if (style != GUIStyle::get_none() || content != GUIContent::get_none())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndHorizontal()
{
    GUILayoutUtility::EndLayoutGroup();
}

void GUILayout::BeginVertical(GUILayoutOptions* options)
{
    BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUILayoutItemGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, LayoutTypeOf<GUILayoutItemGroup>());
    group->isVertical = true;
    // The style alone decides here: content given with the none style is not drawn, unlike in
    // BeginHorizontal.
    if (style != GUIStyle::get_none())
        GUI::Box(group->rect, content, style);
}

void GUILayout::EndVertical()
{
    GUILayoutUtility::EndLayoutGroup();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, GUILayoutOptions* options)
{
    GUISkin& skin = LayoutSkin();
    return BeginScrollView(scrollPosition, false, false, skin.get_horizontalScrollbar(), skin.get_verticalScrollbar(),
                           skin.get_scrollView(), options);
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   GUILayoutOptions* options)
{
    GUIUtility::CheckOnGUI();
    // The options are held back here and applied further down, after the stretch defaults that
    // they may override.
    GUILayoutItemGroup* opened =
        GUILayoutUtility::BeginLayoutGroup(background, nullptr, LayoutTypeOf<GUILayoutScrollGroup>());
    // The static_cast below checks nothing, so a group of another class has to be refused first.
    if (!opened->GetClass().IsSubclassOf(GUILayoutScrollGroup::CorvaneStaticClass(), false))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                GUIScriptTexts::kNotALayoutGroupTypeMessage);
    auto* group = static_cast<GUILayoutScrollGroup*>(opened);
    // Set up only in the layout event. Writing these fields in other events would undo what the
    // layout worked out, such as needsHorizontalScrollbar as left by
    // GUILayoutScrollGroup::SetHorizontal.
    if (gui_script::CurrentEvent().get_type() == Event::kLayout)
    {
        // Children are placed from 0, 0, which matches the origin of the content rectangle passed
        // to GUI::BeginScrollView below.
        group->resetCoords = true;
        group->isVertical = true;
        group->stretchWidth = 1;
        group->stretchHeight = 1;
        group->horizontalScrollbar = horizontalScrollbar;
        group->verticalScrollbar = verticalScrollbar;
        group->needsVerticalScrollbar = alwaysShowVertical;
        group->needsHorizontalScrollbar = alwaysShowHorizontal;
        // Comes after the defaults, so that Width(200), for example, can fix the width and turn
        // stretchWidth from 1 back to 0.
        group->ApplyOptions(options);
    }
    // The group's rect is the visible part, while clientWidth and clientHeight span the content
    // and may be larger, such as 500 high in a view of 200.
    return GUI::BeginScrollView(group->rect, scrollPosition, Rect(0.0f, 0.0f, group->clientWidth, group->clientHeight),
                                alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                background);
}

void GUILayout::EndScrollView()
{
    EndScrollView(true);
}

// Closes both things that BeginScrollView opened, the layout group first.
void GUILayout::EndScrollView(bool handleScrollWheel)
{
    GUILayoutUtility::EndLayoutGroup();
    GUI::EndScrollView(handleScrollWheel);
}

// A float argument selects the float overload of New, so the value is boxed as the class that
// FloatValue demands.
GUILayoutOption* GUILayout::Width(float width)
{
    return GUILayoutOption::New(GUILayoutOption::kFixedWidth, width);
}

GUILayoutOption* GUILayout::MinWidth(float width)
{
    return GUILayoutOption::New(GUILayoutOption::kMinWidth, width);
}

GUILayoutOption* GUILayout::Height(float height)
{
    return GUILayoutOption::New(GUILayoutOption::kFixedHeight, height);
}

// The literals are ints so that the int32_t overload is chosen; a boxed float would make IntValue
// raise. False gives weight 0, which cancels stretching that the style asked for.
GUILayoutOption* GUILayout::ExpandWidth(bool expand)
{
    return GUILayoutOption::New(GUILayoutOption::kStretchWidth, expand ? 1 : 0);
}

GUILayoutOption* GUILayout::ExpandHeight(bool expand)
{
    return GUILayoutOption::New(GUILayoutOption::kStretchHeight, expand ? 1 : 0);
}

using LayoutLabelOfText = void (*)(corvane::String*, GUILayoutOptions*);
using LayoutLabelOfTextStyle = void (*)(corvane::String*, GUIStyle*, GUILayoutOptions*);
using LayoutButtonOfText = bool (*)(corvane::String*, GUILayoutOptions*);
using LayoutButtonOfTextStyle = bool (*)(corvane::String*, GUIStyle*, GUILayoutOptions*);
using LayoutBeginGroup = void (*)(GUILayoutOptions*);
using LayoutBeginStyledGroup = void (*)(GUIContent*, GUIStyle*, GUILayoutOptions*);
using LayoutBeginScroll = Vector2 (*)(Vector2, GUILayoutOptions*);
using LayoutBeginFullScroll = Vector2 (*)(Vector2, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*, GUILayoutOptions*);
using LayoutEndScroll = void (*)();
using LayoutEndScrollWheel = void (*)(bool);

// Each cast picks the overload meant, as several share a registered name. The Do methods are not
// registered, so labels, buttons and text fields are exposed only with plain text arguments.
CORVANE_DEFINE_CLASS(
    GUILayout, KestrumEngineAssembly, "KestrumEngine", "GUILayout", corvane::kClassPublic,
    CORVANE_METHOD_NAMED("Label", static_cast<LayoutLabelOfText>(&GUILayout::Label)),
    CORVANE_METHOD_NAMED("Label", static_cast<LayoutLabelOfTextStyle>(&GUILayout::Label)),
    CORVANE_METHOD_NAMED("Button", static_cast<LayoutButtonOfText>(&GUILayout::Button)),
    CORVANE_METHOD_NAMED("Button", static_cast<LayoutButtonOfTextStyle>(&GUILayout::Button)), CORVANE_METHOD(TextField),
    CORVANE_METHOD(TextArea), CORVANE_METHOD(Space), CORVANE_METHOD(FlexibleSpace),
    CORVANE_METHOD_NAMED("BeginHorizontal", static_cast<LayoutBeginGroup>(&GUILayout::BeginHorizontal)),
    CORVANE_METHOD_NAMED("BeginHorizontal", static_cast<LayoutBeginStyledGroup>(&GUILayout::BeginHorizontal)),
    CORVANE_METHOD(EndHorizontal),
    CORVANE_METHOD_NAMED("BeginVertical", static_cast<LayoutBeginGroup>(&GUILayout::BeginVertical)),
    CORVANE_METHOD_NAMED("BeginVertical", static_cast<LayoutBeginStyledGroup>(&GUILayout::BeginVertical)),
    CORVANE_METHOD(EndVertical),
    CORVANE_METHOD_NAMED("BeginScrollView", static_cast<LayoutBeginScroll>(&GUILayout::BeginScrollView)),
    CORVANE_METHOD_NAMED("BeginScrollView", static_cast<LayoutBeginFullScroll>(&GUILayout::BeginScrollView)),
    CORVANE_METHOD_NAMED("EndScrollView", static_cast<LayoutEndScroll>(&GUILayout::EndScrollView)),
    CORVANE_METHOD_NAMED("EndScrollView", static_cast<LayoutEndScrollWheel>(&GUILayout::EndScrollView)),
    CORVANE_METHOD(Width), CORVANE_METHOD(MinWidth), CORVANE_METHOD(Height), CORVANE_METHOD(ExpandWidth),
    CORVANE_METHOD(ExpandHeight))
}
