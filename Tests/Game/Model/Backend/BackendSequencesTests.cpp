// The backend helpers' lazy sequences: the empty one, the flattened one over [[1, 2], [], [3]],
// and the single-use enumerator rules they share.

#include "Game/Model/Backend/BackendSequences.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace backend_sequences_tests
{
using Inner = FlattenedBackendSequence::Inner;
using Outer = FlattenedBackendSequence::Outer;

// Both helpers are static and keep no state, so a test may build and walk several sequences side
// by side.
class BackendSequencesTest : public kestrum::test::GameFixture
{
protected:
    static Inner* InnerOf(std::initializer_list<const char*> texts)
    {
        Inner* inner = Inner::New();
        for (const char* text : texts)
            inner->Add(corvane::String::New(text));
        return inner;
    }
    // Drains the enumerator by calling MoveNext before every get_Current. That uses it up, so a
    // second walk needs a new GetEnumerator call. The cast to String is unchecked, so it suits
    // only sequences of strings.
    static std::vector<std::string> Walk(BackendSequence* enumerator)
    {
        std::vector<std::string> seen;
        while (enumerator->MoveNext())
            seen.push_back(static_cast<corvane::String*>(enumerator->get_Current())->ToUtf8());
        return seen;
    }
};

TEST_F(BackendSequencesTest, TheEmptySequenceAnswersFalseAtOnce)
{
    EmptyBackendSequence* empty = EmptyBackendSequence::New();
    BackendSequence* enumerator = empty->GetEnumerator();
    EXPECT_EQ(enumerator, empty);
    EXPECT_FALSE(enumerator->MoveNext());
    // Asked twice because reaching the end must be stable: a further call may not restart the
    // sequence or raise.
    EXPECT_FALSE(enumerator->MoveNext());
}

TEST_F(BackendSequencesTest, FlatteningYieldsEveryInnerElementInOrderAndSkipsEmptyAndMissingLists)
{
    Outer* outer = Outer::New();
    outer->Add(InnerOf({"1", "2"}));
    outer->Add(InnerOf({}));
    // A null inner list stands for a missing one and must be passed over like the empty list
    // before it, so the walk goes from "2" straight to "3".
    outer->Add(nullptr);
    outer->Add(InnerOf({"3"}));
    FlattenedBackendSequence* sequence = FlattenedBackendSequence::New(outer);
    BackendSequence* first = sequence->GetEnumerator();
    EXPECT_EQ(first, sequence) << "a fresh sequence is its own first enumerator";
    EXPECT_EQ(Walk(first), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(first->MoveNext()) << "finished stays finished";
    // The walk ran through first, which is the same object as sequence, so its state shows in
    // sequence's own fields.
    EXPECT_EQ(sequence->outerWalk, nullptr) << "the walks are let go when it finishes";
    EXPECT_EQ(sequence->innerWalk, nullptr);

    BackendSequence* second = sequence->GetEnumerator();
    EXPECT_NE(second, sequence) << "later enumerators are copies";
    EXPECT_EQ(Walk(second), (std::vector<std::string>{"1", "2", "3"}));

    // A null outer list counts as an empty one: the first MoveNext answers false instead of
    // raising.
    EXPECT_TRUE(FlattenedBackendSequence::New(nullptr)->GetEnumerator()->MoveNext() == false);
    EXPECT_TRUE(Walk(FlattenedBackendSequence::New(Outer::New())->GetEnumerator()).empty());
}

TEST_F(BackendSequencesTest, DisposingStopsTheWalkAndResetIsNotSupported)
{
    Outer* outer = Outer::New();
    outer->Add(InnerOf({"a", "b", "c"}));
    FlattenedBackendSequence* sequence = FlattenedBackendSequence::New(outer);
    BackendSequence* enumerator = sequence->GetEnumerator();
    ASSERT_TRUE(enumerator->MoveNext());
    // Only "a" has been read here, so "b" and "c" are still left. The false that follows therefore
    // comes from disposing and not from running out of elements.
    enumerator->Dispose();
    EXPECT_EQ(sequence->innerWalk, nullptr);
    EXPECT_FALSE(enumerator->MoveNext());
    try
    {
        enumerator->Reset();
        // Reached only if Reset returns normally, which would otherwise let the test pass without
        // any exception.
        ADD_FAILURE() << "reset is not supported";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "NotSupportedException");
    }
}
}
