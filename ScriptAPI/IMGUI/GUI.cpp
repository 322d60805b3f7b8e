/*
 * Implements the immediate-mode controls that scripts call during GUI handling: a control is
 * called again for each event and reacts to the type of the current one. Simple controls resolve a
 * style, often from the shared current skin, and hand over to the engine, while repeat buttons,
 * scrollbars and scroll views run their event logic here. A scrollbar joins a slider and two timed
 * repeat buttons under one control ID and returns the new value. A scroll view must be opened and
 * closed in pairs, because opening pushes its state and a clip and closing pops both. Windows go
 * out to the engine, and CallWindowDelegate is the way back in, swapping the skin around the
 * script's function. The tables at the end register the classes and their members with the Corvane
 * runtime.
 */
#include "ScriptAPI/IMGUI/GUI.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUIClip.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptAPI/IMGUI/GUIScriptSupport.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/IMGUI/SliderHandler.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>
#include <cmath>

namespace KestrumEngine
{
namespace
{
using gui_script::ClampValue;
using gui_script::CurrentEvent;
using gui_script::kPassiveFocus;
constexpr float kWheelPixelsPerStep = 20.0f;

// A null style reaches the engine as a null pointer, which it refuses.
void* NativeStyleOf(GUIStyle* style)
{
    return style != nullptr ? style->m_Ptr : nullptr;
}

// Controls called without a style, and all scrollbar part lookups, depend on s_Skin. It starts as
// null and is filled by DoSetSkin, so a skin has to be set before any of them runs.
GUISkin& ControlSkin()
{
    return corvane::Required(GUI::s_Skin);
}

// The part style of a scrollbar: the bar's name followed by the suffix, looked up in the skin.
GUIStyle* ScrollbarPartStyle(GUIStyle* bar, const char* suffix)
{
    // A custom bar style therefore needs part styles in the current skin whose names start with
    // its own name: a bar named "Slim" with the suffix "Part" is looked up as "SlimPart".
    corvane::String* name = corvane::String::Concat(corvane::Required(bar).get_name(), corvane::String::New(suffix));
    return ControlSkin().GetStyle(name);
}

// The three control IDs a scrollbar takes, for the events that show no bar.
void TakeScrollbarControlIDs()
{
    // These must match the IDs Scrollbar takes, in kind and order: one slider, then two repeat
    // buttons. If the two drifted apart, controls after the scroll view would get different IDs
    // from one event to the next, and a held control would no longer recognise itself as the hot
    // one.
    GUIUtility::GetControlID(GUI::Hint(GUIScriptTexts::kSliderHint), kPassiveFocus);
    GUIUtility::GetControlID(GUI::Hint(GUIScriptTexts::kRepeatButtonHint), kPassiveFocus);
    GUIUtility::GetControlID(GUI::Hint(GUIScriptTexts::kRepeatButtonHint), kPassiveFocus);
}
}

// The hints are hash codes of fixed texts, computed together on the first call and kept for later
// ones. The index is not checked, so it must lie between 0 and kHintCount - 1.
int32_t GUI::Hint(int32_t which)
{
    static int32_t hints[GUIScriptTexts::kHintCount];
    static bool made = false;
    if (!made)
    {
        for (int32_t i = 0; i < GUIScriptTexts::kHintCount; ++i)
            hints[i] = corvane::String::New(GUIScriptTexts::kHintTexts[i])->GetHashCode();
        made = true;
    }
    return hints[which];
}

float GUI::Now()
{
    return Time::get_realtimeSinceStartup();
}

ObjectStack& GUI::ScrollViewStates()
{
    // Created on first use, so BeginScrollView and EndScrollView share one stack whichever of them
    // runs first.
    if (s_ScrollViewStates == nullptr)
        s_ScrollViewStates = ObjectStack::New();
    return *s_ScrollViewStates;
}

void GUI::Label(Rect position, corvane::String* text)
{
    Label(position, GUIContent::Temp(text), ControlSkin().get_label());
}

void GUI::Label(Rect position, corvane::String* text, GUIStyle* style)
{
    Label(position, GUIContent::Temp(text), style);
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    // The two text overloads end up here, so this one check covers all three.
    GUIUtility::CheckOnGUI();
    DoLabel(position, content, NativeStyleOf(style));
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    // Taken before the event type is looked at, so that the sequence of IDs is the same on repaint
    // as on other events and later controls keep theirs.
    const int32_t id = GUIUtility::GetControlID(Hint(GUIScriptTexts::kBoxHint), kPassiveFocus);
    if (CurrentEvent().get_type() == Event::kRepaint)
        corvane::Required(style).Draw(position, content, id);
}

bool GUI::Button(Rect position, corvane::String* text)
{
    GUIUtility::CheckOnGUI();
    return DoButton(position, GUIContent::Temp(text), NativeStyleOf(ControlSkin().get_button()));
}

bool GUI::Button(Rect position, GUIContent* content)
{
    GUIUtility::CheckOnGUI();
    return DoButton(position, content, NativeStyleOf(ControlSkin().get_button()));
}

bool GUI::Button(Rect position, corvane::String* text, GUIStyle* style)
{
    return Button(position, GUIContent::Temp(text), style);
}

// The press and release are tracked behind DoButton, so no control ID is taken here, unlike in
// DoRepeatButton.
bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    return DoButton(position, content, NativeStyleOf(style));
}

