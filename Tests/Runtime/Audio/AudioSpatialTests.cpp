// Sources and the listener in space: rolloff, the channels' 3D values, the listener's attributes
// and when each updates, what the capture hears on either side, at a distance and in motion, and a
// spatializer's part.

#include "Runtime/Audio/AudioEffectDefinitions.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioSourceRolloff.h"
#include "Runtime/CoreServices/Modules/NativePlugins.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Audio/AudioTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <cmath>
#include <cstring>

namespace audio_spatial_tests
{
using kestrum::test::AddNewComponent;
using kestrum::test::NewGameObject;
using kestrum::test::TransformOf;

// A started audio manager, a time manager in its slot and the objects a test made.
class AudioSpatialTest : public StartedAudioTest
{
protected:
    void SetUp() override
    {
        StartedAudioTest::SetUp();
        kestrum::test::EnsureSceneGraphStarted();
        if (GetTimeManagerIfAny() == nullptr)
        {
            m_Time = kestrum::test::ProduceManager<TimeManager>();
            SetManagerInSlot(kTimeManagerSlot, m_Time);
        }
        m_Clip = MakeClip(WriteWav("level.wav", 48000), SampleClip::kDecompressOnLoad, false);
        m_Clip->m_Length = 1.0f;
        EXPECT_TRUE(m_Clip->LoadAudioData());
    }

    void TearDown() override
    {
        // Children go with their roots.
        std::vector<Kestrum::GameObject*> roots;
        for (Kestrum::GameObject* object : m_Objects)
            if (TransformOf(*object).GetParent() == nullptr)
                roots.push_back(object);
        for (Kestrum::GameObject* root : roots)
            kestrum::test::DestroyHierarchy(root);
        DeleteObjectImmediately(m_Clip);
        if (m_Time != nullptr)
        {
            SetManagerInSlot(kTimeManagerSlot, nullptr);
            DeleteObjectImmediately(m_Time);
        }
        StartedAudioTest::TearDown();
    }

    Kestrum::GameObject* Object(const char* name, const Vector3f& position)
    {
        Kestrum::GameObject* object = NewGameObject(name);
        TransformOf(*object).SetLocalPosition(position);
        m_Objects.push_back(object);
        return object;
    }

    AudioSource* Source(const Vector3f& position)
    {
        AudioSource* source = AddNewComponent<AudioSource>(*Object("Speaker", position));
        source->SetAudioClip(m_Clip);
        return source;
    }

    AudioListener* Listener(const Vector3f& position)
    {
        return AddNewComponent<AudioListener>(*Object("Ears", position));
    }

    // The source's main channel on the kit, started by the manager's update.
    akit::Channel* Started(AudioSource* source)
    {
        source->Play();
        m_Audio->Update();
        EXPECT_TRUE(source->GetMainChannel());
        return source->GetMainChannel() ? source->GetMainChannel()->GetFMODChannel() : nullptr;
    }

