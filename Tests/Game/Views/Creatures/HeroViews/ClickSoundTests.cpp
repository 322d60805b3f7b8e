// The click sound binder: a click of its object's button plays the sound once; on an object
// without a button it logs an error and binds nothing.

#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Creatures/HeroViews/ClickSound.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameAudioTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Controls/Button.h"

#include <gtest/gtest.h>

#include <vector>

namespace click_sound_tests
{
using KestrumEngine::GameObject;

// Tests build their hosts through NewObject, which records each one, and fill in the components by
// hand. The binder does its work as soon as it wakes on an active object, so the order of adding
// components, setting fields and activating the host is part of each test.
class ClickSoundTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // The objects go while the audio recording and the base fixture are still in place.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // The tests compare absolute play counts, so plays kept from an earlier test would falsify
        // them.
        kestrum::test::ForgetGameAudio();
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name)
    {
        m_Objects.push_back(GameObject::New(corvane::String::New(name)));
        return m_Objects.back();
    }
    SoundDefinition* NewSound()
    {
        auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
        // An empty object serves as the clip, since plays are counted by sound definition.
        sound->clip = NewObject("Clip");
        return sound;
    }
    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(ClickSoundTest, AClickOfTheButtonPlaysTheSoundOnce)
{
    GameObject* host = NewObject("Button");
    // Inactive during assembly: the button and the sound must be in place before the binder wakes.
    host->SetActive(false);
    auto* button = host->AddComponent<Button>();
    auto* click = host->AddComponent<ClickSound>();
    click->sound = NewSound();
    host->SetActive(true);
    button->get_onClick()->Invoke();
    EXPECT_EQ(GameAudio::get_Recording()->CountPlays(click->sound), 1);
}

TEST_F(ClickSoundTest, WithoutAButtonAnErrorIsLoggedAndWithoutASoundNothingPlays)
{
    NewObject("Plain")->AddComponent<ClickSound>();
    // No frame is run: adding the component to an active object is enough to get the error.
    EXPECT_EQ(ErrorsContaining(ClickSound::kNoButtonError), 1);

    GameObject* host = NewObject("Silent");
    // The button comes first, because the binder looks for it on waking.
    auto* button = host->AddComponent<Button>();
    host->AddComponent<ClickSound>();
    button->get_onClick()->Invoke();
    EXPECT_EQ(GameAudio::get_Recording()->get_Count(), 0);
}
}
