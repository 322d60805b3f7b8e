// A clip's stored form: the streams every reader reads back, the rotation curves packed or left
// out, the muscle clip blob a writer makes for a clip without one, the upgrades of older stored
// clips, and what a damaged stream or an inconsistent muscle clip leaves behind.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueNames.h"
#include "Tests/Support/Animation/StoredClipStream.h"
#include "Tests/Support/EveryReaderTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RecordingIDFunctor.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;
using namespace stored_clip_stream;

namespace animation_clip_transfer_tests
{
// Runs AnimationClip through writing and reading: a test builds a clip with its setters or takes a
// stream from ClipWithConstantValues, and reads it natively, byte-swapped or through a type tree.
// Damage is made by cutting or patching the bytes at known offsets, while older layouts are made
// by editing the tree and leaving the bytes alone. A plain streamed read leaves the generic
// bindings empty; the converting read rebuilds them and applies the upgrades. Tests of those two
// therefore go through ReadConvertingSlot, with a tree taken from a clip whose layout matches the
// bytes.
class AnimationClipTransferTest : public SerializedFileTestBase
{
};

TEST_F(AnimationClipTransferTest, WriterGivesAClipWithoutMuscleClipTheDefaultBlob)
{
    Produced<AnimationClip> clip;
    const Bytes bytes = StreamedDataOf(*clip);
    ASSERT_EQ(bytes.size(), kEmptyStoredClipBytes);
    // The stored size stays 0 although a full blob follows, so a reader can't take 0 to mean that
    // there are no blob bytes to consume.
    EXPECT_EQ(GetInt(bytes, kMuscleClipSizeOffset), 0u);
    EXPECT_EQ(GetFloat(bytes, kStartTimeOffset), 0.0f);
    EXPECT_EQ(GetFloat(bytes, kStartTimeOffset + 4), 1.0f);
    // The array is stored as a 4-byte count and then its entries, so entry i sits at 4 + 4 * i and
    // the last one, 154, at 620. Each entry reads back as -1 when taken as signed.
    ASSERT_EQ(GetInt(bytes, kIndexArrayOffset), 155u);
    for (size_t i = 0; i < 155; ++i)
        EXPECT_EQ(GetInt(bytes, kIndexArrayOffset + 4 + 4 * i), 0xFFFFFFFFu) << i;
    // The flags take one byte each, so ten of them compare as one block; only the eighth is set by
    // default.
    const uint8_t expectedFlags[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(0, std::memcmp(&bytes[kFlagsOffset], expectedFlags, sizeof(expectedFlags)));
    // The identity start transform: scale (1, 1, 1, 1) after position and rotation.
    const size_t startX = kBlobOffset + kHumanPoseBytes;
    // Offsets 28 and 32 are the eighth and ninth floats of the transform.
    EXPECT_EQ(GetFloat(bytes, startX + 28), 1.0f);
    EXPECT_EQ(GetFloat(bytes, startX + 32), 1.0f);
    // The clip keeps the blob but still counts as having none.
    EXPECT_EQ(clip->GetMuscleClipSize(), 0u);
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
    // A second write must give the same bytes. The blob made by the first write is still held by
    // the clip, and it must change neither the stored size nor the contents.
    EXPECT_EQ(StreamedDataOf(*clip), bytes);
}

TEST_F(AnimationClipTransferTest, EveryReaderReadsCurvesEventsAndSettings)
{
    Produced<AnimationClip> clip;
    clip->SetName("Walk");
    clip->SetLegacy(true);
    clip->SetSampleRate(30.0f);
    clip->SetWrapMode(2);
    AnimationClip::QuaternionCurve rotation;
    rotation.path.SetText("Hips", MemoryLabel::String);
    rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    // A quarter turn about y: both non-zero components are 0.7071068, whose squares add up to 1.
    // The y component is later compared exactly, which works because this clip doesn't ask for
    // compression.
    rotation.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f)));
    clip->GetRotationCurves().push_back(rotation);
    AnimationClip::FloatCurve value;
    value.attribute.SetText("m_Intensity", MemoryLabel::String);
    value.path.SetText("Lamp", MemoryLabel::String);
    value.classID = 108;
    value.curve.AddKey(KeyframeTpl<float>(0.25f, 2.0f));
    clip->GetFloatCurves().push_back(value);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    event.intParameter = 7;
    clip->GetEvents().push_back(event);
    const Bytes bytes = StreamedDataOf(*clip);

    // The lambda checks the clip that a reader produced. An ASSERT in it returns from the lambda
    // only, and each size is asserted before the first index into that list.
    ExpectEveryReaderReadsBack<AnimationClip>(bytes, [](AnimationClip& read) {
        EXPECT_STREQ(read.GetName(), "Walk");
        EXPECT_TRUE(read.GetLegacy());
        EXPECT_EQ(read.GetSampleRate(), 30.0f);
        EXPECT_EQ(read.GetWrapMode(), 2);
        ASSERT_EQ(read.GetRotationCurves().size(), 1u);
        EXPECT_STREQ(read.GetRotationCurves()[0].path.GetText(), "Hips");
        ASSERT_EQ(read.GetRotationCurves()[0].curve.GetKeyCount(), 2u);
        EXPECT_EQ(read.GetRotationCurves()[0].curve.GetKeys()[1].value.y, 0.7071068f);
        ASSERT_EQ(read.GetFloatCurves().size(), 1u);
        EXPECT_STREQ(read.GetFloatCurves()[0].attribute.GetText(), "m_Intensity");
        EXPECT_EQ(read.GetFloatCurves()[0].classID, 108);
        ASSERT_EQ(read.GetEvents().size(), 1u);
        EXPECT_STREQ(read.GetEvents()[0].functionName.c_str(), "Step");
        EXPECT_EQ(read.GetEvents()[0].intParameter, 7);
        // The last rotation key is at 1 second, later than the float key at 0.25 and the event at
        // 0.5.
        EXPECT_EQ(read.GetLength(), 1.0f);
    });
}

