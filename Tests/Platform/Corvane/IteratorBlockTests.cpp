/*
 * These tests check coroutines that act as script enumerators. A function returning Enumerator
 * yields an IteratorBlock, each MoveNext runs the body to its next co_yield, and get_Current gives
 * the yielded object. Because the coroutine frame holds script references and C++ locals, the
 * tests look at both the collector and the frame's lifetime: references in it survive collections,
 * and the frame is destroyed when the body ends or fails, or by the finalizer if the enumerator is
 * dropped halfway.
 */
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <string>
#include <vector>

namespace
{
using namespace corvane;
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;

class IteratorBlocks : public CorvaneTest
{
};

Enumerator CountTo(int32_t last, const char* prefix)
{
    String* text = String::New(prefix); // a script reference kept across every yield
    for (int32_t i = 1; i <= last; ++i)
    {
        // The prefix is read again at each step, so if its string had been collected between
        // yields the text would come out wrong.
        const std::string step = text->ToUtf8() + std::to_string(i);
        co_yield String::New(step.c_str());
    }
}

// Takes what is left from the block's current position, so a block already stepped once gives only
// the rest. Every yielded value must be a String.
std::vector<std::string> Drain(IteratorBlock* block)
{
    std::vector<std::string> values;
    while (block->MoveNext())
        values.push_back(static_cast<String*>(block->get_Current())->ToUtf8());
    return values;
}

TEST_F(IteratorBlocks, EachStepRunsTheBodyToItsNextYieldAndLocalsSurviveCollections)
{
    // The handle keeps the block itself alive through the collections below; the prefix string is
    // reachable only through the block's frame.
    Handle<IteratorBlock> block(CountTo(3, "step "));
    ASSERT_TRUE(block->MoveNext());
    EXPECT_EQ(static_cast<String*>(block->get_Current())->ToUtf8(), "step 1");
    ClearStaleStack();
    for (int i = 0; i < 3; ++i)
    {
        Collect();
        // Fresh strings are allocated over whatever was freed, so a prefix collected by mistake
        // would be overwritten and not look intact by luck.
        for (int j = 0; j < 2000; ++j)
            String::New("reuses freed memory");
    }
    EXPECT_EQ(Drain(block.Get()), (std::vector<std::string>{"step 2", "step 3"}));
    EXPECT_FALSE(block->MoveNext()); // finished stays finished
    EXPECT_TRUE(block->GetClass().IsSubclassOf(
        *ClassOf<Object>().GetImage()->FindClass("System.Collections", "IEnumerator"), true));
}

Enumerator FailsOnSecondStep()
{
    co_yield nullptr;
    RaiseException(CoreLibrary().GetImage(), "System", "InvalidOperationException", "second step");
}

TEST_F(IteratorBlocks, WhatTheBodyRaisesReachesTheInvokerOfMoveNext)
{
    IteratorBlock* block = FailsOnSecondStep();
    const Method& moveNext = *block->GetClass().FindMethod("MoveNext", 0);
    System::Exception* exception = nullptr;
    ScriptRuntimeInvoke(moveNext, block, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    ScriptRuntimeInvoke(moveNext, block, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "second step");
    // An enumerator whose body raised counts as finished: the third call clears the old exception
    // and returns a boxed false.
    Object* result = ScriptRuntimeInvoke(moveNext, block, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(*static_cast<bool*>(Unbox(result)));
}

int g_LocalsDestroyed = 0;

struct CountsItsDestruction
{
    ~CountsItsDestruction() { ++g_LocalsDestroyed; }
};

Enumerator NeverFinishes()
{
    // Lives in the coroutine frame and is destroyed only with it, since the loop never ends.
    CountsItsDestruction local;
    for (;;)
        co_yield nullptr;
}

// In its own frame, so that no pointer to the enumerators stays on the test's stack.
[[gnu::noinline]] void StartAndDrop(int count)
{
    // The step is needed: the body does not start before the first MoveNext, and without it there
    // would be no local to destroy.
    for (int i = 0; i < count; ++i)
        NeverFinishes().Get()->MoveNext();
}

TEST_F(IteratorBlocks, ADroppedEnumeratorDestroysItsFrameWhenFinalized)
{
    g_LocalsDestroyed = 0;
    StartAndDrop(50);
    // Dropping the enumerators destroys nothing by itself; that waits for the finalizers.
    EXPECT_EQ(g_LocalsDestroyed, 0);
    ClearStaleStack();
    for (int i = 0; i < 3; ++i)
    {
        Collect();
        RunPendingFinalizers();
    }
    // A few of the 50 may survive through stale addresses, hence the margin of 5. More than 50
    // would mean a frame was destroyed twice.
    EXPECT_GE(g_LocalsDestroyed, 45);
    EXPECT_LE(g_LocalsDestroyed, 50);
}

// Runs enumerators to their end (and one through its failure), then drops them, in its own frame.
[[gnu::noinline]] void RunToTheEndAndDrop(int count)
{
    for (int i = 0; i < count; ++i)
        Drain(CountTo(2, "step ").Get());
    IteratorBlock* failing = FailsOnSecondStep().Get();
    failing->MoveNext();
    bool raised = false;
    try
    {
        // Called directly and not through ScriptRuntimeInvoke, so the exception passes straight
        // through to this catch.
        failing->MoveNext();
    }
    catch (...)
    {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST_F(IteratorBlocks, AnEnumeratorThatEndedLeavesNothingForTheFinalizers)
{
    // Empties the queue of finalizers left by earlier tests, so that the count at the end belongs
    // to this test alone.
    ClearStaleStack();
    Collect();
    RunPendingFinalizers();
    RunToTheEndAndDrop(500);
    ClearStaleStack();
    Collect();
    // Their frames went when they ended: the collector takes them without finalizing them.
    EXPECT_EQ(GetPendingFinalizerCount(), 0u);
}
}

namespace
{
// The write happens only on the second step, so saves tells whether the body went past its yield.
Enumerator DelayedSaveLike(int32_t* saves)
{
    co_yield nullptr;
    ++*saves;
}

// Reset and Dispose are what every enumerator coroutine answers, a delayed store save as much as a
// plain count.
TEST_F(IteratorBlocks, ResetRaisesAndDisposeFinishesTheEnumeratorWhereItStands)
{
    int32_t saves = 0;
    struct Case
    {
        const char* label;
        IteratorBlock* block;
    };
    for (const Case& c : {Case{"a plain count", CountTo(3, "n")}, Case{"a delayed save", DelayedSaveLike(&saves)}})
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.block->MoveNext());
        const Method& reset = *c.block->GetClass().FindMethod("Reset", 0);
        System::Exception* exception = nullptr;
        ScriptRuntimeInvoke(reset, c.block, nullptr, &exception);
        ASSERT_NE(exception, nullptr);
        // Comparing with a std::string compares the text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(exception->GetClass().GetName(), std::string("NotSupportedException"));
        EXPECT_TRUE(c.block->GetClass().IsSubclassOf(ClassOf<System::IDisposable>(), true));
        // The block is suspended at its first yield here. Disposing ends it on the spot, so both
        // later MoveNext calls return false, and a second Dispose does nothing more.
        c.block->Dispose();
        EXPECT_FALSE(c.block->MoveNext());
        EXPECT_FALSE(c.block->MoveNext());
        c.block->Dispose();
    }
    EXPECT_EQ(saves, 0) << "a disposed save never runs its rest";
}
}
