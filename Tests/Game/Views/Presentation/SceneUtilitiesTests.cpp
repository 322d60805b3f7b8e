/*
 * Checks small scene helpers: a pixel camera, a fog switch, a click loader, a touch forwarder and
 * the question whether a URL can be opened. Several tests replace engine natives with lambdas over
 * local variables, so changing a variable changes what the engine appears to report. The helper is
 * then mostly called directly and its effect read back. Touch events arrive at static handlers,
 * which write to the list behind TouchesHeard. The events, the stored effects setting and the
 * shell's URL state are global, so TearDown resets them.
 */
#include "Assets/Plugins/iOS/UrlOpenCheckNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Presentation/GestureEvents.h"
#include "Game/Views/Presentation/SceneUtilities.h"
#include "Platform/Corvane/String.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scene_utilities_tests
{
using KestrumEngine::Vector2;

// The handlers are static and have no test object to write to, so they share this list. It
// outlives a test and has to be cleared before use.
std::vector<std::string>& TouchesHeard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Coordinates are cut to whole numbers, so a touch at 10, 7 reads "began 10,7".
std::string TouchNote(const char* event, Vector2 at)
{
    return std::string(event) + " " + std::to_string(static_cast<int>(at.x)) + "," +
           std::to_string(static_cast<int>(at.y));
}

class ForwardedTouchListener : public corvane::Object
{
    CORVANE_CLASS(ForwardedTouchListener, corvane::Object)
    static void OnBegan(Vector2 at) { TouchesHeard().push_back(TouchNote("began", at)); }
    static void OnEnded(Vector2 at) { TouchesHeard().push_back(TouchNote("ended", at)); }
    static void OnHeld(Vector2 at) { TouchesHeard().push_back(TouchNote("held", at)); }
};
}

// ListenTo finds the handlers by these names, so a new handler must be listed here too.
CORVANE_DEFINE_CLASS(scene_utilities_tests::ForwardedTouchListener, GameAssembly, "Tests", "ForwardedTouchListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnBegan), CORVANE_METHOD(OnEnded), CORVANE_METHOD(OnHeld))

namespace scene_utilities_tests
{
corvane::String* Utf16(const char* text)
{
    return corvane::String::New(text);
}

template<class Handler>
void ListenTo(Handler*& event, const char* method)
{
    // The target is null because the handlers are static.
    auto* added = System::MulticastDelegate::New(corvane::ClassOf<Handler>(), nullptr,
                                                 *corvane::ClassOf<ForwardedTouchListener>().FindMethod(method, 1));
    // Combine returns a new delegate and leaves the old one unchanged, so the result has to be
    // stored back. With an empty event it gives just the added handler.
    event = static_cast<Handler*>(System::MulticastDelegate::Combine(event, added));
}

class SceneUtilitiesTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // Passes over a test that made no body, or whose body is already gone.
        if (KestrumEngine::Object::op_Implicit(m_Body))
            KestrumEngine::Object::DestroyImmediate(m_Body);
        GestureEvents::TouchBegan = nullptr;
        GestureEvents::TouchEnded = nullptr;
        GestureEvents::TouchHeld = nullptr;
        // Stored preferences outlive the test, so the key is removed to keep later tests from
        // starting with effects off.
        KestrumEngine::PlayerPrefs::DeleteKey(Utf16(GameAudio::kEffectOffKey));
        shell::SetUrlOpener(nullptr);
        shell::SetOpenableSchemes({"http", "https"});
        shell::ClearOpenedUrls();
        GameFixture::TearDown();
    }
    // An inactive body lets a test add and set up components before they begin to run. It is then
    // switched on by the test, or left off when the methods are called by hand.
    KestrumEngine::GameObject* Body(bool active = true)
    {
        m_Body = KestrumEngine::GameObject::New(Utf16("Utility"));
        m_Body->SetActive(active);
        return m_Body;
    }

    KestrumEngine::GameObject* m_Body = nullptr;
};

