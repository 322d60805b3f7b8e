/*
 * Draws a title, a row of five button looks and one live button from the GUI's current skin, whose
 * styles it reads but does not change. OnGUI walks a table of looks and hands each row's flags to
 * the skin button's Draw, so those five are only pictures. The live button goes through
 * GUI::Button and is the one that can raise the press count.
 */
#include "Samples/Scripts/IMGUIGameSkinProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
using KestrumEngine::Rect;
constexpr Rect kSkinTitleRect(112.0f, 120.0f, 800.0f, 60.0f);
// The looks are 176 wide and start 188 apart, which leaves a gap of 12; the last begins at 42 + 4
// * 188 = 794 and ends at 970.
constexpr float kSkinLookTop = 260.0f;
constexpr float kSkinLookWidth = 176.0f;
constexpr float kSkinLookHeight = 80.0f;
constexpr float kSkinLookStep = 188.0f;
constexpr float kSkinLooksLeft = 42.0f;
constexpr Rect kSkinLiveRect(362.0f, 420.0f, 300.0f, 90.0f);
constexpr int32_t kSkinRepaintEvent = 7;

struct SkinLook
{
    const char* text;
    bool hover;
    bool active;
    bool on;
};
constexpr SkinLook kSkinLooks[] = {
    {"Normal", false, false, false}, {"Hover", true, false, false},   {"Active", true, true, false},
    {"On", false, false, true},      {"On hover", true, false, true},
};
}

void IMGUIGameSkinProbe::OnGUI()
{
    KestrumEngine::GUISkin* skin = KestrumEngine::GUI::get_skin();
    KestrumEngine::GUI::Label(kSkinTitleRect, corvane::String::New("Built-in skin"));
    KestrumEngine::GUIStyle* button = skin->get_button();
    // OnGUI also runs for events other than repaint, and Draw only paints, so the looks are
    // skipped for those. The live button stays outside this test because it has to see the input
    // events.
    if (KestrumEngine::Event::get_current()->get_type() == kSkinRepaintEvent)
    {
        for (size_t i = 0; i < std::size(kSkinLooks); ++i)
        {
            const Rect rect(kSkinLooksLeft + kSkinLookStep * static_cast<float>(i), kSkinLookTop, kSkinLookWidth,
                            kSkinLookHeight);
            button->Draw(rect, corvane::String::New(kSkinLooks[i].text), kSkinLooks[i].hover, kSkinLooks[i].active,
                         kSkinLooks[i].on, false);
        }
    }
    if (KestrumEngine::GUI::Button(kSkinLiveRect, corvane::String::New("Press")))
    {
        ++presses;
        KestrumEngine::Debug::Log(
            corvane::String::New(("IMGUIGameSkinProbe: pressed " + std::to_string(presses)).c_str()));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::IMGUIGameSkinProbe, SamplesAssembly, "Showcase", "IMGUIGameSkinProbe",
                     corvane::kClassPublic, CORVANE_FIELD(presses, corvane::kFieldPrivate), CORVANE_METHOD(OnGUI))