    TimeManager* m_Time = nullptr;
    AudioClip* m_Clip = nullptr;
    std::vector<Kestrum::GameObject*> m_Objects;
};

TEST_F(AudioSpatialTest, RolloffByModeDistanceAndRange)
{
    AudioSource* source = Source(Vector3f(0, 0, 0));
    struct Row
    {
        const char* what;
        int mode;
        float minDistance, maxDistance, distance, gain;
    };
    const Row rows[] = {
        {"linear with min = max is 1 near", 1, 5, 5, 3, 1.0f},
        {"linear with min = max is 1 far", 1, 5, 5, 50, 1.0f},
        {"linear halfway", 1, 0, 10, 5, 0.5f},
        {"linear beyond max", 1, 0, 10, 20, 0.0f},
        {"logarithmic below min", 0, 2, 500, 1, 1.0f},
        {"logarithmic at twice min", 0, 2, 500, 4, 0.5f},
        {"logarithmic with min 0", 0, 0, 500, 4, 0.0f},
        {"custom curve halfway", 2, 1, 10, 5, 0.5f},
        {"unknown mode", 7, 1, 10, 5, 1.0f},
    };
    AudioSourceLayout& layout = const_cast<AudioSourceLayout&>(source->GetLayout());
    layout.m_RolloffCustomCurve.RemoveKeys(0, layout.m_RolloffCustomCurve.GetKeyCount());
    // A straight line from 1 down to 0.
    Keyframe start(0.0f, 1.0f), end(1.0f, 0.0f);
    start.outSlope = end.inSlope = -1.0f;
    layout.m_RolloffCustomCurve.AddKey(start);
    layout.m_RolloffCustomCurve.AddKey(end);
    for (const Row& row : rows)
    {
        layout.m_RolloffMode = row.mode;
        layout.m_MinDistance = row.minDistance;
        layout.m_MaxDistance = row.maxDistance;
        EXPECT_NEAR(source->CalculateRolloff(row.distance), row.gain, 1e-5f) << row.what;
    }
}

TEST_F(AudioSpatialTest, TheDistanceIsToTheListenerLinkedLastAndZeroWithoutOne)
{
    AudioSource* source = Source(Vector3f(0, 0, 0));
    AudioSourceLayout& layout = const_cast<AudioSourceLayout&>(source->GetLayout());
    layout.m_MinDistance = 2.0f;
    EXPECT_EQ(source->GetDistanceAttenuation(), 1.0f) << "no listener: distance 0";
    layout.m_MinDistance = 0.0f;
    EXPECT_EQ(source->GetDistanceAttenuation(), 0.0f) << "no listener, min distance 0";
    layout.m_MinDistance = 2.0f;
    Listener(Vector3f(8, 0, 0));
    EXPECT_NEAR(source->GetDistanceAttenuation(), 0.25f, 1e-6f);
    AudioListener* nearer = Listener(Vector3f(0, 4, 0));
    EXPECT_NEAR(source->GetDistanceAttenuation(), 0.5f, 1e-6f) << "the newest listener counts";
    EXPECT_EQ(m_Audio->GetAudioListener(), nearer);
    nearer->SetEnabled(false);
    EXPECT_NEAR(source->GetDistanceAttenuation(), 0.25f, 1e-6f) << "back to the other one";

    // The kit's rolloff callback answers the owning source's attenuation, 1 for other channels.
    akit::Channel* channel = Started(source);
    ASSERT_NE(channel, nullptr);
    EXPECT_NEAR(AudioSourceRolloffCallback(channel, 123.0f), 0.25f, 1e-6f);
    void* userData = nullptr;
    channel->getUserData(&userData);
    channel->setUserData(nullptr);
    EXPECT_EQ(AudioSourceRolloffCallback(channel, 1.0f), 1.0f);
    channel->setUserData(userData);
}

TEST_F(AudioSpatialTest, ChannelsTakeBlendSpreadPanAndReverbSendFromTheSource)
{
    struct Row
    {
        const char* what;
        float blend, spreadLevel, pan, reverbMix;
        bool bypassReverb;
        float expectedSpread;
        int room;
    };
    const Row rows[] = {
        {"full send", 0.3f, 0.5f, 0.4f, 1.0f, false, 180.0f, 0},
        {"send above one", 1.0f, 1.0f, -2.0f, 1.1f, false, 360.0f, 1000},
        {"a tenth", 0.0f, 0.0f, 0.0f, 0.1f, false, 0.0f, -2000},
        {"bypassed", 0.5f, 0.25f, 0.0f, 1.0f, true, 90.0f, -10000},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        AudioSource* source = Source(Vector3f(1, 2, 3));
        AudioSourceLayout& layout = const_cast<AudioSourceLayout&>(source->GetLayout());
        layout.m_PanLevelCustomCurve.GetKeys()[0].value = row.blend;
        layout.m_SpreadCustomCurve.GetKeys()[0].value = row.spreadLevel;
        layout.m_ReverbZoneMixCustomCurve.GetKeys()[0].value = row.reverbMix;
        layout.m_Pan2D = row.pan;
        layout.m_BypassReverbZones = row.bypassReverb ? 1 : 0;
        akit::Channel* channel = Started(source);
        ASSERT_NE(channel, nullptr);
        float level = -1, spread = -1, pan = -9;
        akit::ReverbChannelProperties reverb{};
        akit::Vector position{};
        channel->get3DPanLevel(&level);
        channel->get3DSpread(&spread);
        channel->getPan(&pan);
        channel->getReverbProperties(&reverb);
        channel->get3DAttributes(&position, nullptr);
        EXPECT_FLOAT_EQ(level, row.blend);
        EXPECT_FLOAT_EQ(spread, row.expectedSpread);
        EXPECT_FLOAT_EQ(pan, std::clamp(row.pan, -1.0f, 1.0f));
        EXPECT_EQ(reverb.room, row.room);
        EXPECT_EQ(position.y, 2.0f);
        source->Stop(true);
    }
}

TEST_F(AudioSpatialTest, TheListenerSendsItsPlaceAndItsFirstVelocityIsZero)
{
    AudioListener* listener = Listener(Vector3f(1, 2, 3));
    akit::Vector position{}, velocity{9, 9, 9}, forward{}, up{};
    ASSERT_TRUE(akit::Test::GetListenerAttributes(m_Audio->GetKitSystem(), &position, &velocity, &forward, &up));
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(velocity.x, 0.0f) << "enabling reports no movement";
    EXPECT_EQ(forward.z, 1.0f);
    EXPECT_EQ(up.y, 1.0f);
    EXPECT_EQ(listener->GetVelocityUpdateMode(), AudioListener::kVelocityUndecided);

    // Moved, then the frame's update: the velocity is the move over the frame.
    Transform& transform = TransformOf(*listener->GetGameObjectPtr());
    transform.SetLocalPosition(Vector3f(2, 2, 3));
    m_Audio->Update();
    akit::Test::GetListenerAttributes(m_Audio->GetKitSystem(), &position, &velocity, nullptr, nullptr);
    EXPECT_EQ(listener->GetVelocityUpdateMode(), AudioListener::kVelocityDynamic);
    EXPECT_EQ(position.x, 2.0f);
    EXPECT_FLOAT_EQ(velocity.x, GetTimeManager().GetInvDeltaTime());

    // Flattened along its up axis, it sends no up direction.
    transform.SetLocalScale(Vector3f(1, 0, 1));
    m_Audio->Update();
    akit::Test::GetListenerAttributes(m_Audio->GetKitSystem(), nullptr, nullptr, &forward, &up);
    EXPECT_EQ(up.x, 0.0f);
    EXPECT_EQ(up.y, 0.0f);
    EXPECT_EQ(up.z, 0.0f);
    EXPECT_EQ(forward.z, 1.0f);
}

TEST_F(AudioSpatialTest, UnderARigidBodyTheListenerAndSourcesUpdateInTheFixedStepOnly)
{
    Kestrum::GameObject* body = Object("Body", Vector3f(0, 0, 0));
    AddNewComponent<Rigidbody>(*body);
    AudioListener* listener = Listener(Vector3f(0, 0, 0));
    TransformOf(*listener->GetGameObjectPtr()).SetParent(&TransformOf(*body));
    AudioSource* carried = Source(Vector3f(0, 0, 0));
    TransformOf(*carried->GetGameObjectPtr()).SetParent(&TransformOf(*body));
    akit::Channel* channel = Started(carried);
    ASSERT_NE(channel, nullptr);

    TransformOf(*body).SetLocalPosition(Vector3f(5, 0, 0));
    m_Audio->Update();
    akit::Vector heard{}, placed{};
    akit::Test::GetListenerAttributes(m_Audio->GetKitSystem(), &heard, nullptr, nullptr, nullptr);
    channel->get3DAttributes(&placed, nullptr);
    EXPECT_EQ(heard.x, 0.0f) << "the frame's update leaves a carried listener alone";
    EXPECT_EQ(placed.x, 0.0f) << "and a carried source";
    EXPECT_EQ(listener->GetVelocityUpdateMode(), AudioListener::kVelocityFixed);

    m_Audio->FixedUpdate();
    akit::Vector moving{};
    akit::Test::GetListenerAttributes(m_Audio->GetKitSystem(), &heard, nullptr, nullptr, nullptr);
    channel->get3DAttributes(&placed, &moving);
    EXPECT_EQ(heard.x, 5.0f);
    EXPECT_EQ(placed.x, 5.0f);
    EXPECT_FLOAT_EQ(moving.x, 5.0f * GetTimeManager().GetInvDeltaTime())
        << "the carried source's own velocity comes from its move";
    EXPECT_EQ(AudioListener::GetVelocityUpdateMode(*Object("Free", Vector3f(0, 0, 0))),
              AudioListener::kVelocityDynamic);
}

TEST_F(AudioSpatialTest, TheMainChannelAndAOneShotMoveWithOneVelocity)
{
    AudioSource* source = Source(Vector3f(0, 0, 0));
    akit::Channel* main = Started(source);
    ASSERT_NE(main, nullptr);
    source->PlayOneShot(m_Clip);
    ASSERT_EQ(source->GetOneShots().size(), 1u);
    akit::Channel* shot = source->GetOneShots()[0]->GetFMODChannel();
    ASSERT_NE(shot, nullptr);
    TransformOf(*source->GetGameObjectPtr()).SetLocalPosition(Vector3f(0, 3, 0));
    m_Audio->Update();
    akit::Vector mainVelocity{}, shotVelocity{}, shotPosition{};
    main->get3DAttributes(nullptr, &mainVelocity);
    shot->get3DAttributes(&shotPosition, &shotVelocity);
    EXPECT_FLOAT_EQ(mainVelocity.y, 3.0f * GetTimeManager().GetInvDeltaTime());
    EXPECT_EQ(shotVelocity.y, mainVelocity.y);
    EXPECT_EQ(shotPosition.y, 3.0f);
}

TEST_F(AudioSpatialTest, TheCaptureHearsASourceOnTheListenersRightInTheRightChannel)
{
    Listener(Vector3f(0, 0, 0));
    AudioSource* source = Source(Vector3f(3, 0, 0));
    // A component added to an object is reset to 2D; this one is fully 3D.
    const_cast<AudioSourceLayout&>(source->GetLayout()).m_PanLevelCustomCurve.GetKeys()[0].value = 1.0f;
    ASSERT_NE(Started(source), nullptr);
    akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    akit::Test::Advance(m_Audio->GetKitSystem(), 2048);
    const std::vector<float> heard = akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    ASSERT_GE(heard.size(), 4096u);
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2)
    {
        left += std::fabs(heard[i]);
        right += std::fabs(heard[i + 1]);
    }
    EXPECT_GT(right, 0.0);
    EXPECT_EQ(left, 0.0) << "a source straight to the right is silent on the left";

