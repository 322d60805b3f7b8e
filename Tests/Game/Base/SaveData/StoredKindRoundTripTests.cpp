/*
 * Runs one round trip per stored type: write under a key, read back, overwrite, delete, and
 * compare what two recording back ends saw. For each type, Sample gives the kind the store must
 * report, a value per variant number and the equality that must survive; list samples are built
 * from the samples of their elements. Changes and Interleaved turn the recorded calls into lists
 * that can be compared. The type list joins StoredKinds with the types declared here, and a type
 * without a Sample does not compile.
 */
#include "Game/Base/Generics/Instantiations.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/Assembly.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RoundTripFixtures
{
CORVANE_ASSEMBLY(RoundTripTestsAssembly, "GameStoredKindRoundTripTests.dll")

enum class Medal : int32_t
{
    kBronze = 1,
    // Value and position differ: kGold is the second member but is 3. Zero belongs to no member,
    // yet Medal{} is 0 and is what the Get after the delete must answer.
    kGold = 3,
};
CORVANE_DECLARE_ENUM(Medal)

// A value structure kept field by field.
struct Spot
{
    CORVANE_VALUE_TYPE(Spot)
    int32_t x;
    float weight;
    static auto PersistedFields() { return std::tuple{Persist("X", &Spot::x), Persist("Weight", &Spot::weight)}; }
};

// A script class kept field by field, with a list and a date among its fields.
class Card : public corvane::Object
{
    CORVANE_CLASS(Card, corvane::Object)
    static auto PersistedFields()
    {
        return std::tuple{Persist("Title", &Card::m_Title), Persist("Marks", &Card::m_Marks),
                          Persist("Since", &Card::m_Since)};
    }
    corvane::String* m_Title = nullptr;
    System::Collections::Generic::List<int32_t>* m_Marks = nullptr;
    System::DateTime m_Since;
};
}

