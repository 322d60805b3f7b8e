#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Tests/Runtime/Serialization/TransferTestTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace kestrum::test;

namespace
{
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        calls.push_back({instanceID, metaFlags});
        return instanceID == 0 ? 0 : instanceID - 1000;
    }
    std::vector<std::pair<int32_t, uint32_t>> calls;
};

struct WithReferences
{
    BehaviourLayout behaviour;
    std::vector<PPtr<FlareTag>> flares;
    std::map<int32_t, PPtr<FlareTag>> byIndex;
    std::vector<float> values{1.0f, 2.0f};
    AnimationCurve curve;
    PPtr<FlareTag> father;

    static const char* GetTypeString() { return "WithReferences"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(behaviour, "behaviour");
        transfer.Transfer(flares, "flares", kMetaStrongReference);
        transfer.Transfer(byIndex, "byIndex");
        transfer.Transfer(values, "values");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(father, "father", 0x10001);
    }
};

WithReferences MakeValue()
{
    WithReferences value;
    value.behaviour.m_GameObject.SetInstanceID(-12);
    value.flares = {PPtr<FlareTag>(-14), PPtr<FlareTag>(0)};
    value.byIndex[3] = PPtr<FlareTag>(-16);
    value.father.SetInstanceID(-18);
    return value;
}

TEST(PPtrRemapperTest, EveryReferenceIsVisitedWithItsMetaFlags)
{
    WithReferences value = MakeValue();
    RecordingFunctor functor;
    PPtrRemapper remapper(&functor, ReferenceWriteBack::kVisitOnly);
    value.Transfer(remapper);

    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {-12, 0x10041}, {-14, 0x40}, {0, 0x40}, {-16, 0}, {-18, 0x10001},
    };
    EXPECT_EQ(functor.calls, expected);
    EXPECT_EQ(remapper.GetMetaFlagDepth(), 1u) << "the flag stack is back to its single entry";
    EXPECT_EQ(remapper.GetMetaFlags(), 0u);
    // Without write-back nothing changes.
    EXPECT_EQ(value.behaviour.m_GameObject.GetInstanceID(), -12);
    EXPECT_EQ(value.byIndex[3].GetInstanceID(), -16);
}

TEST(PPtrRemapperTest, WriteBackReplacesEveryReference)
{
    WithReferences value = MakeValue();
    RecordingFunctor functor;
    PPtrRemapper remapper(&functor, ReferenceWriteBack::kWriteBack, kCopyingSerializedState);
    value.Transfer(remapper);

    // Copying serialized state leaves the game object link out.
    EXPECT_EQ(functor.calls.size(), 4u);
    EXPECT_EQ(value.behaviour.m_GameObject.GetInstanceID(), -12);
    EXPECT_EQ(value.flares[0].GetInstanceID(), -1014);
    EXPECT_EQ(value.flares[1].GetInstanceID(), 0);
    EXPECT_EQ(value.byIndex[3].GetInstanceID(), -1016);
    EXPECT_EQ(value.father.GetInstanceID(), -1018);
}

TEST(PPtrRemapperTest, PushedFlagsAccumulate)
{
    RecordingFunctor functor;
    PPtrRemapper remapper(&functor, ReferenceWriteBack::kVisitOnly);
    remapper.PushMetaFlag(0x40);
    remapper.PushMetaFlag(0x1);
    EXPECT_EQ(remapper.GetMetaFlags(), 0x41u);
    PPtr<FlareTag> reference(-20);
    remapper.Transfer(reference, "reference");
    remapper.PopMetaFlag();
    EXPECT_EQ(remapper.GetMetaFlags(), 0x40u);
    remapper.PopMetaFlag();
    remapper.PopMetaFlag();
    EXPECT_EQ(remapper.GetMetaFlags(), 0u);
    EXPECT_EQ(remapper.GetMetaFlagDepth(), 1u);
    ASSERT_EQ(functor.calls.size(), 1u);
    EXPECT_EQ(functor.calls[0].second, 0x41u);
}
}