TEST_F(AnimationClipTransferTest, CompressedRotationsArePackedOrLeftOutByTheOption)
{
    Produced<AnimationClip> clip;
    clip->SetCompressed(true);
    AnimationClip::QuaternionCurve rotation;
    // The time is chosen to show how packing loses precision: 0.016 is 1.6 hundredths of a second
    // and comes back as 0.01. The fraction is cut off, since rounding would have given 0.02.
    rotation.curve.AddKey(KeyframeTpl<Quaternionf>(0.016f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    rotation.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    clip->GetRotationCurves().push_back(rotation);

    const Bytes packed = StreamedDataOf(*clip);
    Produced<AnimationClip> read;
    ReadStreamed<StreamedReader>(*read, packed);
    // The packed curve comes back in the ordinary rotation list, so code that uses a loaded clip
    // needn't know how the curve was stored.
    ASSERT_EQ(read->GetRotationCurves().size(), 1u);
    EXPECT_FLOAT_EQ(read->GetRotationCurves()[0].curve.GetKeys()[0].time, 0.01f);

    // With the option, neither the stream nor the tree carries the packed curves.
    const Bytes dropped = StreamedDataOf(*clip, kCollectingReferences);
    Produced<AnimationClip> empty;
    const Bytes emptyBytes = StreamedDataOf(*empty);
    // An empty clip still spends 4 bytes on the count of the packed array. Being exactly 4 bytes
    // shorter means that the whole field is gone, and also that the two keys were not moved into
    // the plain rotation array, which would have made the stream longer.
    EXPECT_EQ(dropped.size(), emptyBytes.size() - 4);
    const std::vector<std::string> withOption = DescribeTree(TreeOf(*clip, kCollectingReferences));
    const std::vector<std::string> without = DescribeTree(TreeOf(*clip));
    // Counts the lines that contain the field name; each comparison adds 0 or 1.
    const auto names = [](const std::vector<std::string>& lines) {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find("m_CompressedRotationCurves") != std::string::npos;
        return count;
    };
    // The tree must drop the field along with the stream. If it still listed the field, a read
    // guided by the tree would look for 4 bytes that were never written, and the fields after it
    // would be misread.
    EXPECT_EQ(names(withOption), 0);
    EXPECT_EQ(names(without), 1);
}

// Bindings the converting read rebuilds from the muscle clip's values; streamed reads rebuild none.
TEST_F(AnimationClipTransferTest, ConvertingReadRebuildsBindingsFromTheValues)
{
    const uint32_t positionX = halvorn::GetValueNameId(halvorn::kPositionXValueName);
    // The components of a position follow one another in the table of value names, so the index of
    // x plus 1 names y.
    const uint32_t positionY = halvorn::GetValueNameId(halvorn::kPositionXValueName + 1);
    const uint32_t quaternionX = halvorn::GetValueNameId(halvorn::kQuaternionXValueName);
    struct Case
    {
        const char* name;
        // A stored value gives its ID, the ID of its value name, its kind, and its index among the
        // values of that kind.
        std::vector<StoredValue> values;
        std::vector<std::pair<uint32_t, uint16_t>> bindings; // attribute, class
    };
    // In the first case seven values give two bindings: the three under ID 11, led by position x,
    // become attribute 1 on class 4, and the four under ID 12, led by quaternion x, become
    // attribute 2 on class 4. In the second case a lone y component starts no group, so it becomes
    // one binding that keeps its own ID, 21, as the attribute and gets class 95.
    const Case cases[] = {
        {"a position then a rotation",
         {{11, positionX, 0, 0},
          {11, positionY, 0, 1},
          {11, 0, 0, 2},
          {12, quaternionX, 0, 3},
          {12, 0, 0, 4},
          {12, 0, 0, 5},
          {12, 0, 0, 6}},
         {{1, 4}, {2, 4}}},
        {"a group's second component alone", {{21, positionY, 0, 0}}, {{21, 95}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Bytes bytes = ClipWithConstantValues(test.values);
        Produced<AnimationClip> source;
        ReadStreamed<StreamedReader>(*source, bytes);
        ASSERT_NE(source->GetMuscleClip(), nullptr);
        EXPECT_TRUE(source->GetBindingConstant().genericBindings.empty());
        // The tree describes the layout a clip is written in now, which is also the layout of the
        // bytes, so the converting read can be guided by it.
        const TypeTree tree = TreeOf(*source);

        Produced<AnimationClip> converted;
        ReadConvertingSlot(*converted, tree, bytes);
        const std::vector<GenericBinding>& bindings = converted->GetBindingConstant().genericBindings;
        // Equal sizes are required before the loop, which indexes the expected list with the index
        // of the actual one.
        ASSERT_EQ(bindings.size(), test.bindings.size());
        for (size_t i = 0; i < bindings.size(); ++i)
        {
            EXPECT_EQ(bindings[i].attribute, test.bindings[i].first) << i;
            EXPECT_EQ(bindings[i].classID, test.bindings[i].second) << i;
        }
    }
}

TEST_F(AnimationClipTransferTest, OlderStoredClipsAreUpgradedByTheConvertingRead)
{
    Produced<AnimationClip> source;
    // The first curve is the one an upgrade renames. The second has a similar name but another
    // class, and must keep its name under every version tried.
    for (auto [attribute, classID] : {std::pair{"MotionQ.w", 95}, std::pair{"MotionT.x", 4}})
    {
        AnimationClip::FloatCurve record;
        record.attribute.SetText(attribute, MemoryLabel::String);
        record.classID = classID;
        record.curve.AddKey(KeyframeTpl<float>(0.0f, 1.0f));
        source->GetFloatCurves().push_back(record);
    }
    const Bytes bytes = StreamedDataOf(*source);
    struct Case
    {
        uint16_t version;
        const char* firstAttribute;
        bool legacy;
    };
    // Version 4 gets both upgrades, the rename to RootQ.w and the legacy mark; version 5 gets the
    // legacy mark alone; version 6 gets neither. The source never sets the legacy flag and version
    // 6 reads it as false, so the true of the older two comes from the upgrade.
    for (const Case& test : {Case{4, "RootQ.w", true}, Case{5, "MotionQ.w", true}, Case{6, "MotionQ.w", false}})
    {
        SCOPED_TRACE(test.version);
        TypeTree tree = TreeOf(*source);
        // The bytes are the same in all three cases. Only the version on the root node differs, so
        // that number alone selects the upgrades.
        tree.GetNode(0).version = test.version;
        Produced<AnimationClip> read;
        ReadConvertingSlot(*read, tree, bytes);
        ASSERT_EQ(read->GetFloatCurves().size(), 2u);
        EXPECT_STREQ(read->GetFloatCurves()[0].attribute.GetText(), test.firstAttribute);
        EXPECT_STREQ(read->GetFloatCurves()[1].attribute.GetText(), "MotionT.x");
        // Without a stored animation type, an older clip belongs to the legacy system.
        EXPECT_EQ(read->GetLegacy(), test.legacy);
    }
}

TEST_F(AnimationClipTransferTest, AMuscleClipWhoseValuesAreMisnumberedIsDroppedWithAnError)
{
    // Both values are of kind 0 and both claim index 0, where the second should have index 1. The
    // damaged stream test below uses the same two IDs with indices 0 and 1, and its uncut stream
    // is accepted.
    const Bytes bytes = ClipWithConstantValues({{1, 0, 0, 0}, {2, 0, 0, 0}});
    LogEntryRecorder log;
    Produced<AnimationClip> read;
    ReadStreamed<StreamedReader>(*read, bytes);
    EXPECT_EQ(read->GetMuscleClip(), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_THAT(log.Entries()[0].message, ::testing::HasSubstr("muscle clip is dropped"));
}

// Cut anywhere, or with a count far past the bytes, a stream reads without a muscle clip, with an
// error, and the editable fields read before the damage stay.
TEST_F(AnimationClipTransferTest, DamagedStreamsLeaveNoMuscleClip)
{
    // The uncut stream is read first and must give a muscle clip. Without that check, a null
    // result further down could come from the sample data instead of the damage.
    const Bytes whole = ClipWithConstantValues({{1, 0, 0, 0}, {2, 0, 0, 1}});
    {
        Produced<AnimationClip> read;
        ReadStreamed<StreamedReader>(*read, whole);
        ASSERT_NE(read->GetMuscleClip(), nullptr);
    }
    std::vector<Bytes> damaged;
    // Each number is how many bytes are kept. The cuts fall just inside the blob, at two depths of
    // the clip within it, and 20 bytes before the end of the stream.
    for (size_t cut : {kBlobOffset + 10, kClipOffset + 4, kClipOffset + 40, whole.size() - 20})
        damaged.emplace_back(whole.begin(), whole.begin() + cut);
    Bytes huge = whole;
    // 0x40000000 floats of 4 bytes need 2^32 bytes, which wraps to 0 in 32-bit arithmetic. A
    // bounds check that multiplied in 32 bits would let this count through.
    PutInt(huge, kClipOffset + 28, 0x40000000u); // the constant count
    damaged.push_back(huge);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        SCOPED_TRACE(i);
        LogEntryRecorder log;
        Produced<AnimationClip> read;
        bool outOfBounds = false;
        ReadStreamed<StreamedReader>(*read, damaged[i], kNoTransferOptions, MemoryLabel::BaseObject, kTestBlockSize,
                                     &outOfBounds);
        EXPECT_EQ(read->GetMuscleClip(), nullptr);
        EXPECT_GE(log.Count(), 1);
        // The sample rate is stored ahead of the muscle clip, so its bytes are whole in every
        // damaged stream.
        EXPECT_EQ(read->GetSampleRate(), 60.0f);
    }
}

TEST_F(AnimationClipTransferTest, EventsStoredOutOfOrderAreSortedWithAWarning)
{
    Produced<AnimationClip> source;
    // The events go straight into the list in this order and are written as they stand; had the
    // writer sorted them, the read would have nothing to warn about. The one log entry covers the
    // whole list, not each misplaced event.
    for (float time : {0.9f, 0.2f, 0.5f})
    {
        AnimationEvent event;
        event.time = time;
        source->GetEvents().push_back(event);
    }
    const Bytes bytes = StreamedDataOf(*source);
    LogEntryRecorder log;
    Produced<AnimationClip> read;
    ReadStreamed<StreamedReader>(*read, bytes);
    ASSERT_EQ(read->GetEvents().size(), 3u);
    EXPECT_EQ(read->GetEvents()[0].time, 0.2f);
    EXPECT_EQ(read->GetEvents()[2].time, 0.9f);
    EXPECT_EQ(log.Count(), 1);
}

// Expects the clip made from the IDs 7, 8 and 9, the first two of kind 1 and the last of kind 2.
// An ASSERT here ends this function only, so the caller still goes on to its next clip.
void ExpectBlobOfThreeConstants(AnimationClip& read)
{
    const halvorn::ClipMuscleConstant* muscle = read.GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    // This is the stored number and not a measurement of the blob: the last test of the file
    // stores 0xF0000000 and gets that back.
    EXPECT_EQ(read.GetMuscleClipSize(), 4096u);
    EXPECT_EQ(muscle->m_StopTime, 1.0f);
    EXPECT_TRUE(muscle->m_KeepOriginalPositionY);
    EXPECT_EQ(muscle->m_IndexArray[154], -1);
    ASSERT_FALSE(muscle->m_Clip.IsNull());
    const halvorn::Clip& clip = *muscle->m_Clip;
    // These values are constants, so the streamed part of the clip has no data at all.
    EXPECT_TRUE(clip.m_StreamedClip.data.IsNull());
    ASSERT_EQ(clip.m_ConstantClip.dataSize, 3u);
    EXPECT_EQ(clip.m_ConstantClip.data[2], 2.5f);
    ASSERT_FALSE(clip.m_Binding.IsNull());
    ASSERT_EQ(clip.m_Binding->m_Count, 3u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray[2].m_ID, 9u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray[2].m_Type, 2u);
    // A non-legacy clip with a muscle clip lasts as long as the muscle clip.
    EXPECT_EQ(read.GetLength(), 1.0f);
}

// Both streamed readers (the converting one adds bindings, above).
TEST_F(AnimationClipTransferTest, BothStreamedReadersReadTheMuscleClipBlob)
{
    // Indices restart for each kind: 7 and 8 are values 0 and 1 of kind 1, and 9 is value 0 of
    // kind 2. Two entries with index 0 are thus valid as long as their kinds differ.
    const Bytes bytes = ClipWithConstantValues({{7, 0, 1, 0}, {8, 0, 1, 1}, {9, 0, 2, 0}});
    Produced<AnimationClip> native;
    ReadStreamed<StreamedReader>(*native, bytes);
    Bytes swapped = bytes;
    const TypeTree tree = TreeOf(*native);
    // Swapping needs the tree to tell how wide each field is, since reversing the bytes in fixed
    // steps would garble strings and one-byte flags. The tree comes from the native read, so that
    // read has to happen first.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    Produced<AnimationClip> other;
    ReadStreamed<SwappedStreamedReader>(*other, swapped, kSwapByteOrder);
    for (AnimationClip* read : {&*native, &*other})
    {
        // Both clips are written again in native order and must match the original bytes, which
        // also covers the fields that the helper doesn't look at.
        EXPECT_EQ(StreamedDataOf(*read), bytes);
        ExpectBlobOfThreeConstants(*read);
    }
}

// A stored fixed-length array longer than its storage fills the storage and no more.
TEST_F(AnimationClipTransferTest, AFixedLengthArrayStoredLongerIsClampedToItsLength)
{
    Bytes bytes = ClipWithConstantValues({});
    const size_t indexArray = kIndexArrayOffset;
    PutInt(bytes, indexArray, 156);
    Bytes extra(4);
    PutInt(extra, 0, 77);
    // The extra entry goes in after the count and the 155 real entries, at 4 + 620 = 624 bytes
    // from the start of the array, which makes the stored count of 156 true.
    bytes.insert(bytes.begin() + indexArray + 4 + 155 * 4, extra.begin(), extra.end());
    Produced<AnimationClip> read;
    ReadStreamed<StreamedReader>(*read, bytes);
    ASSERT_NE(read->GetMuscleClip(), nullptr);
    EXPECT_EQ(read->GetMuscleClip()->m_IndexArray[154], -1);
    // The reader must step over the 156th entry as well as not store it. The 0 here shows that the
    // 77 did not spill into this field.
    EXPECT_EQ(read->GetMuscleClip()->m_ValueArrayDeltaCount, 0u);
}

// A value entry read from data that stores no type for it keeps the type 10 it starts with, which
// no value kind uses, rather than 0.
TEST_F(AnimationClipTransferTest, AValueStoredWithoutItsTypeReadsAsNoKind)
{
    const Bytes bytes = ClipWithConstantValues({{7, 0, 1, 0}});
    Produced<AnimationClip> source;
    ReadStreamed<StreamedReader>(*source, bytes);
    TypeTree tree = TreeOf(*source);
    // An older layout: the entry's type field under another name, so the reader skips it.
    size_t renamed = 0;
    for (size_t i = 0; i < tree.GetNodes().size(); ++i)
        if (std::strcmp(tree.GetString(tree.GetNode(i).name), "m_Type") == 0)
        {
            // Only the name in the tree changes. The stored 1 is still in the bytes, so the reader
            // has to pass over it by its size for the fields behind it to line up.
            tree.SetName(i, "m_Kind");
            ++renamed;
        }
    // With no match the layout would be unchanged, and with more than one some other type would
    // have lost a field too.
    ASSERT_EQ(renamed, 1u);
    Produced<AnimationClip> converted;
    ReadConvertingSlot(*converted, tree, bytes);
    ASSERT_NE(converted->GetMuscleClip(), nullptr);
    const halvorn::Clip& clip = *converted->GetMuscleClip()->m_Clip;
    ASSERT_EQ(clip.m_Binding->m_Count, 1u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray[0].m_ID, 7u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray[0].m_Type, 10u);
}

// The references of a clip, in order: float curve scripts, object keys then scripts, binding
// scripts, the reference curve mapping and the event objects.
TEST_F(AnimationClipTransferTest, TheRemapperVisitsEveryReferenceInOrder)
{
    Produced<AnimationClip> clip;
    AnimationClip::FloatCurve value;
    // The IDs 2 to 8 are handed out in the order in which the visits are expected, so the recorded
    // list should simply count up.
    value.script = PPtr<CorvaneScript>(2);
    clip->GetFloatCurves().push_back(value);
    AnimationClip::PPtrCurve objects;
    objects.curve.push_back({0.0f, PPtr<Object>(3)});
    objects.curve.push_back({1.0f, PPtr<Object>(4)});
    objects.script = PPtr<CorvaneScript>(5);
    clip->GetPPtrCurves().push_back(objects);
    GenericBinding binding;
    binding.script = PPtr<Object>(6);
    clip->GetBindingConstant().genericBindings.push_back(binding);
    clip->GetBindingConstant().pptrCurveMapping.push_back(PPtr<Object>(7));
    AnimationEvent event;
    event.objectReferenceParameter = PPtr<Object>(8);
    clip->GetEvents().push_back(event);

    RecordingIDFunctor functor;
    PPtrRemapper remap(&functor, ReferenceWriteBack::kWriteBack);
    clip->Transfer(remap);
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8}));
    // The functor answers with ten times the ID it is given and the remapper writes the answer
    // back, so event object 8 becomes 80 and the second object key, 4, becomes 40.
    EXPECT_EQ(clip->GetEvents()[0].objectReferenceParameter.GetInstanceID(), 80);
    EXPECT_EQ(clip->GetPPtrCurves()[0].curve[1].value.GetInstanceID(), 40);
}

TEST_F(AnimationClipTransferTest, ClearingTheCurvesDropsTheMuscleClipAndBindingsButKeepsEvents)
{
    const Bytes bytes = ClipWithConstantValues({{21, 0, 0, 0}});
    Produced<AnimationClip> clip;
    // The tree is declared outside the block because it is used after the source clip is gone.
    TypeTree tree;
    {
        Produced<AnimationClip> source;
        ReadStreamed<StreamedReader>(*source, bytes);
        tree = TreeOf(*source);
    }
    // The converting read is needed here, as a streamed one would leave no bindings to clear. The
    // single value has no value name, so it becomes one binding of its own.
    ReadConvertingSlot(*clip, tree, bytes);
    clip->GetEvents().push_back(AnimationEvent());
    ASSERT_NE(clip->GetMuscleClip(), nullptr);
    ASSERT_EQ(clip->GetBindingConstant().genericBindings.size(), 1u);
    EXPECT_TRUE(clip->IsHumanoidMotion()) << "a binding of the animator";

    clip->ClearCurves();
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
    EXPECT_TRUE(clip->GetBindingConstant().genericBindings.empty());
    EXPECT_FALSE(clip->IsHumanoidMotion());
    EXPECT_EQ(clip->GetEvents().size(), 1u);
}

// The eighteen fields in stored order under version 6, the muscle clip at version 2.
TEST_F(AnimationClipTransferTest, TheTypeTreeListsTheFieldsInStoredOrder)
{
    Produced<AnimationClip> clip;
    const TypeTree tree = TreeOf(*clip);
    EXPECT_EQ(tree.GetNode(0).version, 6);
    std::vector<std::string> fields;
    int muscleClipVersion = 0;
    const std::vector<std::string> lines = DescribeTree(tree);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // A line starts with its depth and then the name, so the prefix "1 " picks the direct
        // children of the root. In a line that starts "1 m_Legacy ", the next space is at 10, and
        // 10 - 2 = 8 characters give the name.
        if (lines[i].rfind("1 ", 0) == 0)
            fields.push_back(lines[i].substr(2, lines[i].find(' ', 2) - 2));
        // The type name behind the field name keeps m_MuscleClipSize from matching. Lines and tree
        // nodes share their index, which is how the version is found.
        if (lines[i].find(" m_MuscleClip ClipMuscleConstant") != std::string::npos)
            muscleClipVersion = tree.GetNode(i).version;
    }
    EXPECT_THAT(fields, ::testing::ElementsAre("m_Name", "m_Legacy", "m_Compressed", "m_UseHighQualityCurve",
                                               "m_RotationCurves", "m_CompressedRotationCurves", "m_EulerCurves",
                                               "m_PositionCurves", "m_ScaleCurves", "m_FloatCurves", "m_PPtrCurves",
                                               "m_SampleRate", "m_WrapMode", "m_Bounds", "m_MuscleClipSize",
                                               "m_MuscleClip", "m_ClipBindingConstant", "m_Events"));
    EXPECT_EQ(muscleClipVersion, 2);
}

