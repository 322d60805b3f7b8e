// The three entry points through which the audio subsystem calls script code, and the clip's length.

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSettings.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace audio_entry_point_tests
{
using KestrumEngine::AudioClip;
using KestrumEngine::AudioSettings;

// Notes every call it gets; raises when told to.
class AudioListenerScript : public corvane::Object
{
    CORVANE_CLASS(AudioListenerScript, corvane::Object)
    static void FillOnes(corvane::Array<float>* data)
    {
        s_Calls.push_back("fill");
        for (float& sample : *data)
            sample = 1.0f;
    }
    static void Seek(int32_t position) { s_Calls.push_back("seek " + std::to_string(position)); }
    static void First(bool changed) { s_Calls.push_back(std::string("first ") + (changed ? "changed" : "same")); }
    static void Second(bool changed) { s_Calls.push_back(std::string("second ") + (changed ? "changed" : "same")); }
    static void Raise(bool)
    {
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "refused");
    }
    static inline std::vector<std::string> s_Calls;
};
}

CORVANE_DEFINE_CLASS(audio_entry_point_tests::AudioListenerScript, KestrumEngine::KestrumEngineAssembly, "Tests",
                     "AudioListenerScript", corvane::kClassPublic, CORVANE_METHOD(FillOnes), CORVANE_METHOD(Seek),
                     CORVANE_METHOD(First), CORVANE_METHOD(Second), CORVANE_METHOD(Raise))

namespace audio_entry_point_tests
{
template<class Delegate>
Delegate* Over(const char* method)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<AudioListenerScript>().FindMethod(method, 1)));
}

class AudioScriptEntryPointTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        AudioListenerScript::s_Calls.clear();
        AudioSettings::OnAudioConfigurationChanged = nullptr;
    }
    void TearDown() override { AudioSettings::OnAudioConfigurationChanged = nullptr; }

    static AudioClip* NewClip() { return static_cast<AudioClip*>(corvane::NewObject(corvane::ClassOf<AudioClip>())); }
};

TEST_F(AudioScriptEntryPointTest, AClipWithoutCallbacksLeavesTheArrayAndPositionAlone)
{
    AudioClip* clip = NewClip();
    auto* samples = corvane::Array<float>::New(4);
    (*samples)[2] = 0.25f;
    clip->InvokePCMReaderCallback_Internal(samples);
    clip->InvokePCMSetPositionCallback_Internal(100);
    EXPECT_EQ((*samples)[0], 0.0f);
    EXPECT_EQ((*samples)[2], 0.25f);
    EXPECT_TRUE(AudioListenerScript::s_Calls.empty());
}

TEST_F(AudioScriptEntryPointTest, AClipsCallbacksFillTheArrayAndFollowTheSeek)
{
    AudioClip* clip = NewClip();
    clip->m_PCMReaderCallback = Over<AudioClip::PCMReaderCallback>("FillOnes");
    clip->m_PCMSetPositionCallback = Over<AudioClip::PCMSetPositionCallback>("Seek");
    auto* samples = corvane::Array<float>::New(3);
    clip->InvokePCMReaderCallback_Internal(samples);
    clip->InvokePCMSetPositionCallback_Internal(4410);
    for (float sample : *samples)
        EXPECT_EQ(sample, 1.0f);
    EXPECT_EQ(AudioListenerScript::s_Calls, (std::vector<std::string>{"fill", "seek 4410"}));
}

TEST_F(AudioScriptEntryPointTest, TheConfigurationHandlersAreCalledInTheOrderCombined)
{
    AudioSettings::InvokeOnAudioConfigurationChanged(true);
    EXPECT_TRUE(AudioListenerScript::s_Calls.empty()) << "no handler: nothing";

    using Handler = AudioSettings::ConfigurationChangedHandler;
    AudioSettings::OnAudioConfigurationChanged =
        static_cast<Handler*>(System::MulticastDelegate::Combine(Over<Handler>("First"), Over<Handler>("Second")));
    AudioSettings::InvokeOnAudioConfigurationChanged(true);
    AudioSettings::InvokeOnAudioConfigurationChanged(false);
    EXPECT_EQ(AudioListenerScript::s_Calls,
              (std::vector<std::string>{"first changed", "second changed", "first same", "second same"}));
}

TEST_F(AudioScriptEntryPointTest, WhatAHandlerRaisesPassesToTheCaller)
{
    AudioSettings::OnAudioConfigurationChanged = Over<AudioSettings::ConfigurationChangedHandler>("Raise");
    EXPECT_EQ(kestrum::test::RaisedExceptionText([] { AudioSettings::InvokeOnAudioConfigurationChanged(true); }),
              "InvalidOperationException: refused");
}

TEST_F(AudioScriptEntryPointTest, TheLengthIsTheEnginesAndANullClipRaises)
{
    AudioClip* clip = NewClip();
    EXPECT_EQ(kestrum::test::RaisedExceptionText([&] { clip->get_length(); }), "NullReferenceException: ");
    kestrum::test::FakeNatives fakes;
    fakes.Add<float(AudioClip*)>("KestrumEngine.AudioClip::get_length", [&](AudioClip* self) {
        EXPECT_EQ(self, clip);
        return 2.5f;
    });
    EXPECT_EQ(clip->get_length(), 2.5f);
}
}