// The press makes this the hot control, repaints while it is hot report the hold, and the release
// ends it. ScrollerRepeatButton turns this steady signal into timed steps.
bool GUI::DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, int32_t focusType)
{
    const int32_t id = GUIUtility::GetControlID(Hint(GUIScriptTexts::kRepeatButtonHint), focusType, position);
    Event& current = CurrentEvent();
    switch (current.GetTypeForControl(id))
    {
    case Event::kMouseDown:
        if (position.Contains(current.get_mousePosition()))
        {
            GUIUtility::set_hotControl(id);
            current.Use();
        }
        // The press itself reports false. The first true comes from the next repaint, or from the
        // release if no repaint falls between them.
        return false;
    case gui_script::kMouseUpType:
        // A release that belongs to another control is left unused, so that its owner can still
        // see it.
        if (GUIUtility::get_hotControl() != id)
            return false;
        // Hot control is given up even when the pointer has left the rectangle; otherwise this
        // button would go on holding the mouse. Only the returned value depends on where the
        // release happened.
        GUIUtility::set_hotControl(0);
        current.Use();
        return position.Contains(current.get_mousePosition());
    case Event::kRepaint:
        // The style is needed on repaint alone, so a null one goes unnoticed on the other events.
        corvane::Required(style).Draw(position, content, id);
        return GUIUtility::get_hotControl() == id && position.Contains(current.get_mousePosition());
    default: return false;
    }
}

// The handler lives for this one call, and the caller must store the returned value and pass it in
// again. The ID comes from outside because Scrollbar also uses it to identify its buttons.
float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                  bool horizontal, int32_t id)
{
    GUIUtility::CheckOnGUI();
    SliderHandler handler{position, value, size, start, end, slider, thumb, horizontal, id};
    return handler.Handle();
}

// The three part styles are found by name again on each call, which means three string joins and
// three skin lookups per event for each visible bar.
float GUI::HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                               GUIStyle* style)
{
    return Scrollbar(position, value, size, leftValue, rightValue, style,
                     ScrollbarPartStyle(style, GUIScriptTexts::kScrollbarThumbSuffix),
                     ScrollbarPartStyle(style, GUIScriptTexts::kScrollbarLeftButtonSuffix),
                     ScrollbarPartStyle(style, GUIScriptTexts::kScrollbarRightButtonSuffix), true);
}

float GUI::VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle* style)
{
    return Scrollbar(position, value, size, topValue, bottomValue, style,
                     ScrollbarPartStyle(style, GUIScriptTexts::kScrollbarThumbSuffix),
                     ScrollbarPartStyle(style, GUIScriptTexts::kScrollbarUpButtonSuffix),
                     ScrollbarPartStyle(style, GUIScriptTexts::kScrollbarDownButtonSuffix), false);
}