namespace RoundTripFixtures
{
CORVANE_DEFINE_ENUM(Medal, RoundTripTestsAssembly, "Tests", "Medal", corvane::kClassPublic, CORVANE_ENUM_VALUE(kBronze),
                    CORVANE_ENUM_VALUE(kGold))
}
CORVANE_DEFINE_VALUE_TYPE(RoundTripFixtures::Spot, 8, RoundTripFixtures::RoundTripTestsAssembly, "Tests", "Spot",
                          corvane::kClassPublic, CORVANE_FIELD(x, corvane::kFieldPublic),
                          CORVANE_FIELD(weight, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RoundTripFixtures::Card, RoundTripFixtures::RoundTripTestsAssembly, "Tests", "Card",
                     corvane::kClassPublic, CORVANE_FIELD(m_Title, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Marks, corvane::kFieldPublic), CORVANE_FIELD(m_Since, corvane::kFieldPublic))

namespace
{
using namespace savedata::test;
using RoundTripFixtures::Card;
using RoundTripFixtures::Medal;
using RoundTripFixtures::Spot;
using StoredValueKind::Kind;
using System::Collections::Generic::List;
using ::testing::IsEmpty;
using ::testing::Not;

// One value of each kind to store, the kind the store must classify it as, and equality as the
// round trip must keep it.
template<class T>
struct Sample;

template<class T, Kind K>
struct PlainSample
{
    static constexpr Kind kKind = K;
    static bool Same(T a, T b) { return a == b; }
};
template<>
struct Sample<bool> : PlainSample<bool, Kind::kPlain>
{
    static bool Value(TwoBackendStoreTest&, int variant) { return variant % 2 == 0; }
};
template<>
struct Sample<int32_t> : PlainSample<int32_t, Kind::kPlain>
{
    static int32_t Value(TwoBackendStoreTest&, int variant) { return -7 + variant; }
};
template<>
struct Sample<float> : PlainSample<float, Kind::kPlain>
{
    static float Value(TwoBackendStoreTest&, int variant) { return 0.5f + static_cast<float>(variant); }
};
template<>
struct Sample<double> : PlainSample<double, Kind::kPlain>
{
    static double Value(TwoBackendStoreTest&, int variant) { return 0.25 - variant; }
};
template<>
struct Sample<Medal> : PlainSample<Medal, Kind::kPlain>
{
    static Medal Value(TwoBackendStoreTest&, int variant) { return variant == 0 ? Medal::kGold : Medal::kBronze; }
};
template<>
struct Sample<corvane::String*>
{
    static constexpr Kind kKind = Kind::kPlain;
    static corvane::String* Value(TwoBackendStoreTest&, int variant) { return Text(variant == 0 ? "Ada" : "Bo"); }
    static bool Same(corvane::String* a, corvane::String* b) { return Utf8(a) == Utf8(b); }
};
template<>
struct Sample<System::DateTime>
{
    static constexpr Kind kKind = Kind::kDateTime;
    static System::DateTime Value(TwoBackendStoreTest&, int variant)
    {
        // Variant 0 falls in 2020, variant 1 in 1960 and variant 2 in 1900, so the overwrite and
        // the list samples also cover dates before 1970, whose Unix seconds are negative. The
        // milliseconds are 0 because whole seconds could not bring a fraction back.
        return System::DateTime::Create(2020 - variant * 60, 5, 6, 7, 8, 9, 0, System::DateTime::kUtc);
    }
    static bool Same(System::DateTime a, System::DateTime b)
    {
        return a.get_Ticks() == b.get_Ticks() && a.get_Kind() == b.get_Kind();
    }
};
template<>
struct Sample<KestrumEngine::Object*>
{
    static constexpr Kind kKind = Kind::kEngineObject;
    static KestrumEngine::Object* Value(TwoBackendStoreTest& test, int variant)
    {
        return test.RegisteredObject(("item" + std::to_string(variant)).c_str());
    }
    // Identity is the rule here: the read must answer the very object that was stored, not an
    // equal copy.
    static bool Same(KestrumEngine::Object* a, KestrumEngine::Object* b) { return a == b; }
};
template<class E>
struct Sample<List<E>*>
{
    static constexpr Kind kKind = Kind::kList;
    static List<E>* Value(TwoBackendStoreTest& test, int variant)
    {
        auto* list = List<E>::New();
        // For int32_t, variant 0 gives the list {-7, -6} and variant 1 gives {-6, -5}, so an
        // overwrite changes both places and a swapped order is noticed.
        list->Add(Sample<E>::Value(test, variant));
        list->Add(Sample<E>::Value(test, variant + 1));
        return list;
    }
    static bool Same(List<E>* a, List<E>* b)
    {
        // With a null or unequal counts, a == b is true only if both are null, as one list cannot
        // have two counts. The check also keeps the loop from reading past the shorter list.
        if (a == nullptr || b == nullptr || a->get_Count() != b->get_Count())
            return a == b;
        for (int32_t i = 0; i < a->get_Count(); ++i)
        {
            if (!Sample<E>::Same(a->get_Item(i), b->get_Item(i)))
                return false;
        }
        return true;
    }
};

template<>
struct Sample<Spot>
{
    static constexpr Kind kKind = Kind::kRecord;
    static Spot Value(TwoBackendStoreTest&, int variant) { return Spot{3 + variant, 0.5f}; }
    static bool Same(Spot a, Spot b) { return a.x == b.x && a.weight == b.weight; }
};
template<>
struct Sample<Card*>
{
    static constexpr Kind kKind = Kind::kRecord;
    static Card* Value(TwoBackendStoreTest& test, int variant)
    {
        auto* card = static_cast<Card*>(corvane::NewObject(corvane::ClassOf<Card>()));
        card->m_Title = Sample<corvane::String*>::Value(test, variant);
        card->m_Marks = List<int32_t>::New();
        card->m_Marks->Add(4);
        card->m_Marks->Add(variant);
        card->m_Since = Sample<System::DateTime>::Value(test, variant);
        return card;
    }
    static bool Same(Card* a, Card* b)
    {
        // The Get after a delete is compared with T{}, a null Card*, so nulls must be settled
        // before the fields are read.
        if (a == nullptr || b == nullptr)
            return a == b;
        return Sample<corvane::String*>::Same(a->m_Title, b->m_Title) &&
               Sample<List<int32_t>*>::Same(a->m_Marks, b->m_Marks) &&
               Sample<System::DateTime>::Same(a->m_Since, b->m_Since);
    }
};
// The writes and deletes among the calls (journal lines led by an index included): what every
// back end must see alike.
std::vector<std::string> Changes(const std::vector<std::string>& calls)
{
    std::vector<std::string> changes;
    for (const std::string& call : calls)
    {
        // In a journal line such as "0 SetInt slot=-7" the index is skipped: the first character
        // that is no digit or space is the S at position 2, and "Set" is not "Get", so the line is
        // kept. Whatever does not start with "Get" counts as a change. A line of digits and spaces
        // alone would make compare throw std::out_of_range.
        if (call.compare(call.find_first_not_of("0123456789 "), 3, "Get") != 0)
            changes.push_back(call);
    }
    return changes;
}

// Each change as the journal shows it when it reaches back end 0 and then back end 1.
std::vector<std::string> Interleaved(const std::vector<std::string>& changes)
{
    std::vector<std::string> interleaved;
    for (const std::string& change : changes)
    {
        // "SetInt slot=-7" becomes "0 SetInt slot=-7" followed by "1 SetInt slot=-7". For several
        // changes, all writes to 0 and then all writes to 1 would not match.
        interleaved.push_back("0 " + change);
        interleaved.push_back("1 " + change);
    }
    return interleaved;
}

template<class T>
class StoredKindRoundTripTest : public TwoBackendStoreTest
{
};

// Declared without a body, so that anything but an Instantiations::TypeList fails to compile. The
// parameter named List hides the script list type here.
template<class List>
struct GTestTypes;
template<class... Types>
struct GTestTypes<Instantiations::TypeList<Types...>>
{
    using Type = ::testing::Types<Types...>;
};
using FixtureKinds = Instantiations::TypeList<Medal, Spot, Card*, List<Medal>*, List<Spot>*, List<Card*>*>;
using RoundTripKinds = GTestTypes<Instantiations::Concat<Instantiations::StoredKinds, FixtureKinds>::Type>::Type;
TYPED_TEST_SUITE(StoredKindRoundTripTest, RoundTripKinds);

TYPED_TEST(StoredKindRoundTripTest, WritesReachBothBackEndsReadsAskTheActiveOneAndADeleteLeavesNothing)
{
    using T = TypeParam;
    EXPECT_EQ(StoredValueKind::KindOf<T>(), Sample<T>::kKind);
    corvane::String* key = Text("slot");
    const T value = Sample<T>::Value(*this, 0);
    this->m_Store->template Set<T>(key, value);
    // Without this check, two back ends that received nothing would pass the comparisons below.
    EXPECT_THAT(Changes(this->First().calls), Not(IsEmpty()));
    // Only the first side is filtered, so a read sent to the second back end during Set would show
    // up as a difference.
    EXPECT_EQ(Changes(this->First().calls), this->Second().calls) << "the same writes in the same order";
    EXPECT_EQ(Changes(RecordingBackend::Journal()), Interleaved(Changes(this->First().calls)))
        << "each write reaches the first back end, then the second";

    this->ClearCalls();
    EXPECT_TRUE(Sample<T>::Same(this->m_Store->template Get<T>(key), value));
    EXPECT_THAT(this->Second().calls, IsEmpty()) << "only the active back end is read";

    // Overwritten by another value, then deleted: no key of either value is left anywhere.
    this->m_Store->template Set<T>(key, Sample<T>::Value(*this, 1));
    // The sample is made anew, so Value must give equal results for equal variants; for engine
    // objects that means the same object for the same name.
    EXPECT_TRUE(Sample<T>::Same(this->m_Store->template Get<T>(key), Sample<T>::Value(*this, 1)));
    this->ClearCalls();
    this->m_Store->template DeleteKey<T>(key);
    EXPECT_EQ(Changes(this->First().calls), this->Second().calls);
    EXPECT_THAT(this->First().values, IsEmpty());
    EXPECT_THAT(this->Second().values, IsEmpty());
    // Lists are the exception: a missing key gives a list object without elements, while T{} would
    // be null. Other types are compared with T{}, such as 0, false or a date of zero ticks.
    if constexpr (StoredValueKind::List<T>)
        EXPECT_EQ(this->m_Store->template Get<T>(key)->get_Count(), 0) << "a missing list reads as a new empty one";
    else
        EXPECT_TRUE(Sample<T>::Same(this->m_Store->template Get<T>(key), T{}));
}
}
