/*
 * Draws a tap counter, a button and a window on every OnGUI call, using the styles held in the
 * component's public fields. OnGUI draws the first two itself and passes the window's content to
 * GUI::Window as a delegate bound to this object, which leads to DrawWindow. Only the outer button
 * changes the tap count; the window's button just logs.
 */
#include "Samples/Scripts/IMGUITapProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
using KestrumEngine::Rect;
constexpr Rect kCountLabelRect(312.0f, 220.0f, 400.0f, 60.0f);
constexpr Rect kTapButtonRect(362.0f, 340.0f, 300.0f, 96.0f);
constexpr Rect kWindowRect(320.0f, 480.0f, 384.0f, 220.0f);
// In the window's own coordinates.
constexpr Rect kWindowButtonRect(42.0f, 100.0f, 300.0f, 80.0f);
constexpr int32_t kWindowID = 1;
}

void IMGUITapProbe::OnGUI()
{
    // Taken before the button runs, so the call that registers a tap still draws the old number:
    // on the third tap the label reads "Taps: 2" while the log says 3, and the next call draws 3.
    const std::string count = std::to_string(taps);
    KestrumEngine::GUI::Label(kCountLabelRect, corvane::String::New(("Taps: " + count).c_str()), labelStyle);
    if (KestrumEngine::GUI::Button(kTapButtonRect, corvane::String::New("Tap me"), buttonStyle))
    {
        ++taps;
        KestrumEngine::Debug::Log(
            corvane::String::New(("IMGUITapProbe: button tapped " + std::to_string(taps)).c_str()));
    }
    // The method is found by name and parameter count at run time, so a rename of DrawWindow or a
    // change of its parameters has to be matched here and in the class registration below; the
    // compiler does not check the string.
    auto* drawWindow = static_cast<KestrumEngine::GUIWindowFunction*>(
        System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::GUIWindowFunction>(), this,
                                       *corvane::ClassOf<IMGUITapProbe>().FindMethod("DrawWindow", 1)));
    KestrumEngine::GUI::Window(kWindowID, kWindowRect, drawWindow, corvane::String::New("Window"), windowStyle);
}

void IMGUITapProbe::DrawWindow(int32_t)
{
    if (KestrumEngine::GUI::Button(kWindowButtonRect, corvane::String::New("Inside"), buttonStyle))
        KestrumEngine::Debug::Log(corvane::String::New("IMGUITapProbe: window button tapped"));
}
}

CORVANE_DEFINE_CLASS(Showcase::IMGUITapProbe, SamplesAssembly, "Showcase", "IMGUITapProbe", corvane::kClassPublic,
                     CORVANE_FIELD(labelStyle, corvane::kFieldPublic),
                     CORVANE_FIELD(buttonStyle, corvane::kFieldPublic),
                     CORVANE_FIELD(windowStyle, corvane::kFieldPublic), CORVANE_FIELD(taps, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnGUI), CORVANE_METHOD(DrawWindow))