// The slider gets the room left between the two end buttons. Its result is then stepped by the
// buttons and finally clamped, so the returned value includes whatever this event did to any of
// the three.
float GUI::Scrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* style,
                     GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horizontal)
{
    // One ID serves the slider as its control ID and both buttons as their scrollerID. The buttons
    // take their own control IDs later, inside DoRepeatButton.
    const int32_t id = GUIUtility::GetControlID(Hint(GUIScriptTexts::kSliderHint), kPassiveFocus, position);
    GUIStyle& minus = corvane::Required(leftButton);
    GUIStyle& plus = corvane::Required(rightButton);
    Rect sliderRect;
    Rect minusRect;
    Rect plusRect;
    if (horizontal)
    {
        // With x 10, width 200 and both buttons 15 wide, the slider starts at 25 and is 170 wide,
        // the minus button sits at 10 and the plus button at 195. Button styles with no fixed
        // width leave the whole bar to the slider.
        sliderRect = Rect(position.x + minus.get_fixedWidth(), position.y,
                          position.width - minus.get_fixedWidth() - plus.get_fixedWidth(), position.height);
        minusRect = Rect(position.x, position.y, minus.get_fixedWidth(), position.height);
        plusRect =
            Rect(position.get_xMax() - plus.get_fixedWidth(), position.y, plus.get_fixedWidth(), position.height);
    }
    else
    {
        sliderRect = Rect(position.x, position.y + minus.get_fixedHeight(), position.width,
                          position.height - minus.get_fixedHeight() - plus.get_fixedHeight());
        minusRect = Rect(position.x, position.y, position.width, minus.get_fixedHeight());
        plusRect =
            Rect(position.x, position.get_yMax() - plus.get_fixedHeight(), position.width, plus.get_fixedHeight());
    }
    value = Slider(sliderRect, value, size, leftValue, rightValue, style, thumb, horizontal, id);
    // Read after the slider has run: a release that the slider consumed already shows as used here
    // and is not mistaken for the release of a button.
    const bool wasMouseUp = CurrentEvent().get_type() == gui_script::kMouseUpType;
    // The range may run backwards. From 100 down to 0 the sign is -1, so the minus button raises
    // the value and still moves towards the left or top end.
    const float sign = leftValue < rightValue ? 1.0f : -1.0f;
    if (ScrollerRepeatButton(id, minusRect, leftButton))
        value -= scrollStepSize * sign;
    if (ScrollerRepeatButton(id, plusRect, rightButton))
        value += scrollStepSize * sign;
    // The event was still a release after the slider and is used now, so one of the two buttons
    // took it. Clearing the ID makes the next press count as a first one, which steps at once
    // instead of waiting for the old deadline.
    if (wasMouseUp && CurrentEvent().get_type() == Event::kUsed)
        activeScrollerId = 0;
    // The value marks the near edge of the visible part, so the far limit is reduced by size. With
    // a range of 0 to 100 and size 20 the highest value is 80; a step of 10 from 75 gives 85 and
    // is cut to 80.
    if (leftValue < rightValue)
        return ClampValue(value, leftValue, rightValue - size);
    return ClampValue(value, rightValue, leftValue - size);
}