    // Away to the left and far: the left side only, attenuated by the distance.
    TransformOf(*source->GetGameObjectPtr()).SetLocalPosition(Vector3f(-30, 0, 0));
    m_Audio->Update();
    akit::Test::Advance(m_Audio->GetKitSystem(), 2048);
    const std::vector<float> far = akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    double farLeft = 0.0, farRight = 0.0;
    for (size_t i = 0; i + 1 < far.size(); i += 2)
    {
        farLeft += std::fabs(far[i]);
        farRight += std::fabs(far[i + 1]);
    }
    EXPECT_EQ(farRight, 0.0);
    EXPECT_NEAR(farLeft / right, 0.1, 0.01) << "logarithmic rolloff with min 1: 1/30 against 1/3";
}

TEST_F(AudioSpatialTest, ThePriorityReachesTheKitChannelClamped)
{
    AudioSource* source = Source(Vector3f(0, 0, 0));
    source->SetPriority(-1);
    akit::Channel* channel = Started(source);
    ASSERT_NE(channel, nullptr);
    int priority = -5;
    channel->getPriority(&priority);
    EXPECT_EQ(priority, 0) << "set before the channel existed";
    source->SetPriority(300);
    channel->getPriority(&priority);
    EXPECT_EQ(priority, 256);
}

