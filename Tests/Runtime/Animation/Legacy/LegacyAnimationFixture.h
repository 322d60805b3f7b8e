#pragma once

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Tests/Support/SceneGraphTestSupport.h"

class TimeManager;

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace legacy_animation_fixture
{
// One key of a linear curve: the slopes make each segment a straight line.
struct LineKey
{
    float time;
    float value;
};
struct VectorKey
{
    float time;
    Vector3f value;
};

// Clips for one test, deleted with it.
class TestClips
{
public:
    TestClips() = default;
    ~TestClips();
    TestClips(const TestClips&) = delete;
    TestClips& operator=(const TestClips&) = delete;
    // A legacy clip (or one of the animator when legacy is false) without curves.
    AnimationClip& New(const std::string& name, bool legacy = true);

private:
    std::vector<AnimationClip*> m_Clips;
};

void AddPositionCurve(AnimationClip& clip, const std::string& path, const std::vector<VectorKey>& keys);
void AddFloatCurve(AnimationClip& clip, const std::string& path, int32_t classID, const std::string& attribute,
                   const std::vector<LineKey>& keys);
void AddEvent(AnimationClip& clip, float time, const std::string& function);
// An animation component on the game object playing the clips (the first is the default clip),
// awoken as made from code.
Animation& AddAnimation(Kestrum::GameObject& gameObject, const std::vector<AnimationClip*>& clips);
// The animation class's manager and clip hook, as the player's start-up installs them.
void InstallLegacyAnimation();

// A time manager on a clock the test moves, in the manager slot while it lives.
class TestClock
{
public:
    TestClock();
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
    // Moves the engine's clock on by the seconds, as a frame does.
    void Advance(double seconds);
    double Now() const;

private:
    TimeManager* m_Time;
    Object* m_Previous;
};

// Legacy animation over a live scene graph; the game objects made here are destroyed after each
// test, then the clips.
class LegacyAnimationTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    AnimationClip& NewClip(const std::string& name, bool legacy = true) { return m_Clips.New(name, legacy); }
    // A root game object with a transform.
    Kestrum::GameObject& NewRoot(const char* name);
    // A child game object under the parent.
    Kestrum::GameObject& NewChild(Kestrum::GameObject& parent, const char* name);
    void AdvanceClock(double seconds) { m_Clock->Advance(seconds); }
    double Now() const { return m_Clock->Now(); }

    TestClips m_Clips;
    std::unique_ptr<TestClock> m_Clock;
};
}
