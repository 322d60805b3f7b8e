/*
 * Covers small scene behaviours: an ambience that writes render settings on waking, a random turn
 * about z, a notice presenter of which one lives, a defaults asset, and a component that restarts
 * a tween on enable. Values that leave for the engine are caught by FakeNatives, and notices by a
 * presenter that writes them into a list. Objects built through Made are destroyed in TearDown,
 * which also clears the presenter's static instance.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Views/Presentation/AmbienceBehaviours.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ambience_behaviour_tests
{
// Shared by the presenter below and the tests. It lives as long as the program, so a test that
// reads it must clear it first.
std::vector<std::string>& NoticesShown()
{
    static std::vector<std::string> shown;
    return shown;
}

// A notice display that notes what it is asked to show.
class NotingNoticePresenter : public NoticePresenter
{
    CORVANE_CLASS(NotingNoticePresenter, NoticePresenter)

public:
    void ShowNoticeText(corvane::String* text) override { NoticesShown().push_back("show " + text->ToUtf8()); }
    void HideNoticeText() override { NoticesShown().push_back("hide"); }
};
}

// Registers the class with the script runtime so that AddComponent can create it like any other
// behaviour.
CORVANE_DEFINE_CLASS(ambience_behaviour_tests::NotingNoticePresenter, GameAssembly, "Tests", "NotingNoticePresenter",
                     corvane::kClassPublic)

namespace ambience_behaviour_tests
{
using KestrumEngine::Color;

corvane::String* Called(const char* text)
{
    return corvane::String::New(text);
}

class AmbienceBehavioursTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // A test may have destroyed some of these itself. The pointer stays non-null then, so the
        // conversion is asked whether the object still lives.
        for (KestrumEngine::GameObject* made : m_Made)
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        NoticePresenter::instance = nullptr;
        GameFixture::TearDown();
    }
    // With active false, components added to the object do not wake until the test activates it,
    // which leaves time to fill their fields.
    KestrumEngine::GameObject* Made(const char* name, bool active = true)
    {
        m_Made.push_back(KestrumEngine::GameObject::New(Called(name)));
        m_Made.back()->SetActive(active);
        return m_Made.back();
    }

    std::vector<KestrumEngine::GameObject*> m_Made;
};

TEST_F(AmbienceBehavioursTest, TheAmbienceWritesTheSevenSettingsInOrderWithItsValues)
{
    // Declared before the fakes, whose lambdas refer to it; locals are destroyed in reverse order,
    // so the list outlives them.
    std::vector<std::string> writes;
    kestrum::test::FakeNatives fakes;
    // std::to_string prints floats with six decimals, which is why 0.02 is expected as 0.020000.
    auto note = [&](const char* name, float value) {
        writes.push_back(name + std::string(" ") + std::to_string(value));
    };
    fakes.Add<void(bool)>("KestrumEngine.RenderSettings::set_fog", [&](bool on) { note("fog", on ? 1.0f : 0.0f); });
    // One channel is enough to tell the colours apart: green 0.25 occurs only in the fog colour
    // and blue 0.75 only in the ambient light.
    fakes.Add<void(Color*)>("KestrumEngine.RenderSettings::INTERNAL_set_fogColor",
                            [&](Color* colour) { note("fogColor", colour->g); });
    fakes.Add<void(KestrumEngine::FogMode)>("KestrumEngine.RenderSettings::set_fogMode",
                                            [&](KestrumEngine::FogMode m) { note("fogMode", static_cast<float>(m)); });
    fakes.Add<void(float)>("KestrumEngine.RenderSettings::set_fogDensity", [&](float v) { note("fogDensity", v); });
    fakes.Add<void(float)>("KestrumEngine.RenderSettings::set_fogStartDistance", [&](float v) { note("fogStart", v); });
    fakes.Add<void(float)>("KestrumEngine.RenderSettings::set_fogEndDistance", [&](float v) { note("fogEnd", v); });
    fakes.Add<void(Color*)>("KestrumEngine.RenderSettings::INTERNAL_set_ambientLight",
                            [&](Color* colour) { note("ambient", colour->b); });

    // Inactive, since the settings are written on waking and must find the values assigned below.
    KestrumEngine::GameObject* body = Made("Ambience", false);
    auto* ambience = body->AddComponent<SceneAmbience>();
    ambience->fogEnabled = true;
    ambience->fogColor = Color(0.1f, 0.25f, 0.3f, 1.0f);
    // A plain integer in the component; it must reach the engine as the fog mode of the same
    // number.
    ambience->fogMode = 3;
    ambience->fogDensity = 0.02f;
    ambience->fogStart = 5.0f;
    ambience->fogEnd = 80.0f;
    ambience->ambientLight = Color(0.2f, 0.2f, 0.75f, 1.0f);
    body->SetActive(true); // wakes
    EXPECT_EQ(writes,
              (std::vector<std::string>{"fog 1.000000", "fogColor 0.250000", "fogMode 3.000000", "fogDensity 0.020000",
                                        "fogStart 5.000000", "fogEnd 80.000000", "ambient 0.750000"}));
    KestrumEngine::Object::DestroyImmediate(body);
    EXPECT_EQ(writes.size(), 7u) << "nothing is put back when it goes";
}

TEST_F(AmbienceBehavioursTest, TheRandomRotationReplacesEveryAngleWithOneAboutZ)
{
    kestrum::test::FakeNatives fakes;
    std::vector<std::pair<float, float>> asked;
    // Answers 90 whatever the range, so the result is known: a quarter turn about z has z and w
    // equal to the sine and cosine of 45 degrees, 0.7071068.
    fakes.Add<float(float, float)>("KestrumEngine.Random::Range", [&](float low, float high) {
        asked.emplace_back(low, high);
        return 90.0f;
    });
    KestrumEngine::GameObject* body = Made("Spinner");
    // Tilted about x and y first. Were the random angle added to the old rotation, x and y would
    // not come out as 0.
    body->get_transform()->set_eulerAngles(KestrumEngine::Vector3(30.0f, 45.0f, 0.0f));
    body->AddComponent<RandomZRotation>();
    m_Loop->RunFrames(1);
    // One draw in the frame, over the whole circle from 0 to 360.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(0.0f, 360.0f));
    const KestrumEngine::Quaternion turned = body->get_transform()->get_rotation();
    EXPECT_NEAR(turned.x, 0.0f, 1e-5);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5);
    EXPECT_NEAR(turned.z, 0.7071068f, 1e-5);
    EXPECT_NEAR(turned.w, 0.7071068f, 1e-5);
}

TEST_F(AmbienceBehavioursTest, OneNoticePresenterLivesAndTheStaticCallsNeedIt)
{
    NoticesShown().clear();
    // Without an instance the static calls return quietly, so callers need not check for a
    // presenter.
    NoticePresenter::ShowNotice(Called("nobody"));
    NoticePresenter::HideNotice();
    EXPECT_TRUE(NoticesShown().empty()) << "no presenter, nothing happens";

    KestrumEngine::GameObject* first = Made("First notices");
    first->AddComponent<NotingNoticePresenter>();
    NoticePresenter* live = NoticePresenter::instance;
    ASSERT_NE(live, nullptr);
    // The second scene's presenter gives way to the first.
    KestrumEngine::GameObject* second = Made("Second notices");
    second->AddComponent<NotingNoticePresenter>();
    // The second object need not vanish at once, so a frame passes before it is checked.
    m_Loop->RunFrames(1);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(second)) << "a second presenter destroys its own object";
    EXPECT_EQ(NoticePresenter::instance, live);

    NoticePresenter::ShowNotice(Called("saved"));
    NoticePresenter::HideNotice();
    EXPECT_EQ(NoticesShown(), (std::vector<std::string>{"show saved", "hide"}));

    KestrumEngine::Object::DestroyImmediate(first);
    // Compares the raw pointer: the field itself must be null, not merely point at a destroyed
    // object. The call after it then does nothing, and the list stays at 2.
    EXPECT_EQ(NoticePresenter::instance, nullptr);
    NoticePresenter::ShowNotice(Called("gone"));
    EXPECT_EQ(NoticesShown().size(), 2u);
}

TEST_F(AmbienceBehavioursTest, TheDefaultsAssetStartsWithBothFlagsAndOneLocalizedText)
{
    auto* defaults = KestrumEngine::ScriptableObject::CreateInstance<DefaultsAsset>();
    ASSERT_NE(defaults, nullptr);
    EXPECT_TRUE(defaults->firstFlag);
    EXPECT_TRUE(defaults->secondFlag);
    ASSERT_NE(defaults->texts, nullptr);
    // A new asset already holds one text object, so code that reads the first element needs no
    // null check on a fresh asset.
    ASSERT_EQ(defaults->texts->get_Length(), 1);
    EXPECT_NE((*defaults->texts)[0], nullptr);
    // Not made through Made, so TearDown would not destroy it.
    KestrumEngine::Object::DestroyImmediate(defaults);
}

TEST_F(AmbienceBehavioursTest, TheTweenRestarterPlaysTheTweenForwardFromItsBeginningOnEveryEnable)
{
    KestrumEngine::GameObject* body = Made("Pulse");
    auto* tween = body->AddComponent<KitTweenPosition>();
    // Long enough that any time passing while the restarter is switched on moves the progress by
    // next to nothing, which keeps the check below 0.1 meaningful.
    tween->length = 100.0f;
    tween->unscaledTime = false;
    auto* restarter = body->AddComponent<TweenRestarter>();
    // The second round shows that the restart belongs to every enable and not just to the first.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        tween->PlayForward();
        tween->set_progress(1.0f); // run to its end
        // Leaves the tween finished and switched off, so the restarter has to enable it as well as
        // rewind it.
        tween->set_enabled(false);
        restarter->set_enabled(false);
        restarter->set_enabled(true);
        EXPECT_TRUE(tween->get_enabled());
        EXPECT_EQ(tween->CurrentDirection(), 1);
        EXPECT_LT(tween->get_progress(), 0.1f) << "from the beginning";
    }
}
}