TEST_F(AudioSpatialTest, ChannelsPlayThroughTheSourcesGroupsIntoTheListenerVolumesGroup)
{
    struct Row
    {
        const char* what;
        bool bypassEffects, bypassListenerEffects;
    };
    const Row rows[] = {{"plain", false, false}, {"effects bypassed", true, false}, {"listener bypassed", false, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        AudioSource* source = Source(Vector3f(0, 0, 0));
        AudioSourceLayout& layout = const_cast<AudioSourceLayout&>(source->GetLayout());
        layout.m_BypassEffects = row.bypassEffects ? 1 : 0;
        layout.m_BypassListenerEffects = row.bypassListenerEffects ? 1 : 0;
        akit::Channel* channel = Started(source);
        ASSERT_NE(channel, nullptr);
        ASSERT_NE(source->GetDryGroup(), nullptr);
        akit::ChannelGroup* group = nullptr;
        channel->getChannelGroup(&group);
        EXPECT_EQ(group, source->GetDryGroup());
        akit::ChannelGroup* output = row.bypassListenerEffects ? m_Audio->GetChannelGroup_NoFX_UseVolume()
                                                               : m_Audio->GetChannelGroup_FX_UseVolume();
        akit::ChannelGroup* dryParent = nullptr;
        akit::ChannelGroup* wetParent = nullptr;
        source->GetDryGroup()->getParentGroup(&dryParent);
        source->GetWetGroup()->getParentGroup(&wetParent);
        EXPECT_EQ(dryParent, row.bypassEffects ? output : source->GetWetGroup());
        EXPECT_EQ(wetParent, output);
        source->Stop(true);
    }

    // The listener volume's group silences what plays through it.
    AudioSource* source = Source(Vector3f(0, 0, 0));
    ASSERT_NE(Started(source), nullptr);
    source->PlayOneShot(m_Clip);
    akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    m_Audio->GetChannelGroup_FX_UseVolume()->setVolume(0.0f);
    akit::Test::Advance(m_Audio->GetKitSystem(), 1024);
    float level = 0.0f;
    for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
        level += std::fabs(sample);
    EXPECT_EQ(level, 0.0f);
    m_Audio->GetChannelGroup_FX_UseVolume()->setVolume(1.0f);
    akit::Test::Advance(m_Audio->GetKitSystem(), 1024);
    for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
        level += std::fabs(sample);
    EXPECT_GT(level, 0.0f);
}

TEST_F(AudioSpatialTest, ASourceThatOnlyPlaysOneShotsPlaysThemThroughTheListenerVolumesGroup)
{
    // Made inactive, so that it does not play on awake before its flag is cleared.
    Kestrum::GameObject* object = Object("Speaker", Vector3f(0, 0, 0));
    object->SetActive(false);
    AudioSource* source = AddNewComponent<AudioSource>(*object);
    source->SetPlayOnAwake(false);
    source->SetAudioClip(m_Clip);
    object->SetActive(true);
    ASSERT_EQ(source->GetDryGroup(), nullptr) << "nothing has played yet";
    source->PlayOneShot(m_Clip);
    ASSERT_EQ(source->GetOneShotCount(), 1u);
    ASSERT_NE(source->GetDryGroup(), nullptr) << "the one-shot made the source's groups";
    akit::Channel* channel = source->GetOneShots()[0]->GetFMODChannel();
    ASSERT_NE(channel, nullptr);
    akit::ChannelGroup* group = nullptr;
    channel->getChannelGroup(&group);
    EXPECT_EQ(group, source->GetDryGroup());
    akit::ChannelGroup* wetParent = nullptr;
    source->GetWetGroup()->getParentGroup(&wetParent);
    EXPECT_EQ(wetParent, m_Audio->GetChannelGroup_FX_UseVolume());

    const struct
    {
        float listenerVolume;
        bool heard;
    } rows[] = {{0.0f, false}, {1.0f, true}};
    akit::Test::TakeCaptured(m_Audio->GetKitSystem());
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.listenerVolume);
        m_Audio->GetChannelGroup_FX_UseVolume()->setVolume(row.listenerVolume);
        akit::Test::Advance(m_Audio->GetKitSystem(), 1024);
        float level = 0.0f;
        for (float sample : akit::Test::TakeCaptured(m_Audio->GetKitSystem()))
            level += std::fabs(sample);
        EXPECT_EQ(level > 0.0f, row.heard) << level;
    }
}