TEST_F(SceneUtilitiesTest, ThePixelCameraIsOrthographicAtHalfTheScreenHeight)
{
    int32_t screenHeight = 1136;
    kestrum::test::FakeNatives fakes;
    // The lambda reads the variable on each call, so the later change to 640 is seen without a new
    // fake.
    fakes.Add<int32_t()>("KestrumEngine.Screen::get_height", [&] { return screenHeight; });
    KestrumEngine::GameObject* body = Body(false);
    auto* camera = body->AddComponent<KestrumEngine::Camera>();
    // Switched off so that the true found below must come from the component.
    camera->set_orthographic(false);
    body->AddComponent<PixelOrthoCamera>();
    // Activated once the camera and the component are both there.
    body->SetActive(true);
    m_Loop->RunFrames(1);
    EXPECT_TRUE(camera->get_orthographic());
    // The orthographic size is half the height in view: 1136 / 2 = 568, so one unit covers one
    // pixel.
    EXPECT_EQ(camera->get_orthographicSize(), 568.0f);

    // A later refresh follows the screen and leaves the projection kind alone.
    screenHeight = 640;
    // Switched off again to show that Refresh changes the size, 640 / 2 = 320, and nothing about
    // the projection.
    camera->set_orthographic(false);
    body->GetComponent<PixelOrthoCamera>()->Refresh();
    EXPECT_EQ(camera->get_orthographicSize(), 320.0f);
    EXPECT_FALSE(camera->get_orthographic());
}

TEST_F(SceneUtilitiesTest, TheFogOverrideBracketsTheGlobalSwitchAndARestoreAloneTurnsFogOff)
{
    using KestrumEngine::RenderSettings;
    // The leading colons pick the engine's own class, for which the scope provides a manager. The
    // plain name below means the script class.
    kestrum::test::EngineManagerScope<::RenderSettings> settings(kRenderSettingsSlot);
    const struct
    {
        bool before;
        bool wanted;
    } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
    KestrumEngine::GameObject* body = Body(false);
    // One component serves all four rounds, so Apply has to remember the switch anew each time.
    // Keeping the false of the first round would break the restore to true in the second.
    auto* fog = body->AddComponent<FogOverride>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.wanted);
        RenderSettings::set_fog(c.before);
        fog->fogWanted = c.wanted;
        // For the pair true and false, Apply turns fog off and Restore turns it on again.
        fog->Apply();
        EXPECT_EQ(RenderSettings::get_fog(), c.wanted);
        fog->Restore();
        EXPECT_EQ(RenderSettings::get_fog(), c.before);
    }

    auto* fresh = Body(false)->AddComponent<FogOverride>();
    // Fog starts on here, so the off state below can only come from Restore.
    RenderSettings::set_fog(true);
    fresh->Restore();
    EXPECT_FALSE(RenderSettings::get_fog()) << "nothing remembered yet means off";
}

TEST_F(SceneUtilitiesTest, TheClickLoaderPlaysOnlyWithEffectsOnButAlwaysStartsTheAdditiveLoad)
{
    kestrum::test::FakeNatives fakes;
    int plays = 0;
    std::vector<std::string> loads;
    // The fake counts calls in place of playing a sound.
    fakes.Add<void(KestrumEngine::AudioSource*, KestrumEngine::AudioClip*, float)>(
        "KestrumEngine.AudioSource::PlayOneShot",
        [&](KestrumEngine::AudioSource*, KestrumEngine::AudioClip*, float) { ++plays; });
    fakes.Add<KestrumEngine::AsyncOperation*(corvane::String*, int32_t, bool, bool)>(
        "KestrumEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
        [&](corvane::String* name, int32_t, bool additive, bool) -> KestrumEngine::AsyncOperation* {
            loads.push_back(name->ToUtf8() + (additive ? " additive" : " single"));
            // No operation is handed back, so Activate has to manage with null.
            return nullptr;
        });
    KestrumEngine::GameObject* body = Body();
    auto* loader = body->AddComponent<ClickSceneLoader>();
    loader->audioSource = body->AddComponent<KestrumEngine::AudioSource>();

    // The setting says that effects are off, so 0 is the value that plays. The 2 shows that other
    // values than 1 silence the sound as well.
    const struct
    {
        int32_t effectsOff;
        int plays;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.effectsOff);
        plays = 0;
        loads.clear();
        // Written before each click on the same loader, so the setting must be read at the click
        // and not kept from an earlier one.
        KestrumEngine::PlayerPrefs::SetInt(Utf16(GameAudio::kEffectOffKey), c.effectsOff);
        loader->Activate();
        EXPECT_EQ(plays, c.plays);
        // Comparing the whole list also catches a second load or one that is not additive.
        EXPECT_EQ(loads, std::vector<std::string>{std::string(ClickSceneLoader::kSceneName) + " additive"});
    }
}