// Limits how often a held button steps. If the first true comes at 1.00 s, the next step is due at
// 1.25 s; a call at 1.10 s gives false, and one at 1.26 s gives true and moves the deadline to
// 1.29 s.
bool GUI::ScrollerRepeatButton(int32_t scrollerID, Rect position, GUIStyle* style)
{
    bool result = false;
    if (DoRepeatButton(position, GUIContent::get_none(), style, kPassiveFocus))
    {
        // Scrollbar resets activeScrollerId on release, so a differing ID means a new press or
        // another bar.
        const bool first = activeScrollerId != scrollerID;
        activeScrollerId = scrollerID;
        if (first)
        {
            result = true;
            s_NextScrollStepTime = Now() + kFirstRepeatDelay;
        }
        else if (Now() >= s_NextScrollStepTime)
        {
            result = true;
            // Counted from the present time and not from the old deadline, so a slow frame yields
            // one step and no burst of late ones.
            s_NextScrollStepTime = Now() + kRepeatInterval;
        }
        // A mouse held still sends no events of its own, so another repaint is requested to keep
        // the repeat going.
        if (CurrentEvent().get_type() == Event::kRepaint)
            InternalRepaintEditorWindow();
    }
    return result;
}

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
{
    GUISkin& skin = ControlSkin();
    return BeginScrollView(position, scrollPosition, viewRect, false, false, skin.get_horizontalScrollbar(),
                           skin.get_verticalScrollbar(), skin.get_scrollView());
}

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                             GUIStyle* background)
{
    GUIUtility::CheckOnGUI();
    const int32_t id = GUIUtility::GetControlID(Hint(GUIScriptTexts::kScrollViewHint), kPassiveFocus);
    corvane::Object* found = GUIUtility::GetStateObject(System::Type::From(ScrollViewState::CorvaneStaticClass()), id);
    // The cast below is unchecked, so the exact class is tested first. A null or different state
    // object under this ID raises InvalidCastException.
    if (found == nullptr || &found->GetClass() != &ScrollViewState::CorvaneStaticClass())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", "ScrollViewState");
    auto* state = static_cast<ScrollViewState*>(found);
    // EndScrollView returns nothing, so the caller's own variable still has the old position after
    // a wheel turn. The stored position replaces the argument once, and the caller picks it up
    // from the return value.
    if (state->apply)
    {
        scrollPosition = state->scrollPosition;
        state->apply = false;
    }
    // EndScrollView needs this geometry to test the pointer and to limit the wheel, and it has no
    // parameters to receive it.
    state->position = position;
    state->scrollPosition = scrollPosition;
    state->viewRect = viewRect;
    state->visibleRect = Rect(viewRect.x, viewRect.y, position.width, position.height);
    // EndScrollView takes this entry off again. The stack lets scroll views nest, with the
    // innermost one on top.
    ScrollViewStates().Push(state);

    Rect clip = position;
    Event& current = CurrentEvent();
    const int32_t type = current.get_type();
    if (type == Event::kLayout)
    {
        // Two bars of three IDs each. Layout draws no bar but takes the same six IDs as the events
        // that do.
        TakeScrollbarControlIDs();
        TakeScrollbarControlIDs();
    }
    else if (type != Event::kUsed)
    {
        GUIStyle& hStyle = corvane::Required(horizontalScrollbar);
        GUIStyle& vStyle = corvane::Required(verticalScrollbar);
        GUIStyle* none = GUIStyle::get_none();
        bool needH = alwaysShowHorizontal || viewRect.width > clip.width;
        // Shared by the two places that can decide on a horizontal bar. It takes the bar's room
        // out of both the clip and the stored visible rectangle, so it must run at most once per
        // call.
        auto showHorizontal = [&] {
            state->visibleRect.height =
                position.height - hStyle.get_fixedHeight() + static_cast<float>(hStyle.get_margin()->get_top());
            clip.height -= hStyle.get_fixedHeight() + static_cast<float>(hStyle.get_margin()->get_top());
        };
        if (needH)
            showHorizontal();
        // Tested against the clip already shortened by a horizontal bar: content 95 high fits a
        // view 100 high, but not the 85 left above a bar of 15 with no margin.
        const bool needV = alwaysShowVertical || viewRect.height > clip.height;
        if (needV)
        {
            state->visibleRect.width =
                position.width - vStyle.get_fixedWidth() + static_cast<float>(vStyle.get_margin()->get_left());
            clip.width -= vStyle.get_fixedWidth() + static_cast<float>(vStyle.get_margin()->get_left());
            // The vertical bar may itself make the horizontal one necessary. In a view 200 wide,
            // content 195 wide fits until a bar of 15 leaves 185. No second look at needV is
            // required, since it is already true here.
            if (!needH && viewRect.width > clip.width)
            {
                showHorizontal();
                needH = true;
            }
        }
        // Painted before the bars, so that they are drawn on top of it.
        if (type == Event::kRepaint && background != none)
            corvane::Required(background)
                .Draw(position, position.Contains(current.get_mousePosition()), false, needH && needV, false);
        // The size is capped at the content's width, so the upper limit in Scrollbar cannot fall
        // below 0. Content 300 wide in a clip of 200 scrolls from 0 to 100. The bar is as wide as
        // the clip, which keeps it clear of the vertical one.
        if (needH && horizontalScrollbar != none)
            scrollPosition.x = HorizontalScrollbar(
                Rect(position.x, position.get_yMax() - hStyle.get_fixedHeight(), clip.width, hStyle.get_fixedHeight()),
                scrollPosition.x, std::min(clip.width, viewRect.width), 0.0f, viewRect.width, horizontalScrollbar);
        else
        {
            TakeScrollbarControlIDs();
            // The none style hides the bar but keeps the view scrollable from code: content 300
            // wide in a view of 200 allows 0 to 100, and content that fits allows only 0. With any
            // other style, reaching this branch means the content fits, and the position returns
            // to 0.
            scrollPosition.x = horizontalScrollbar == none
                                   ? ClampValue(scrollPosition.x, 0.0f, std::max(viewRect.width - position.width, 0.0f))
                                   : 0.0f;
        }
        if (needV && verticalScrollbar != none)
            scrollPosition.y = VerticalScrollbar(
                Rect(clip.get_xMax() + static_cast<float>(vStyle.get_margin()->get_left()), clip.y,
                     vStyle.get_fixedWidth(), clip.height),
                scrollPosition.y, std::min(clip.height, viewRect.height), 0.0f, viewRect.height, verticalScrollbar);
        else
        {
            // Keeps the ID count at six when the vertical bar is left out, as on the horizontal
            // side.
            TakeScrollbarControlIDs();
            scrollPosition.y = verticalScrollbar == none ? ClampValue(scrollPosition.y, 0.0f,
                                                                      std::max(viewRect.height - position.height, 0.0f))
                                                         : 0.0f;
        }
    }
    // Rounded so that the content moves by whole units. A position of 10.4 with viewRect.x 0 gives
    // an offset of -10, while the returned position keeps its fraction, so small movements still
    // add up.
    const Vector2 offset(std::nearbyint(-scrollPosition.x - viewRect.x),
                         std::nearbyint(-scrollPosition.y - viewRect.y));
    GUIClip::Push(clip, offset, Vector2(0.0f, 0.0f), false);
    return scrollPosition;
}