TEST_F(AudioSpatialTest, AKitRestartLeavesNoSourceHoldingTheGroupsOfTheOldKit)
{
    AudioSource* source = Source(Vector3f(0, 0, 0));
    ASSERT_NE(Started(source), nullptr);
    ASSERT_NE(source->GetDryGroup(), nullptr);
    m_Audio->RestartAudioKit();
    ASSERT_NE(m_Audio->GetKitSystem(), nullptr);
    m_Sounds = m_Audio->GetSoundManager();
    // The restart gave the clip its sound back.
    akit::Channel* channel = Started(source);
    ASSERT_NE(channel, nullptr);
    akit::ChannelGroup* group = nullptr;
    channel->getChannelGroup(&group);
    EXPECT_EQ(group, source->GetDryGroup()) << "made anew on the new kit";
    akit::ChannelGroup* wetParent = nullptr;
    source->GetWetGroup()->getParentGroup(&wetParent);
    EXPECT_EQ(wetParent, m_Audio->GetChannelGroup_FX_UseVolume());
}
}

namespace audio_spatial_tests
{
TEST_F(AudioSpatialTest, DopplerLevelAndDistancesReachTheChannelsClampedBeforeAndAfterTheyStart)
{
    AudioSource* source = Source(Vector3f(0, 0, 0));
    source->SetDopplerLevel(7.0f);
    source->SetMinDistance(-3.0f);
    source->SetMaxDistance(40.0f);
    EXPECT_EQ(source->GetDopplerLevel(), 5.0f);
    EXPECT_EQ(source->GetMinDistance(), 0.0f);
    akit::Channel* channel = Started(source);
    ASSERT_NE(channel, nullptr);
    float level = -1, nearest = -1, farthest = -1;
    channel->get3DDopplerLevel(&level);
    channel->get3DMinMaxDistance(&nearest, &farthest);
    EXPECT_EQ(level, 5.0f) << "set before the channel existed";
    EXPECT_EQ(nearest, 0.0f);
    EXPECT_EQ(farthest, 40.0f);

    source->PlayOneShot(m_Clip);
    ASSERT_EQ(source->GetOneShots().size(), 1u);
    akit::Channel* shot = source->GetOneShots()[0]->GetFMODChannel();
    ASSERT_NE(shot, nullptr);
    // A minimum beyond the maximum: the channels get the maximum raised to it.
    source->SetMinDistance(60.0f);
    source->SetDopplerLevel(-1.0f);
    for (akit::Channel* playing : {channel, shot})
    {
        playing->get3DDopplerLevel(&level);
        playing->get3DMinMaxDistance(&nearest, &farthest);
        EXPECT_EQ(level, 0.0f);
        EXPECT_EQ(nearest, 60.0f);
        EXPECT_EQ(farthest, 60.0f);
    }
    source->SetMaxDistance(10.0f);
    EXPECT_EQ(source->GetMaxDistance(), 60.0f) << "never below the minimum";
}

// What the capture hears over the next frames, summed over both speakers.
double HeardLevel(AudioManager& audio, unsigned int frames)
{
    akit::Test::TakeCaptured(audio.GetKitSystem());
    akit::Test::Advance(audio.GetKitSystem(), frames);
    double level = 0.0;
    for (float sample : akit::Test::TakeCaptured(audio.GetKitSystem()))
        level += std::fabs(sample);
    return level;
}

TEST_F(AudioSpatialTest, BeyondItsMaximumDistanceASourceIsHeardAtItsFloorGain)
{
    Listener(Vector3f(0, 0, 0));
    AudioSource* source = Source(Vector3f(0, 0, 0));
    AudioSourceLayout& layout = const_cast<AudioSourceLayout&>(source->GetLayout());
    layout.m_PanLevelCustomCurve.GetKeys()[0].value = 1.0f;
    layout.m_RolloffCustomCurve.RemoveKeys(0, layout.m_RolloffCustomCurve.GetKeyCount());
    // From 1 at the source down to a floor of 0.25 at the maximum distance.
    Keyframe start(0.0f, 1.0f), end(1.0f, 0.25f);
    start.outSlope = end.inSlope = -0.75f;
    layout.m_RolloffCustomCurve.AddKey(start);
    layout.m_RolloffCustomCurve.AddKey(end);
    source->SetDopplerLevel(0.0f); // the jumps below are no motion to be heard
    source->SetMaxDistance(10.0f);
    struct Row
    {
        const char* what;
        int mode;
        float distance, gain;
    };
    const Row rows[] = {
        {"custom, halfway", AudioSourceLayout::kRolloffCustom, 5, 0.625f},
        {"custom, twice the maximum", AudioSourceLayout::kRolloffCustom, 20, 0.25f},
        {"custom, eight times the maximum", AudioSourceLayout::kRolloffCustom, 80, 0.25f},
        {"linear, beyond the maximum", 1, 20, 0.0f},
    };
    ASSERT_NE(Started(source), nullptr);
    const double beside = HeardLevel(*m_Audio, 2048);
    ASSERT_GT(beside, 0.0);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        layout.m_RolloffMode = row.mode;
        TransformOf(*source->GetGameObjectPtr()).SetLocalPosition(Vector3f(0, 0, row.distance));
        m_Audio->Update();
        EXPECT_NEAR(HeardLevel(*m_Audio, 2048) / beside, row.gain, 0.01);
    }
}

