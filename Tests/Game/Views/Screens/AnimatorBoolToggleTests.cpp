// The animator toggle: a change of state sets the animator's parameter, plays the sound of its
// direction and reports the new state once; the state it already has does nothing.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Screens/AnimatorBoolToggle.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameAudioTestSupport.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace animator_bool_toggle_tests
{
// The states the toggle reported, in order.
class ToggleReports : public corvane::Object
{
    CORVANE_CLASS(ToggleReports, corvane::Object)
    static void OnChanged(bool on) { s_States.push_back(on); }
    // Being static, the list outlives a test and a table row; both clear it before they compare it
    // whole.
    static inline std::vector<bool> s_States;
};
}

CORVANE_DEFINE_CLASS(animator_bool_toggle_tests::ToggleReports, GameAssembly, "Tests", "ToggleReports",
                     corvane::kClassPublic, CORVANE_METHOD(OnChanged))

namespace animator_bool_toggle_tests
{
using KestrumEngine::GameObject;

class AnimatorBoolToggleTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ToggleReports::s_States.clear();
        m_Host = GameObject::New(corvane::String::New("Toggle"));
        m_Toggle = m_Host->AddComponent<AnimatorBoolToggle>();
        m_Toggle->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        // Each direction gets a sound of its own, so that the play counts can tell which one was
        // used.
        m_Toggle->onSound = NewSound();
        m_Toggle->offSound = NewSound();
        m_Toggle->changed = static_cast<ToggleChanged*>(System::MulticastDelegate::New(
            corvane::ClassOf<ToggleChanged>(), nullptr, *corvane::ClassOf<ToggleReports>().FindMethod("OnChanged", 1)));
    }
    void TearDown() override
    {
        // The toggle goes before the clips its sounds refer to, and the recorded audio is
        // forgotten before the base fixture is torn down.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        for (GameObject* clip : m_Clips)
            KestrumEngine::Object::DestroyImmediate(clip);
        kestrum::test::ForgetGameAudio();
        GameFixture::TearDown();
    }
    // The clip's game object is kept in m_Clips for TearDown to destroy, so a test may make as
    // many sounds as it likes.
    SoundDefinition* NewSound()
    {
        auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        m_Clips.push_back(GameObject::New(corvane::String::New("Clip")));
        sound->clip = m_Clips.back();
        return sound;
    }
    // Before the audio exists nothing can have been played, so the answer is 0 and the recording
    // is not touched. The count keeps growing within a test, so callers compare it with an earlier
    // reading.
    int32_t Plays(SoundDefinition* sound)
    {
        return GameAudio::get_IsInitialized() ? GameAudio::get_Recording()->CountPlays(sound) : 0;
    }

    GameObject* m_Host = nullptr;
    AnimatorBoolToggle* m_Toggle = nullptr;
    corvane::RootedVector<GameObject*> m_Clips;
};

TEST_F(AnimatorBoolToggleTest, AChangePlaysItsDirectionsSoundAndReportsOnceAndTheSameStateDoesNothing)
{
    // All four pairs of old and new state are covered; the two without a change expect no sound
    // and an empty report list.
    const struct
    {
        bool from;
        bool to;
        int32_t onPlays;
        int32_t offPlays;
        std::vector<bool> reports;
    } cases[] = {
        {false, true, 1, 0, {true}}, {true, false, 0, 1, {false}}, {true, true, 0, 0, {}}, {false, false, 0, 0, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        ToggleReports::s_States.clear();
        const int32_t onBefore = Plays(m_Toggle->onSound);
        const int32_t offBefore = Plays(m_Toggle->offSound);
        // The starting state is written straight into the field, because going through SetOn could
        // itself play a sound and add a report.
        m_Toggle->isOn = c.from;
        m_Toggle->SetOn(c.to);
        EXPECT_EQ(m_Toggle->isOn, c.to);
        EXPECT_EQ(Plays(m_Toggle->onSound) - onBefore, c.onPlays);
        EXPECT_EQ(Plays(m_Toggle->offSound) - offBefore, c.offPlays);
        EXPECT_EQ(ToggleReports::s_States, c.reports);
    }
}

TEST_F(AnimatorBoolToggleTest, ToggleFlipsBackAndForthAndWithoutSoundsOrListenerOnlyTheStateChanges)
{
    // The toggle starts off, so two flips report true, then false, and end where they began.
    m_Toggle->Toggle();
    m_Toggle->Toggle();
    EXPECT_FALSE(m_Toggle->isOn);
    EXPECT_EQ(ToggleReports::s_States, (std::vector<bool>{true, false}));

    // Only the on sound is removed, as the next flip turns the toggle on and would not use the
    // other.
    m_Toggle->onSound = nullptr;
    m_Toggle->changed = nullptr;
    m_Toggle->Toggle();
    EXPECT_TRUE(m_Toggle->isOn);
    // Still the two reports from before: the third flip had no listener.
    EXPECT_EQ(ToggleReports::s_States.size(), 2u);
    // No parameter name was set in this fixture, so the default one is used.
    EXPECT_EQ(m_Toggle->ParameterName()->ToUtf8(), AnimatorBoolToggle::kDefaultParameter);

    m_Toggle->Hide();
    EXPECT_FALSE(m_Host->get_activeSelf());
}
}