void GUI::EndScrollView()
{
    EndScrollView(true);
}

// Closes the innermost scroll view and, if asked, applies the wheel to it. The new position is
// stored in the state for the next BeginScrollView, since the contents for this event have already
// been handled.
void GUI::EndScrollView(bool handleScrollWheel)
{
    GUIUtility::CheckOnGUI();
    ObjectStack& states = ScrollViewStates();
    corvane::Object* top = states.Peek();
    // Checked before anything is popped, so a call without a matching BeginScrollView raises the
    // exception with both stacks unchanged.
    if (top == nullptr || &top->GetClass() != &ScrollViewState::CorvaneStaticClass())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", "ScrollViewState");
    auto* state = static_cast<ScrollViewState*>(top);
    // Must come before the pointer test below: the stored position is in the coordinates around
    // the view, not in those of its contents.
    GUIClip::Pop();
    states.Pop();
    Event& current = CurrentEvent();
    if (handleScrollWheel && current.get_type() == gui_script::kScrollWheelType &&
        state->position.Contains(current.get_mousePosition()))
    {
        // A delta.y of 3 moves the view by 60. From 180, with content 300 high and 100 visible,
        // that would be 240 and is limited to 200.
        const Vector2 delta = current.get_delta();
        state->scrollPosition.x = ClampValue(state->scrollPosition.x + delta.x * kWheelPixelsPerStep, 0.0f,
                                             state->viewRect.width - state->visibleRect.width);
        state->scrollPosition.y = ClampValue(state->scrollPosition.y + delta.y * kWheelPixelsPerStep, 0.0f,
                                             state->viewRect.height - state->visibleRect.height);
        state->apply = true;
        // Inner views close first, so using the event here stops an enclosing scroll view from
        // moving on the same wheel turn.
        current.Use();
    }
}