TEST_F(AudioSpatialTest, ASourceMovingTowardsTheListenerIsHeardHigherAndMovingAwayLower)
{
    ASSERT_GT(GetTimeManager().GetInvDeltaTime(), 0.0f);
    Listener(Vector3f(0, 0, 0));
    AudioSource* source = Source(Vector3f(0, 0, 100));
    const_cast<AudioSourceLayout&>(source->GetLayout()).m_PanLevelCustomCurve.GetKeys()[0].value = 1.0f;
    akit::Channel* channel = Started(source);
    ASSERT_NE(channel, nullptr);
    // The source frames passed per output frame over the next frames.
    auto pace = [&] {
        unsigned int before = 0, after = 0;
        channel->getPosition(&before, akit::kTimeUnitPcm);
        akit::Test::Advance(m_Audio->GetKitSystem(), 2560);
        channel->getPosition(&after, akit::kTimeUnitPcm);
        return double(after - before) / 2560.0;
    };
    m_Audio->Update();
    const double still = pace();
    ASSERT_GT(still, 0.0);
    // 34 units a second over one frame, a tenth of the speed of sound.
    const float step = 34.0f / GetTimeManager().GetInvDeltaTime();
    struct Row
    {
        const char* what;
        float direction, level;
        double shift;
    };
    const Row rows[] = {
        {"towards the listener", -1, 1, 340.0 / 306.0},
        {"away from it", 1, 1, 340.0 / 374.0},
        {"towards it with Doppler level 0", -1, 0, 1.0},
    };
    Transform& transform = TransformOf(*source->GetGameObjectPtr());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        source->SetDopplerLevel(row.level);
        transform.SetLocalPosition(transform.GetLocalPosition() + Vector3f(0, 0, row.direction * step));
        m_Audio->Update();
        EXPECT_NEAR(pace() / still, row.shift, 0.003);
    }
}
}

