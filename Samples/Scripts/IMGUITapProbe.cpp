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
}

void IMGUITapProbe::OnGUI()
{
    const std::string count = std::to_string(taps);
    KestrumEngine::GUI::Label(kCountLabelRect, corvane::String::New(("Taps: " + count).c_str()), labelStyle);
    if (!KestrumEngine::GUI::Button(kTapButtonRect, corvane::String::New("Tap me"), buttonStyle))
        return;
    ++taps;
    KestrumEngine::Debug::Log(corvane::String::New(("IMGUITapProbe: button tapped " + std::to_string(taps)).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::IMGUITapProbe, SamplesAssembly, "Showcase", "IMGUITapProbe", corvane::kClassPublic,
                     CORVANE_FIELD(labelStyle, corvane::kFieldPublic),
                     CORVANE_FIELD(buttonStyle, corvane::kFieldPublic), CORVANE_FIELD(taps, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnGUI))