// The current skin is passed along with the window, and CallWindowDelegate installs the skin it is
// handed before it runs the function.
Rect GUI::Window(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text)
{
    GUIUtility::CheckOnGUI();
    return DoWindow(id, clientRect, function, GUIContent::Temp(text), ControlSkin().get_window(), s_Skin, true);
}

Rect GUI::Window(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    return DoWindow(id, clientRect, function, GUIContent::Temp(text), style, s_Skin, true);
}

Rect GUI::ModalWindow(int32_t id, Rect clientRect, GUIWindowFunction* function, corvane::String* text, GUIStyle* style)
{
    GUIUtility::CheckOnGUI();
    return DoModalWindow(id, clientRect, function, GUIContent::Temp(text), style, s_Skin);
}

Rect GUI::DoWindow(int32_t id, Rect clientRect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style,
                   GUISkin* skin, bool forceRectOnLayout)
{
    // The engine writes the resulting rectangle through the last pointer. clientRect is this
    // function's own copy, so the caller's rectangle changes only if the caller assigns the
    // returned one.
    Rect placed{};
    // The text names the engine's entry point with its parameter types, and the function type
    // below must list the same parameters in the same order. Change them together.
    KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,KestrumEngine.Rect&,KestrumEngine.GUI/"
                     "WindowFunction,KestrumEngine.GUIContent,KestrumEngine.GUIStyle,KestrumEngine.GUISkin,System."
                     "Boolean,KestrumEngine.Rect&)",
                     void(int32_t, Rect*, GUIWindowFunction*, GUIContent*, GUIStyle*, corvane::Object*, bool, Rect*))
    (id, &clientRect, function, title, style, skin, forceRectOnLayout, &placed);
    return placed;
}

Rect GUI::DoModalWindow(int32_t id, Rect clientRect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style,
                        GUISkin* skin)
{
    Rect placed{};
    // The same exchange as in DoWindow, without the flag that forces the rectangle on layout.
    KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoModalWindow(System.Int32,KestrumEngine.Rect&,KestrumEngine."
                     "GUI/WindowFunction,KestrumEngine.GUIContent,KestrumEngine.GUIStyle,KestrumEngine.GUISkin,"
                     "KestrumEngine.Rect&)",
                     void(int32_t, Rect*, GUIWindowFunction*, GUIContent*, GUIStyle*, corvane::Object*, Rect*))
    (id, &clientRect, function, title, style, skin, &placed);
    return placed;
}