namespace audio_spatial_tests
{
// A spatializer plug-in whose own attenuation is half the sound, whatever the distance.
int HalvingAttenuation(AudioEffectState*, float* attenuation, float, float)
{
    *attenuation = 0.5f;
    return 0;
}

int SpatializerCreate(AudioEffectState* state)
{
    state->spatializerData->distanceAttenuation = HalvingAttenuation;
    return 0;
}

AudioEffectDefinition g_TestSpatializer = [] {
    AudioEffectDefinition definition{};
    definition.recordSize = AudioEffectDefinition::kRecordSize;
    definition.parameterRecordSize = sizeof(AudioEffectParameterDefinition);
    std::strncpy(definition.name, "Test Spatializer", sizeof(definition.name) - 1);
    definition.flags = AudioEffectDefinition::kFlagSpatializer;
    definition.create = SpatializerCreate;
    return definition;
}();
AudioEffectDefinition* g_SpatializerOffer[] = {&g_TestSpatializer};

int SpatializerPluginDefinitions(AudioEffectDefinition*** definitions)
{
    *definitions = g_SpatializerOffer;
    return 1;
}

TEST_F(AudioSpatialTest, ASpatializedSourcePlaysFullyThreeDAndTellsItsSpatializerWhereItIs)
{
    RegisterNativePlugin("SpatializerPlugin", SpatializerPluginDefinitions);
    m_Audio->SetSpatializerPlugin("Test Spatializer");
    Listener(Vector3f(0, 0, 0));
    AudioSource* source = Source(Vector3f(4, 0, 0));
    AudioSourceLayout& layout = const_cast<AudioSourceLayout&>(source->GetLayout());
    layout.m_PanLevelCustomCurve.GetKeys()[0].value = 0.5f;
    layout.m_Pan2D = 0.3f;
    source->SetSpatialize(true);
    akit::Channel* channel = Started(source);
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(source->GetSpatializerDSP(), nullptr);
    akit::DSP* head = nullptr;
    source->GetDryGroup()->getDSPHead(&head);
    EXPECT_EQ(head, source->GetSpatializerDSP()) << "at the head of the dry group";

    float level = -1, spread = -1, pan = -9, volume = -1;
    channel->get3DPanLevel(&level);
    channel->get3DSpread(&spread);
    channel->getPan(&pan);
    channel->getVolume(&volume);
    EXPECT_EQ(level, 1.0f) << "the plug-in places the sound, not the channel";
    EXPECT_EQ(spread, 180.0f);
    EXPECT_EQ(pan, 0.0f);
    const AudioSpatializerData* data = source->GetSpatializerData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->spatialBlend, 0.5f);
    EXPECT_FLOAT_EQ(data->stereoPan, 0.3f);
    EXPECT_EQ(data->sourceMatrix[12], 4.0f) << "the source's place";
    // The plug-in's attenuation comes in through the volume, as far as the sound is 3D.
    EXPECT_FLOAT_EQ(source->GetDistanceAttenuation(), 0.5f);
    EXPECT_FLOAT_EQ(volume, 1.0f * ((0.5f - 1.0f) * 0.5f + 1.0f));
    EXPECT_EQ(AudioSourceRolloffCallback(channel, 4.0f), 1.0f) << "and not through the kit's rolloff";

