/*
 * Checks the memory layout and defaults of UIVertex, the stateless RectDriverTracker, the
 * placeholder handling of ScriptStringUtil::Format, and the equality, truth and hash rules of
 * TrackedNativeReference. The reference tests need a class of their own, so NativeState is defined
 * for the script runtime and Tracked builds its objects with a chosen number in m_Ptr. Those
 * numbers stand for no real record: the tests care only about how they compare and hash.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/ScriptStringUtil.h"
#include "ScriptAPI/Objects/TrackedNativeReference.h"
#include "ScriptAPI/UI/RectDriverTracker.h"
#include "ScriptAPI/UI/UIVertex.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace kestrum::test;
using KestrumEngine::TrackedNativeReference;
using KestrumEngine::UIVertex;

namespace SmallRecordTestClasses
{
// A script API object that stands for a native record, as the legacy animation's states do.
class NativeState : public TrackedNativeReference
{
    CORVANE_CLASS(NativeState, TrackedNativeReference)
};
}

CORVANE_DEFINE_CLASS(SmallRecordTestClasses::NativeState, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Tests",
                     "NativeState", corvane::kClassPublic)

namespace
{
class SmallRecordsTest : public ScriptMathTest
{
};

TEST_F(SmallRecordsTest, AVertexIsSixtyBytesInStreamOrder)
{
    // The fields follow each other without padding: position 12 bytes, normal 12, color 4, uv0 8,
    // uv1 8 and tangent 16 make 60. Each offset below is the sum of the sizes before it, so
    // tangent starts at 12 + 12 + 4 + 8 + 8 = 44.
    EXPECT_EQ(corvane::ClassOf<UIVertex>().GetArrayElementSize(), 60u);
    EXPECT_EQ(offsetof(UIVertex, normal), 12u);
    EXPECT_EQ(offsetof(UIVertex, color), 24u);
    EXPECT_EQ(offsetof(UIVertex, uv0), 28u);
    EXPECT_EQ(offsetof(UIVertex, uv1), 36u);
    EXPECT_EQ(offsetof(UIVertex, tangent), 44u);
}

TEST_F(SmallRecordsTest, TheDefaultVertexIsWhiteFacingTheViewer)
{
    const UIVertex vertex = UIVertex::GetDefaultVertex();
    EXPECT_EQ(vertex.position.x, 0.0f);
    EXPECT_EQ(vertex.position.z, 0.0f);
    EXPECT_EQ(vertex.normal.z, -1.0f);
    EXPECT_EQ(vertex.normal.x, 0.0f);
    for (uint8_t channel : {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a})
        EXPECT_EQ(channel, 255);
    EXPECT_EQ(vertex.uv0.x, 0.0f);
    EXPECT_EQ(vertex.uv1.y, 0.0f);
    EXPECT_EQ(vertex.tangent.x, 1.0f);
    EXPECT_EQ(vertex.tangent.w, -1.0f);
    EXPECT_EQ(UIVertex::GetDefaultTangent().w, -1.0f);
    EXPECT_EQ(UIVertex::GetDefaultColor().a, 255);
}

TEST_F(SmallRecordsTest, TheRectDriverTrackerKeepsNothing)
{
    KestrumEngine::RectDriverTracker tracker{};
    tracker.Add(nullptr, nullptr, 0x7F);
    tracker.Clear();
    // The empty field list is the real proof that nothing is kept. The calls above only show that
    // null arguments and a Clear are accepted.
    EXPECT_TRUE(corvane::ClassOf<KestrumEngine::RectDriverTracker>().GetFields().empty());
}

TEST_F(SmallRecordsTest, FormatFillsThePlaceholdersFromTheArguments)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = corvane::String::New("x");
    (*arguments)[1] = corvane::String::New("y");
    // The placeholders stand in reverse order, so the number has to pick the argument: {1} gives
    // "y" and {0} gives "x".
    EXPECT_EQ(KestrumEngine::ScriptStringUtil::Format(corvane::String::New("({1}, {0})"), arguments)->ToUtf8(),
              "(y, x)");
    // Two arguments have the indices 0 and 1, so {2} is the first index past the end.
    EXPECT_EQ(
        RaisedExceptionName([&] { KestrumEngine::ScriptStringUtil::Format(corvane::String::New("{2}"), arguments); }),
        "FormatException");
}

// An address of 0 still gives a real script object, one whose m_Ptr is null. That is a different
// input from a null TrackedNativeReference, and the tests below need both.
TrackedNativeReference* Tracked(uintptr_t address)
{
    auto* reference = static_cast<TrackedNativeReference*>(
        corvane::NewObject(corvane::ClassOf<SmallRecordTestClasses::NativeState>()));
    reference->m_Ptr = reinterpret_cast<void*>(address);
    return reference;
}

TEST_F(SmallRecordsTest, TrackedReferencesCompareByTheirAddresses)
{
    TrackedNativeReference* zero = Tracked(0);
    TrackedNativeReference* live = Tracked(0x1000);
    TrackedNativeReference* sameAddress = Tracked(0x1000);
    TrackedNativeReference* other = Tracked(0x2000);
    // A null reference and an object with address 0 count as equal whichever side they stand on.
    // Otherwise the address decides, not the identity of the object: two objects at 0x1000 are
    // equal.
    const struct
    {
        const char* what;
        TrackedNativeReference* a;
        TrackedNativeReference* b;
        bool equal;
    } cases[] = {
        {"null and null", nullptr, nullptr, true},      {"zero address and null", zero, nullptr, true},
        {"null and zero address", nullptr, zero, true}, {"live and null", live, nullptr, false},
        {"null and live", nullptr, live, false},        {"two objects at one address", live, sameAddress, true},
        {"two addresses", live, other, false},          {"zero and live", zero, live, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrackedNativeReference::op_Equality(c.a, c.b), c.equal);
        EXPECT_EQ(TrackedNativeReference::op_Inequality(c.a, c.b), !c.equal);
    }
    EXPECT_FALSE(TrackedNativeReference::op_Implicit(nullptr));
    EXPECT_FALSE(TrackedNativeReference::op_Implicit(zero));
    EXPECT_TRUE(TrackedNativeReference::op_Implicit(live));

    // Equals casts the other object by a type test: another class counts as null.
    corvane::String* text = corvane::String::New("state");
    // The string becomes null in the cast, and null equals a zero address but not 0x1000.
    EXPECT_TRUE(zero->Equals(text));
    EXPECT_FALSE(live->Equals(text));
    EXPECT_TRUE(live->Equals(sameAddress));
    EXPECT_TRUE(zero->Equals(nullptr));
}

TEST_F(SmallRecordsTest, ATrackedReferenceHashesTheLowWordOfItsAddress)
{
    // The low 32 bits are 0x9ABCDEF0. Their top bit is set, so the expected hash is the negative
    // number -1698898192.
    EXPECT_EQ(Tracked(0x123456789ABCDEF0ull)->GetHashCode(), static_cast<int32_t>(0x9ABCDEF0u));
    EXPECT_EQ(Tracked(0)->GetHashCode(), 0);
}
}
