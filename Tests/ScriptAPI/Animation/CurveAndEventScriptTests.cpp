// Curves and keys as script code builds them, and the event record's accessors and marshalling.

#include "Platform/Corvane/RecordMarshalling.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/AnimationEvent.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace curve_and_event_script_tests
{
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using KestrumEngine::AnimationCurve;
using KestrumEngine::AnimationEvent;
using KestrumEngine::Keyframe;

class CurveAndEventScriptTest : public kestrum::test::GameFixture
{
};

// Reads the times back through the script key array in the order the curve holds them, so
// comparing the result checks sorting as well as content.
std::vector<float> Times(AnimationCurve* curve)
{
    std::vector<float> times;
    corvane::Array<Keyframe>* keys = curve->get_keys();
    for (int64_t i = 0; i < keys->get_Length(); ++i)
        times.push_back((*keys)[i].time);
    return times;
}

TEST_F(CurveAndEventScriptTest, AddKeyReturnsTheNewIndexOrMinusOneForATimeAlreadyKeyed)
{
    // The rows share this one curve and their order matters. From keys 0 and 1, adding 0.5 lands
    // at index 1, repeating 1 or 0 changes nothing, 2 is appended at index 3, and -1 goes in at
    // index 0 and shifts the rest up.
    AnimationCurve* curve = AnimationCurve::SmoothCurve(0.0f, 0.0f, 1.0f, 1.0f);
    const struct
    {
        float time;
        int32_t index;
        std::vector<float> times;
    } rows[] = {
        {0.5f, 1, {0.0f, 0.5f, 1.0f}},
        {1.0f, -1, {0.0f, 0.5f, 1.0f}},
        {0.0f, -1, {0.0f, 0.5f, 1.0f}},
        {2.0f, 3, {0.0f, 0.5f, 1.0f, 2.0f}},
        {-1.0f, 0, {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.time);
        // The value 7 is arbitrary, since only the index and the times are checked.
        EXPECT_EQ(curve->AddKey(row.time, 7.0f), row.index);
        EXPECT_EQ(Times(curve), row.times);
    }
}

TEST_F(CurveAndEventScriptTest, ASmoothCurveHasTwoKeysWithFlatSlopes)
{
    AnimationCurve* curve = AnimationCurve::SmoothCurve(0.0f, 0.0f, 1.0f, 1.0f);
    corvane::Array<Keyframe>* keys = curve->get_keys();
    ASSERT_EQ(keys->get_Length(), 2);
    EXPECT_EQ((*keys)[0].inSlope, 0.0f);
    EXPECT_EQ((*keys)[0].outSlope, 0.0f);
    EXPECT_EQ((*keys)[1].inSlope, 0.0f);
    EXPECT_EQ((*keys)[1].outSlope, 0.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.5f) << "symmetric about the middle";
    // A cubic with flat ends follows 3t² - 2t³, which at 0.1 gives 0.028, well under the 0.1 of a
    // straight line.
    EXPECT_LT(curve->Evaluate(0.1f), 0.1f) << "at rest at the start";
}

TEST_F(CurveAndEventScriptTest, KeysWithoutSlopesAreFlatAndHaveOneTangentKind)
{
    Keyframe key = Keyframe::Make(1.0f, 2.0f);
    EXPECT_EQ(key.get_inSlope(), 0.0f);
    EXPECT_EQ(key.get_outSlope(), 0.0f);
    // The setter is accepted but has no effect: the kind reads back as 0 whatever was written.
    key.set_tangentKind(3);
    EXPECT_EQ(key.get_tangentKind(), 0);
    key.set_outSlope(4.0f);
    // The third and fourth arguments of Make are the incoming and outgoing slope, so the 4 must
    // arrive in outSlope.
    EXPECT_EQ(Keyframe::Make(1.0f, 2.0f, 0.0f, 4.0f).outSlope, key.outSlope);
}

TEST_F(CurveAndEventScriptTest, KeysWithANonFiniteTimeOrValueAreDroppedByTheConstructor)
{
    // The keys are deliberately out of order. Entry 1 has a NaN time and entry 2 an infinite
    // value, so two of the four survive, and they come back sorted as 0 and 2.
    auto* keys = corvane::Array<Keyframe>::New(4);
    (*keys)[0] = Keyframe::Make(2.0f, 1.0f);
    (*keys)[1] = Keyframe::Make(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    (*keys)[2] = Keyframe::Make(1.0f, -std::numeric_limits<float>::infinity());
    (*keys)[3] = Keyframe::Make(0.0f, 1.0f);
    // NewObject is followed by an explicit Construct call, which is where the key array is handed
    // over and filtered.
    auto* curve = static_cast<AnimationCurve*>(corvane::NewObject(corvane::ClassOf<AnimationCurve>()));
    curve->Construct(keys);
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 2.0f}));
}

