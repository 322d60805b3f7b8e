/*
 * Supplies what the legacy animation tests run on: clips with straight-line curves and events,
 * game objects with a component that plays them, and an engine clock moved by hand. A test makes a
 * clip, fills it through the helpers, which notify the clip after each change, and passes it to
 * AddAnimation, which wakes the component once its clips are in place. The clock takes over the
 * time manager slot for its lifetime and then puts the previous manager back, so what runs on it
 * should be gone first.
 */
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Support/ManagerTestSupport.h"

namespace legacy_animation_fixture
{
namespace
{
// Joins neighbouring keys by straight lines: keys (0, 0) and (2, 1) both get slope 0.5 on the
// sides facing each other. Keys must be in rising time order with no two at the same time, or the
// division fails. With fewer than two keys no slope is set.
template<class T>
void MakeLinear(AnimationCurveTpl<T>& curve)
{
    auto& keys = curve.GetKeys();
    for (size_t i = 0; i + 1 < keys.size(); ++i)
    {
        const T slope = (keys[i + 1].value - keys[i].value) * (1.0f / (keys[i + 1].time - keys[i].time));
        keys[i].outSlope = slope;
        keys[i + 1].inSlope = slope;
    }
    // The keys were changed through a reference, so anything the curve cached from them has to be
    // dropped.
    curve.ResetCache();
}
}

void InstallLegacyAnimation()
{
    AnimationManager::StaticInitialize();
    // Lets a change to a clip reach the components. It has to be in place before a test edits a
    // clip that is already being played.
    AnimationClip::SetDidModifyClipCallback(&Animation::OnClipChanged);
}

TestClock::TestClock()
    : m_Time(static_cast<TimeManager*>(
          ClassRegistry::Produce(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault))),
      m_Previous(GetManagerInSlotIfAny(kTimeManagerSlot))
{
    m_Time->Reset();
    m_Time->SetClock(&kestrum::test::ManualClock::Read);
    // The manual clock is shared by all tests, so it is zeroed before ResetTime; the manager would
    // otherwise measure from where an earlier test left it.
    kestrum::test::ManualClock::now = 0.0;
    m_Time->ResetTime();
    SetManagerInSlot(kTimeManagerSlot, m_Time);
}

TestClock::~TestClock()
{
    // The slot is handed back before the deletion, so it never points at a deleted manager.
    SetManagerInSlot(kTimeManagerSlot, m_Previous);
    DeleteObjectImmediately(m_Time);
}

void TestClock::Advance(double seconds)
{
    // The source moves first, because Update is what makes the manager read it; each call is one
    // frame.
    kestrum::test::ManualClock::now += seconds;
    m_Time->Update();
}

double TestClock::Now() const
{
    return m_Time->GetCurTime();
}

void LegacyAnimationTest::SetUp()
{
    SceneGraphTest::SetUp();
    InstallLegacyAnimation();
    m_Clock = std::make_unique<TestClock>();
}

void LegacyAnimationTest::TearDown()
{
    // The clock goes last, so the time manager is still in its slot while the base class tears
    // down. Clearing m_Roots drops pointers and deletes nothing.
    SceneGraphTest::TearDown();
    m_Roots.clear();
    m_Clock.reset();
}

TestClips::~TestClips()
{
    for (AnimationClip* clip : m_Clips)
        DeleteObjectImmediately(clip);
}

// The clip belongs to this object, so the returned reference holds until the TestClips is
// destroyed.
AnimationClip& TestClips::New(const std::string& name, bool legacy)
{
    auto* clip = static_cast<AnimationClip*>(
        ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    clip->SetName(name.c_str());
    clip->SetLegacy(legacy);
    m_Clips.push_back(clip);
    return *clip;
}

void AddPositionCurve(AnimationClip& clip, const std::string& path, const std::vector<VectorKey>& keys)
{
    AnimationClip::Vector3Curve record;
    record.path.SetText(path.c_str(), MemoryLabel::Animation);
    for (const VectorKey& key : keys)
        record.curve.GetKeys().push_back(KeyframeTpl<Vector3f>(key.time, key.value));
    // The slopes are set before the record is copied into the clip, and the notification follows
    // the copy, so listeners find the finished curve.
    MakeLinear(record.curve);
    clip.GetPositionCurves().push_back(record);
    clip.NotifyClipModified();
}

void AddFloatCurve(AnimationClip& clip, const std::string& path, int32_t classID, const std::string& attribute,
                   const std::vector<LineKey>& keys)
{
    AnimationClip::FloatCurve record;
    record.path.SetText(path.c_str(), MemoryLabel::Animation);
    record.attribute.SetText(attribute.c_str(), MemoryLabel::Animation);
    record.classID = classID;
    for (const LineKey& key : keys)
        record.curve.GetKeys().push_back(KeyframeTpl<float>(key.time, key.value));
    MakeLinear(record.curve);
    clip.GetFloatCurves().push_back(record);
    clip.NotifyClipModified();
}

void AddEvent(AnimationClip& clip, float time, const std::string& function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function.c_str();
    // Events are appended in call order and are not sorted here.
    clip.GetEvents().push_back(event);
    clip.NotifyClipModified();
}

Kestrum::GameObject& LegacyAnimationTest::NewRoot(const char* name)
{
    Kestrum::GameObject* root = kestrum::test::NewGameObject(name);
    m_Roots.push_back(root);
    return *root;
}

Kestrum::GameObject& LegacyAnimationTest::NewChild(Kestrum::GameObject& parent, const char* name)
{
    Kestrum::GameObject* child = kestrum::test::NewGameObject(name);
    kestrum::test::TransformOf(*child).SetParent(&kestrum::test::TransformOf(parent), false);
    return *child;
}

// The list refers to clips by instance ID and does not own them. The first clip also becomes the
// default one; an empty list leaves the default unset. Both are filled in before AwakeFromLoad, so
// the component wakes with its clips complete.
Animation& AddAnimation(Kestrum::GameObject& gameObject, const std::vector<AnimationClip*>& clips)
{
    auto* animation = kestrum::test::AddNewComponent<Animation>(gameObject);
    for (AnimationClip* clip : clips)
        animation->GetClipList().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    if (!clips.empty())
        animation->SetClip(clips.front()->GetInstanceID());
    animation->AwakeFromLoad(4);
    return *animation;
}
}