    bool active = false;
    source->GetSpatializerDSP()->getActive(&active);
    EXPECT_TRUE(active);
    source->Stop(true);
    source->UpdateSpatializerActivity(false);
    source->GetSpatializerDSP()->getActive(&active);
    EXPECT_FALSE(active) << "resting while nothing of the source is heard";

    source->SetSpatialize(false);
    EXPECT_EQ(source->GetSpatializerDSP(), nullptr);
    EXPECT_EQ(source->GetSpatializerData(), nullptr);

    // A plug-in name that no plug-in gives leaves the source without a spatializer.
    m_Audio->SetSpatializerPlugin("Absent Spatializer");
    source->SetSpatialize(true);
    EXPECT_EQ(source->GetSpatializerDSP(), nullptr);
    m_Audio->SetSpatializerPlugin("");
    UnregisterNativePlugin("SpatializerPlugin");
}

TEST_F(AudioSpatialTest, TurningVirtualizeEffectsOffWakesTheSpatializerOfAVirtualSourceAndOnRestsItAgain)
{
    // One real voice: of two sources the less important one plays virtually.
    AudioManager::Configuration configuration = m_Audio->GetRequestedConfiguration();
    configuration.realVoiceCount = 1;
    configuration.virtualizeEffects = true;
    m_Audio->SetRequestedConfiguration(configuration);
    m_Audio->AwakeFromLoad(0);
    RegisterNativePlugin("SpatializerPlugin", SpatializerPluginDefinitions);
    m_Audio->SetSpatializerPlugin("Test Spatializer");
    Listener(Vector3f(0, 0, 0));
    AudioSource* heard = Source(Vector3f(1, 0, 0));
    heard->SetPriority(0);
    AudioSource* virtualSource = Source(Vector3f(2, 0, 0));
    virtualSource->SetPriority(200);
    virtualSource->SetSpatialize(true);
    heard->SetLoop(true);
    virtualSource->SetLoop(true);
    ASSERT_NE(Started(heard), nullptr);
    ASSERT_NE(Started(virtualSource), nullptr);
    akit::Test::Advance(m_Audio->GetKitSystem(), 512);
    m_Audio->Update();
    bool isVirtual = false;
    virtualSource->GetMainChannel()->isVirtual(&isVirtual);
    ASSERT_TRUE(isVirtual);
    akit::DSP* spatializer = virtualSource->GetSpatializerDSP();
    ASSERT_NE(spatializer, nullptr);
    bool active = true;
    spatializer->getActive(&active);
    ASSERT_FALSE(active) << "a virtual source rests its spatializer while effects are virtualized";

    const struct
    {
        bool virtualizeEffects;
        bool active;
    } rows[] = {{false, true}, {true, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.virtualizeEffects ? "virtualize effects on" : "virtualize effects off");
        configuration.virtualizeEffects = row.virtualizeEffects;
        m_Audio->SetRequestedConfiguration(configuration);
        m_Audio->AwakeFromLoad(0);
        EXPECT_EQ(m_Audio->GetActiveConfiguration().virtualizeEffects, row.virtualizeEffects);
        ASSERT_EQ(virtualSource->GetSpatializerDSP(), spatializer) << "no restart";
        spatializer->getActive(&active);
        EXPECT_EQ(active, row.active);
    }
    heard->Stop(true);
    virtualSource->Stop(true);
    virtualSource->SetSpatialize(false);
    m_Audio->SetSpatializerPlugin("");
    UnregisterNativePlugin("SpatializerPlugin");
}
}