void GUI::CallWindowDelegate(GUIWindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    // Comes first, so that the layout calls below and in the window's function work on this
    // window's own cache.
    GUILayoutUtility::SelectLayoutCache(id, true);
    GUISkin* kept = s_Skin;
    if (CurrentEvent().get_type() == Event::kLayout)
    {
        GUILayoutOptions* options = nullptr;
        // When forced, the window's layout gets exactly the given width and height. Otherwise
        // options stays null and sets no fixed size.
        if (forceRect != 0)
        {
            options = GUILayoutOptions::New(2);
            (*options)[0] = GUILayoutOption::New(GUILayoutOption::kFixedWidth, width);
            (*options)[1] = GUILayoutOption::New(GUILayoutOption::kFixedHeight, height);
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    set_skin(skin);
    // A window without a function is allowed and simply has no contents.
    if (function != nullptr)
        function->Invoke(id);
    // Runs after the function, because the sizes can be worked out only once the contents have
    // added their entries.
    if (CurrentEvent().get_type() == Event::kLayout)
        GUILayoutUtility::Layout();
    // Undoes both the skin set above and any skin the function chose itself, so that neither
    // reaches the controls drawn after the window.
    set_skin(kept);
}

void GUIWindowFunction::Invoke(int32_t windowID)
{
    // Arguments travel as an array of pointers to their values. This one points at the parameter
    // itself, so it is valid only until this call returns.
    void* arguments[] = {&windowID};
    MulticastDelegate::Invoke(arguments);
}

// The style arrives as the native pointer from NativeStyleOf and not as the script object, to
// match the IntPtr in the signature.
void GUI::DoLabel(Rect position, GUIContent* content, void* style)
{
    KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoLabel(KestrumEngine.Rect&,KestrumEngine.GUIContent,System."
                     "IntPtr)",
                     void(Rect*, GUIContent*, void*))
    (&position, content, style);
}

bool GUI::DoButton(Rect position, GUIContent* content, void* style)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUI::INTERNAL_CALL_DoButton(KestrumEngine.Rect&,KestrumEngine.GUIContent,"
                            "System.IntPtr)",
                            bool(Rect*, GUIContent*, void*))(&position, content, style);
}

GUISkin* GUI::get_skin()
{
    GUIUtility::CheckOnGUI();
    return s_Skin;
}

void GUI::set_skin(GUISkin* skin)
{
    GUIUtility::CheckOnGUI();
    DoSetSkin(skin);
}

void GUI::DoSetSkin(GUISkin* skin)
{
    // A destroyed skin can still be a non-null pointer, so a plain null test would let it through.
    // The conversion operator treats both cases as false.
    if (!KestrumEngine::Object::op_Implicit(skin))
        skin = GUIUtility::GetDefaultSkin();
    s_Skin = skin;
    // Storing the pointer only affects lookups made through s_Skin; the skin must also be told
    // that it is now the current one.
    corvane::Required(skin).MakeCurrent();
}

void GUI::set_changed(bool changed)
{
    // The flag crosses to the engine as one byte holding exactly 0 or 1.
    KS_INTERNAL_CALL("KestrumEngine.GUI::set_changed(System.Boolean)", void(uint8_t))(changed ? 1 : 0);
}

bool GUI::get_usePageScrollbars()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUI::get_usePageScrollbars()", bool())();
}

void GUI::InternalRepaintEditorWindow()
{
    KS_INTERNAL_CALL("KestrumEngine.GUI::InternalRepaintEditorWindow()", void())();
}

using corvane::kFieldPrivate;
using corvane::kFieldPublic;
using LabelOfText = void (*)(Rect, corvane::String*);
using LabelOfTextStyle = void (*)(Rect, corvane::String*, GUIStyle*);
using LabelOfContent = void (*)(Rect, GUIContent*, GUIStyle*);
using ButtonOfText = bool (*)(Rect, corvane::String*);
using ButtonOfContent = bool (*)(Rect, GUIContent*);
using ButtonOfTextStyle = bool (*)(Rect, corvane::String*, GUIStyle*);
using ButtonOfContentStyle = bool (*)(Rect, GUIContent*, GUIStyle*);
using TextFieldPlain = void (*)(Rect, int32_t, GUIContent*, bool, int32_t, GUIStyle*);
using TextFieldSecure = void (*)(Rect, int32_t, GUIContent*, bool, int32_t, GUIStyle*, corvane::String*);
using TextFieldMasked = void (*)(Rect, int32_t, GUIContent*, bool, int32_t, GUIStyle*, corvane::String*, char16_t);
using ScrollViewPlain = Vector2 (*)(Rect, Vector2, Rect);
using ScrollViewFull = Vector2 (*)(Rect, Vector2, Rect, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*);
using EndScrollPlain = void (*)();
using EndScrollWheel = void (*)(bool);
using WindowOfText = Rect (*)(int32_t, Rect, GUIWindowFunction*, corvane::String*);
using WindowOfTextStyle = Rect (*)(int32_t, Rect, GUIWindowFunction*, corvane::String*, GUIStyle*);

