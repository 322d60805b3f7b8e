/*
 * Checks the search, shuffle and split helpers on arrays of texts, with the shuffle also run on a
 * list. Inputs are built from plain C strings and results turned back into standard strings, so
 * comparisons go by content. The shuffle is checked against a model that replays its random draws
 * from the same seed, which fixes both the resulting order and the number of draws. Bad arguments
 * are checked by the name of the exception raised.
 */
#include "Game/Base/Generics/CollectionUtil.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::Text;
using kestrum::test::Utf8;
using TextArray = corvane::Array<corvane::String*>;

class CollectionUtilTest : public kestrum::test::GenericsTest
{
};

// A null entry becomes a null element, so a test can place a missing text among real ones.
TextArray* CollectionTexts(const std::vector<const char*>& texts)
{
    auto* array = TextArray::New(static_cast<int64_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        (*array)[i] = texts[i] != nullptr ? Text(texts[i]) : nullptr;
    return array;
}

// Null elements come out as a marker text instead of being converted.
std::vector<std::string> CollectionUtf8s(TextArray* array)
{
    std::vector<std::string> out;
    for (corvane::String* text : *array)
        out.push_back(text != nullptr ? Utf8(text) : "<null>");
    return out;
}

TEST_F(CollectionUtilTest, IndexOfFindsTheFirstEqualTextAndToleratesAMissingArray)
{
    // The element type is spelled out because it cannot be deduced from a null pointer.
    EXPECT_EQ(CollectionUtil::IndexOf<corvane::String*>(nullptr, Text("en")), -1);
    EXPECT_EQ(CollectionUtil::IndexOf(CollectionTexts({}), Text("en")), -1);
    TextArray* languages = CollectionTexts({"de", "en", "fr", "en", nullptr});
    // A new text of the same content: compared by content, not by reference.
    EXPECT_EQ(CollectionUtil::IndexOf(languages, Text("en")), 1);
    EXPECT_EQ(CollectionUtil::IndexOf(languages, Text("fr")), 2);
    EXPECT_EQ(CollectionUtil::IndexOf(languages, Text("it")), -1);
    // Null can itself be searched for: it matches the null element at index 4 and not the texts
    // before it.
    EXPECT_EQ(CollectionUtil::IndexOf<corvane::String*>(languages, nullptr), 4);
}

// The expected order is worked out first, then the array and the list are shuffled from the same
// seed. Lengths 0 and 1 must draw nothing; length 5 draws four times, for n = 5, 4, 3 and 2.
TEST_F(CollectionUtilTest, ShuffleDrawsOncePerPositionAboveTheFirst)
{
    for (int32_t length : {0, 1, 2, 5})
    {
        SCOPED_TRACE(length);
        // The draws the shuffle must make, from the same generator state, and the one after them.
        KestrumEngine::Random::set_seed(11);
        std::vector<int32_t> draws;
        for (int32_t n = length; n >= 2; --n)
            draws.push_back(KestrumEngine::Random::Range(0, n));
        // Tells whether the shuffle left the generator where these draws left it; an extra or
        // missing draw would shift the sequence.
        const int32_t next = KestrumEngine::Random::Range(0, 1000);

        std::vector<std::string> expected;
        for (int32_t i = 0; i < length; ++i)
            expected.push_back(std::to_string(i));
        // Draw d belongs to n = length - d and swaps the drawn index with position n - 1. With
        // length 5, the draws fill positions 4, 3, 2 and 1 in turn.
        for (size_t d = 0; d < draws.size(); ++d)
            std::swap(expected[static_cast<size_t>(draws[d])], expected[static_cast<size_t>(length - 1 - d)]);

        auto* array = TextArray::New(length);
        auto* list = System::Collections::Generic::List<corvane::String*>::New();
        for (int32_t i = 0; i < length; ++i)
        {
            (*array)[static_cast<size_t>(i)] = Text(std::to_string(i).c_str());
            list->Add(Text(std::to_string(i).c_str()));
        }
        KestrumEngine::Random::set_seed(11);
        CollectionUtil::Shuffle(array);
        EXPECT_EQ(CollectionUtf8s(array), expected);
        EXPECT_EQ(KestrumEngine::Random::Range(0, 1000), next) << "the array shuffle drew a different count";

        // The array shuffle and the draw after it moved the generator on, so the list needs the
        // seed set again to meet the same draws.
        KestrumEngine::Random::set_seed(11);
        CollectionUtil::Shuffle(list);
        EXPECT_EQ(CollectionUtf8s(list->ToArray()), expected);
        EXPECT_EQ(KestrumEngine::Random::Range(0, 1000), next) << "the list shuffle drew a different count";
    }
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { CollectionUtil::Shuffle<corvane::String*>(nullptr); }),
              "NullReferenceException");
}

TEST_F(CollectionUtilTest, SplitIntoChunksCutsInOrderWithTheRestLast)
{
    struct SplitCase
    {
        int32_t length;
        int32_t chunkSize;
        std::vector<int32_t> sizes;
    };
    // Covers a short last chunk (10 by 3), an exact fit with no empty chunk after it (8 by 4), a
    // size larger than the array (3 by 5), and an empty array, which gives no chunks at all.
    const SplitCase cases[] = {
        {10, 3, {3, 3, 3, 1}}, {8, 4, {4, 4}}, {3, 5, {3}}, {0, 2, {}}, {1, 1, {1}}, {5, 1, {1, 1, 1, 1, 1}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.length) + " by " + std::to_string(c.chunkSize));
        auto* array = TextArray::New(c.length);
        for (int32_t i = 0; i < c.length; ++i)
            (*array)[static_cast<size_t>(i)] = Text(std::to_string(i).c_str());
        auto* chunks = CollectionUtil::SplitIntoChunks(array, c.chunkSize);
        std::vector<int32_t> sizes;
        std::vector<std::string> joined;
        for (int32_t k = 0; k < chunks->get_Count(); ++k)
        {
            sizes.push_back(chunks->get_Item(k)->get_Length());
            for (const std::string& text : CollectionUtf8s(chunks->get_Item(k)))
                joined.push_back(text);
        }
        EXPECT_EQ(sizes, c.sizes);
        // Sizes alone would not show a repeated or misplaced element; the chunks joined in order
        // must equal the source.
        EXPECT_EQ(joined, CollectionUtf8s(array));
    }
}

TEST_F(CollectionUtilTest, SplitIntoChunksRefusesAChunkSizeBelowOneAndANullArray)
{
    TextArray* array = CollectionTexts({"a", "b"});
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { CollectionUtil::SplitIntoChunks(array, 0); }),
              "ArgumentException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { CollectionUtil::SplitIntoChunks(array, -3); }),
              "ArgumentException");
    // The chunk size is valid here, so the exception comes from the null array.
    EXPECT_EQ(
        kestrum::test::RaisedExceptionName([&] { CollectionUtil::SplitIntoChunks<corvane::String*>(nullptr, 2); }),
        "NullReferenceException");
}
}