TEST_F(SceneUtilitiesTest, TouchesBecomeGestureEventsInArrayOrderAndACancelledTouchEnds)
{
    struct FrameTouch
    {
        int32_t phase;
        float x;
    };
    std::vector<FrameTouch> frame;
    kestrum::test::FakeNatives fakes;
    // Both fakes read the frame list by reference, so assigning a new list below is enough to
    // change the touches.
    fakes.Add<int32_t()>("KestrumEngine.Input::get_touchCount", [&] { return static_cast<int32_t>(frame.size()); });
    fakes.Add<void(int32_t, KestrumEngine::Touch*)>("KestrumEngine.Input::INTERNAL_CALL_GetTouch",
                                                    [&](int32_t index, KestrumEngine::Touch* touch) {
                                                        *touch = KestrumEngine::Touch{};
                                                        touch->phase = frame[static_cast<size_t>(index)].phase;
                                                        // The height is the same for each touch, so the x
                                                        // value tells them apart in the notes.
                                                        touch->position = Vector2(frame[index].x, 7.0f);
                                                    });
    TouchesHeard().clear();
    ListenTo(GestureEvents::TouchBegan, "OnBegan");
    ListenTo(GestureEvents::TouchEnded, "OnEnded");
    ListenTo(GestureEvents::TouchHeld, "OnHeld");
    auto* forwarder = Body()->AddComponent<TouchEventForwarder>();

    // Phase 0 is heard as began, 1 and 2 as held, and 3 and 4 as ended. The last case mixes them
    // to show that events follow the array and are not grouped by kind.
    const struct
    {
        std::vector<FrameTouch> touches;
        std::vector<std::string> heard;
    } cases[] = {
        {{}, {}},
        {{{0, 10}, {0, 20}}, {"began 10,7", "began 20,7"}},
        {{{1, 10}, {2, 20}}, {"held 10,7", "held 20,7"}},
        {{{3, 10}, {4, 20}}, {"ended 10,7", "ended 20,7"}},
        {{{4, 5}, {0, 6}, {1, 8}}, {"ended 5,7", "began 6,7", "held 8,7"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.touches.size());
        TouchesHeard().clear();
        frame = c.touches;
        // Called by hand, with no frame run, so each case is forwarded exactly once.
        forwarder->Tick();
        EXPECT_EQ(TouchesHeard(), c.heard);
    }
}

TEST_F(SceneUtilitiesTest, TheUrlQuestionReachesTheShellOnlyOnThePhonePlayer)
{
    std::vector<std::string> opened;
    // This opener just records, so the test can show later that asking did not open anything. One
    // must be set, because without an opener the answer is no.
    shell::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // With "kestrum" added its links are accepted, while "file" and "javascript" stay off the list
    // and are refused.
    shell::SetOpenableSchemes({"http", "https", "kestrum"});
    // Refusals have different causes: a scheme that is not listed, no scheme at all, a space or a
    // backtick, and a percent sign without two hex digits after it.
    const struct
    {
        const char* url;
        bool answer;
    } cases[] = {
        {"https://example.org/path?q=1", true},
        {"http://example.org", true},
        {"kestrum://open/stage", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/;rm -rf ~", false},
        // "$", "(" and ")" are URL characters: the text is only ever handed to the opener, never a shell.
        {"https://example.org/$(reboot)", true},
        {"https://example.org/a`b`", false},
        {"example.org", false},
        {"", false},
        {"https://bad%zzescape", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        // The native function and the script method are asked the same question and must agree.
        EXPECT_EQ(NativeCanOpenUrl(c.url) != 0, c.answer);
        EXPECT_EQ(UrlOpenCheck::CanOpenUrl(Utf16(c.url)), c.answer) << "this player reports the phone's platform";
    }
    // A null pointer is answered with no, like an empty text.
    EXPECT_EQ(NativeCanOpenUrl(nullptr), 0);
    EXPECT_TRUE(opened.empty()) << "asking opens nothing";
    EXPECT_TRUE(shell::GetOpenedUrls().empty());

    // Any other platform answers false without the native question.
    kestrum::test::FakeNatives fakes;
    // Put in place after the loop, which needs the real platform value for its positive answers.
    fakes.Add<int32_t()>("KestrumEngine.Application::get_platform", [] { return 11; });
    // The opener is still set and https is listed, so the native function would say yes. The no
    // has to come from the platform check.
    EXPECT_FALSE(UrlOpenCheck::CanOpenUrl(Utf16("https://example.org")));
    shell::SetUrlOpener(nullptr);
    // The native function is asked directly, because the script method would answer no on the
    // faked platform anyway.
    EXPECT_EQ(NativeCanOpenUrl("https://example.org"), 0) << "no opener, nothing can open it";
}
}