// These tables list the members under the names the runtime knows them by. Overloaded methods need
// the function pointer aliases above, because the address of a name such as GUI::Label is
// ambiguous until a cast picks one signature. A new overload needs an alias and an entry of its
// own.
CORVANE_DEFINE_CLASS(GUIWindowFunction, KestrumEngineAssembly, "KestrumEngine", "WindowFunction",
                     corvane::kClassNestedPublic | corvane::kClassSealed, corvane::NestedIn<GUI>(),
                     corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(GUI::ScrollViewState, KestrumEngineAssembly, "KestrumEngine", "ScrollViewState",
                     corvane::kClassNestedPrivate | corvane::kClassSealed, corvane::NestedIn<GUI>(),
                     CORVANE_FIELD(position, kFieldPublic), CORVANE_FIELD(visibleRect, kFieldPublic),
                     CORVANE_FIELD(viewRect, kFieldPublic), CORVANE_FIELD(scrollPosition, kFieldPublic),
                     CORVANE_FIELD(apply, kFieldPublic))
CORVANE_DEFINE_CLASS(
    GUI, KestrumEngineAssembly, "KestrumEngine", "GUI", corvane::kClassPublic,
    CORVANE_STATIC_FIELD(scrollStepSize, kFieldPrivate), CORVANE_STATIC_FIELD(activeScrollerId, kFieldPrivate),
    CORVANE_STATIC_FIELD(touchKeyboardFieldId, kFieldPrivate), CORVANE_STATIC_FIELD(s_Skin, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ScrollViewStates, kFieldPrivate), CORVANE_STATIC_FIELD(s_NextScrollStepTime, kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ScrollTroughSide, kFieldPrivate), CORVANE_METHOD(get_skin), CORVANE_METHOD(set_skin),
    CORVANE_METHOD(set_changed), CORVANE_METHOD(get_usePageScrollbars), CORVANE_METHOD(InternalRepaintEditorWindow),
    CORVANE_METHOD_NAMED("Window", static_cast<WindowOfText>(&GUI::Window)),
    CORVANE_METHOD_NAMED("Window", static_cast<WindowOfTextStyle>(&GUI::Window)), CORVANE_METHOD(ModalWindow),
    CORVANE_METHOD(DoWindow), CORVANE_METHOD(DoModalWindow), CORVANE_METHOD(CallWindowDelegate),
    CORVANE_METHOD_NAMED("Label", static_cast<LabelOfText>(&GUI::Label)),
    CORVANE_METHOD_NAMED("Label", static_cast<LabelOfTextStyle>(&GUI::Label)),
    CORVANE_METHOD_NAMED("Label", static_cast<LabelOfContent>(&GUI::Label)), CORVANE_METHOD(Box),
    CORVANE_METHOD_NAMED("Button", static_cast<ButtonOfText>(&GUI::Button)),
    CORVANE_METHOD_NAMED("Button", static_cast<ButtonOfContent>(&GUI::Button)),
    CORVANE_METHOD_NAMED("Button", static_cast<ButtonOfTextStyle>(&GUI::Button)),
    CORVANE_METHOD_NAMED("Button", static_cast<ButtonOfContentStyle>(&GUI::Button)), CORVANE_METHOD(DoRepeatButton),
    CORVANE_METHOD_NAMED("DoTextField", static_cast<TextFieldPlain>(&GUI::DoTextField)),
    CORVANE_METHOD_NAMED("DoTextField", static_cast<TextFieldSecure>(&GUI::DoTextField)),
    CORVANE_METHOD_NAMED("DoTextField", static_cast<TextFieldMasked>(&GUI::DoTextField)), CORVANE_METHOD(Slider),
    CORVANE_METHOD(HorizontalScrollbar), CORVANE_METHOD(VerticalScrollbar), CORVANE_METHOD(Scrollbar),
    CORVANE_METHOD(ScrollerRepeatButton),
    CORVANE_METHOD_NAMED("BeginScrollView", static_cast<ScrollViewPlain>(&GUI::BeginScrollView)),
    CORVANE_METHOD_NAMED("BeginScrollView", static_cast<ScrollViewFull>(&GUI::BeginScrollView)),
    CORVANE_METHOD_NAMED("EndScrollView", static_cast<EndScrollPlain>(&GUI::EndScrollView)),
    CORVANE_METHOD_NAMED("EndScrollView", static_cast<EndScrollWheel>(&GUI::EndScrollView)))
}