TEST_F(CurveAndEventScriptTest, ANewEventHashesAndItsOlderNameSharesTheTextParameter)
{
    AnimationEvent* event = AnimationEvent::New();
    EXPECT_EQ(event->get_functionName()->ToUtf8(), "");
    EXPECT_EQ(event->get_data()->ToUtf8(), "");
    // The hash is 33 times the function name's hash plus the hash of the time, 0 for a new event.
    // It is computed unsigned because the product may wrap, which would be undefined for signed
    // integers.
    const uint32_t expected = 33u * static_cast<uint32_t>(corvane::String::Empty()->GetHashCode()) +
                              static_cast<uint32_t>(KestrumEngine::FloatHash(0.0f));
    EXPECT_EQ(event->GetHash(), static_cast<int32_t>(expected));
    // data and stringParameter are two names for one field: writing through either shows up in the
    // other, and the checks go both ways.
    event->set_data(corvane::String::New("a"));
    EXPECT_EQ(event->get_stringParameter()->ToUtf8(), "a");
    event->set_stringParameter(corvane::String::New("b"));
    EXPECT_EQ(event->get_data()->ToUtf8(), "b");
    // The name's hash is taken without a null test, so a null function name raises an exception
    // rather than counting as empty.
    event->set_functionName(nullptr);
    EXPECT_EQ(RaisedExceptionName([&] { event->GetHash(); }), "NullReferenceException");
}

TEST_F(CurveAndEventScriptTest, SourceAccessorsLogWhenTheEventCameFromElsewhere)
{
    AnimationEvent* event = AnimationEvent::New();
    EXPECT_FALSE(event->get_fromLegacyAnimation());
    EXPECT_FALSE(event->get_fromAnimator());
    // The error count is a running total, so each check takes a count beforehand and looks at the
    // difference.
    int before = ErrorsContaining("AnimationEvent was not fired");
    EXPECT_EQ(event->get_sourceState(), nullptr);
    EXPECT_EQ(ErrorsContaining("AnimationEvent was not fired") - before, 1);
    // Marks the event as fired by the animator. The state and clip info getters now answer
    // silently, while get_sourceState, which belongs to the legacy animation, still logs.
    event->source = AnimationEvent::kFiredByAnimator;
    event->sourceStateInfo.fullPathHash = 42;
    before = ErrorsContaining("AnimationEvent was not fired");
    EXPECT_TRUE(event->get_fromAnimator());
    EXPECT_EQ(event->get_sourceStateInfo().fullPathHash, 42);
    event->get_sourceClipInfo();
    EXPECT_EQ(ErrorsContaining("AnimationEvent was not fired") - before, 0);
    event->get_sourceState();
    EXPECT_EQ(ErrorsContaining("AnimationEvent was not fired") - before, 1);
}

TEST_F(CurveAndEventScriptTest, AnEventCannotBeMarshalledEitherWay)
{
    AnimationEvent* event = AnimationEvent::New();
    const corvane::Class& type = corvane::ClassOf<AnimationEvent>();
    // A size of 0 is the answer for a type that cannot be marshalled; here no exception is raised,
    // unlike in the two copies below.
    EXPECT_EQ(corvane::GetNativeRecordSize(type), 0u);
    char native[256] = {};
    // Marshalling works on the fields alone, so the pointer steps over the object header that
    // precedes them.
    void* record = reinterpret_cast<char*>(event) + sizeof(corvane::Object);
    const std::string refusal = "MarshalDirectiveException: Cannot marshal field 'm_ObjectReferenceParameter' of type "
                                "'AnimationEvent': Reference type field marshaling is not supported.";
    // Both directions must refuse with the same text, naming the first field that blocks the copy.
    EXPECT_EQ(RaisedExceptionText([&] { corvane::MarshalRecordToNative(type, record, native); }), refusal);
    EXPECT_EQ(RaisedExceptionText([&] { corvane::MarshalRecordFromNative(type, native, record); }), refusal);
}
}
