#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::test
{
// Stand-in natives under the engine's own names, for one test: they check what a script API
// wrapper passes and what it does with a failure, without the engine object behind it.
//
// Wrappers keep the first function they bind for the life of the process, so a fake and the real
// native of one name would collide across the tests of one program. FakeNatives keeps the tests
// order-independent: constructing it empties every bound wrapper cell, so the wrappers bind the
// fakes; destroying it registers again what each name had before (the real native, or nothing)
// and empties the cells once more, so later tests bind the real natives again. Add the fakes after
// the fixture has registered the engine's natives (ScriptMathTest::SetUp does), and let the object
// live as long as the wrappers should reach them: a member of the fixture or a local of the test.
//
//     FakeNatives fakes;
//     fakes.Add<void(Texture2D*, int32_t)>("KestrumEngine.Texture2D::Resize",
//                                         [&](Texture2D* self, int32_t width) { ... });
//
// The function type must be the one the wrapper calls through (its KS_INTERNAL_CALL type). A fake
// may raise a script exception (corvane::Raise) to check that the wrapper passes it on unchanged.
// The collector does not see what a fake captures: keep the script objects a test needs on its
// stack, never only in a capture or a fixture member.
class FakeNatives
{
public:
    FakeNatives();
    ~FakeNatives();
    FakeNatives(const FakeNatives&) = delete;
    FakeNatives& operator=(const FakeNatives&) = delete;

    // Registers the fake under the registered name (no parameter list), replacing what was there
    // until this object is destroyed.
    template<class Signature, class Fake>
    void Add(const char* name, Fake&& fake)
    {
        using Pool = FakePool<Signature>;
        const size_t index = Pool::Take(std::function<Signature>(std::forward<Fake>(fake)));
        if (index == Pool::kSize)
        {
            ADD_FAILURE() << "more than " << Pool::kSize << " fakes of one function type in one test: " << name;
            return;
        }
        Register(name, Pool::kTrampolines[index], [index] { Pool::Release(index); });
    }

private:
    // A fixed set of plain functions per function type, each forwarding to its own swappable
    // fake: the table of natives holds plain function addresses, the fakes may capture.
    template<class Signature>
    struct FakePool;
    template<class Result, class... Arguments>
    struct FakePool<Result(Arguments...)>
    {
        static constexpr size_t kSize = 16;
        static inline std::array<std::function<Result(Arguments...)>, kSize> s_Fakes;

        template<size_t Index>
        static Result Trampoline(Arguments... arguments)
        {
            return s_Fakes[Index](arguments...);
        }
        template<size_t... Indices>
        static constexpr std::array<const void*, kSize> MakeTrampolines(std::index_sequence<Indices...>)
        {
            return {reinterpret_cast<const void*>(&Trampoline<Indices>)...};
        }
        static inline const std::array<const void*, kSize> kTrampolines =
            MakeTrampolines(std::make_index_sequence<kSize>());

        // The index of a free function given the fake, kSize when every one is taken.
        static size_t Take(std::function<Result(Arguments...)> fake)
        {
            for (size_t i = 0; i < kSize; ++i)
                if (!s_Fakes[i])
                {
                    s_Fakes[i] = std::move(fake);
                    return i;
                }
            return kSize;
        }
        static void Release(size_t index) { s_Fakes[index] = nullptr; }
    };

    void Register(const char* name, const void* function, std::function<void()> release);

    struct Replaced
    {
        std::string name;
        const void* previous;
        std::function<void()> release;
    };
    std::vector<Replaced> m_Replaced;
};
}