TEST_F(AnimationClipTransferTest, AStoredSampleRateThatIsNoPositiveNumberReadsAsSixtyWithAWarning)
{
    Produced<AnimationClip> source;
    const Bytes stored = StreamedDataOf(*source);
    // Each value needs its own attention in a range check: NaN compares false with everything, so
    // a test for rate <= 0 misses it, and infinity passes a test for rate > 0.
    for (float rate : {0.0f, -24.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(rate);
        Bytes bytes = stored;
        uint32_t bits;
        // PutInt takes an integer, so the bit pattern of the float is copied over. Converting the
        // value instead would store a different number, and for NaN or infinity the conversion is
        // undefined.
        std::memcpy(&bits, &rate, 4);
        PutInt(bytes, kSampleRateOffset, bits);
        LogEntryRecorder log;
        Produced<AnimationClip> read;
        ReadStreamed<StreamedReader>(*read, bytes);
        EXPECT_EQ(read->GetSampleRate(), 60.0f);
        EXPECT_EQ(log.Count(), 1);
    }
}

// The stored blob size is only a hint: one far past the stream is not reserved, and the blob still reads.
TEST_F(AnimationClipTransferTest, AStoredBlobSizeFarPastTheStreamStillReads)
{
    Bytes bytes = ClipWithConstantValues({{7, 0, 1, 0}});
    // 0xF0000000 is 3.75 GiB, far more than the stream holds. Reserving that much up front could
    // fail before a single field of the blob was read.
    PutInt(bytes, kMuscleClipSizeOffset, 0xF0000000u);
    LogEntryRecorder log;
    Produced<AnimationClip> read;
    ReadStreamed<StreamedReader>(*read, bytes);
    ASSERT_NE(read->GetMuscleClip(), nullptr);
    EXPECT_EQ(read->GetMuscleClipSize(), 0xF0000000u);
    EXPECT_EQ(read->GetMuscleClip()->m_Clip->m_ConstantClip.data[0], 0.5f);
    EXPECT_EQ(log.Count(), 0);
}
}
