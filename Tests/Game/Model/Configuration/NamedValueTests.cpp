/*
 * Checks how a NamedValueSet finds a value by name and how ConvertGameValue turns an object into a
 * wanted class. A small test assembly supplies an enumeration and two unrelated classes, so a test
 * can ask for a class the value does not have. The set tests fill m_Entries directly and read
 * through GetValue; the conversion test needs no set.
 */
#include "Game/Model/Configuration/GameValueConversion.h"
#include "Game/Model/Configuration/NamedValue.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace NamedValueFixtures
{
CORVANE_ASSEMBLY(NamedValueTestsAssembly, "GameNamedValueTests.dll")

enum class Rarity : int32_t
{
    // The values differ from the positions 0 and 1, so taking an index for a value would be
    // noticed.
    Common = 5,
    Rare = 9,
};
CORVANE_DECLARE_ENUM(Rarity)

class Reward : public corvane::Object
{
    CORVANE_CLASS(Reward, corvane::Object)
};

// Related to Reward only through the common base class, so neither can be read as the other.
class Penalty : public corvane::Object
{
    CORVANE_CLASS(Penalty, corvane::Object)
};
}

namespace NamedValueFixtures
{
CORVANE_DEFINE_ENUM(Rarity, NamedValueTestsAssembly, "Tests", "Rarity", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Common), CORVANE_ENUM_VALUE(Rare))
}
CORVANE_DEFINE_CLASS(NamedValueFixtures::Reward, NamedValueFixtures::NamedValueTestsAssembly, "Tests", "Reward",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(NamedValueFixtures::Penalty, NamedValueFixtures::NamedValueTestsAssembly, "Tests", "Penalty",
                     corvane::kClassPublic)

namespace
{
using namespace NamedValueFixtures;
using kestrum::test::RaisedExceptionName;

class NamedValueTest : public kestrum::test::ScriptMathTest
{
protected:
    template<class T>
    static T* New()
    {
        return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
    }
    template<class T>
    static corvane::Object* Boxed(T value)
    {
        // T decides the class of the box: a 9 boxed as int64_t and a 9.0f boxed as float are
        // objects of different classes.
        return corvane::Box(corvane::ClassOf<T>(), &value);
    }
    static corvane::String* Text(const char* text) { return corvane::String::New(text); }
};

TEST_F(NamedValueTest, TheSetAnswersTheFirstEntryOfAName)
{
    Reward* first = New<Reward>();
    NamedValueSet* set = NamedValueSet::New();
    // Two entries share this name. The first in list order wins, with or without a fallback.
    set->m_Entries->Add(NamedValue::New(Text("prize"), first));
    set->m_Entries->Add(NamedValue::New(Text("prize"), New<Reward>()));
    set->m_Entries->Add(NamedValue::New(Text("Other"), New<Reward>()));
    Reward* fallback = New<Reward>();
    EXPECT_EQ(set->GetValue<Reward>(Text("prize")), first);
    EXPECT_EQ(set->GetValue<Reward>(Text("prize"), fallback), first);
    EXPECT_EQ(set->GetValue<Reward>(Text("other"), fallback), fallback) << "names compare ordinally";
    EXPECT_EQ(set->GetValue<Reward>(Text("missing")), nullptr);
}

TEST_F(NamedValueTest, AValueOfAnotherClassReadsAsNullAndASetWithoutAListRaises)
{
    NamedValueSet* set = NamedValueSet::New();
    set->m_Entries->Add(NamedValue::New(Text("prize"), New<Penalty>()));
    set->m_Entries->Add(NamedValue::New(Text("empty"), nullptr));
    // The fallback serves for a missing name only. An entry that exists but holds another class or
    // null gives null, even though a fallback was passed.
    Reward* fallback = New<Reward>();
    EXPECT_EQ(set->GetValue<Reward>(Text("prize"), fallback), nullptr) << "an entry exists: no fallback";
    EXPECT_EQ(set->GetValue<Reward>(Text("empty"), fallback), nullptr);
    set->m_Entries = nullptr;
    // A null list is not treated as an empty set, which would have given null.
    EXPECT_EQ(RaisedExceptionName([&] { set->GetValue<Reward>(Text("prize")); }), "NullReferenceException");
}

TEST_F(NamedValueTest, GameValueConversionKeepsInstancesAndReadsEnumerationsFromIntsAndNames)
{
    const corvane::Class& rarity = corvane::ClassOf<Rarity>();
    Reward* reward = New<Reward>();
    // An instance of the wanted class comes back as the same object, not as a copy; with another
    // class wanted the answer is null and nothing is raised.
    EXPECT_EQ(ConvertGameValue(reward, corvane::ClassOf<Reward>()), reward);
    EXPECT_EQ(ConvertGameValue(reward, corvane::ClassOf<Penalty>()), nullptr);
    EXPECT_EQ(ConvertGameValue(Text("Rare"), corvane::ClassOf<Reward>()), nullptr);
    // 7 is neither Common (5) nor Rare (9), yet the same box comes back. The number is not checked
    // against the members and the result keeps the class of an int32, so a caller cannot count on
    // a box of the enumeration.
    corvane::Object* seven = Boxed<int32_t>(7);
    EXPECT_EQ(ConvertGameValue(seven, rarity), seven) << "an int32 is returned as it is";

    corvane::Object* rare = ConvertGameValue(Text("Rare"), rarity);
    ASSERT_NE(rare, nullptr);
    // A name, unlike a number, gives a new box of the enumeration's own class.
    EXPECT_EQ(&rare->GetClass(), &rarity);
    EXPECT_EQ(*static_cast<Rarity*>(corvane::Unbox(rare)), Rarity::Rare);
    // Names must match in case, and a 9 is taken only as an int32: as an int64 or a float it is
    // refused, although it is the value of Rare.
    for (corvane::Object* refused : {static_cast<corvane::Object*>(Text("rare")),
                                     static_cast<corvane::Object*>(Text("")), Boxed<int64_t>(9), Boxed(9.0f)})
    {
        SCOPED_TRACE(refused->GetClass().GetName());
        EXPECT_EQ(ConvertGameValue(refused, rarity), nullptr);
    }
    // A null value raises, while the refused values above quietly give null.
    EXPECT_EQ(RaisedExceptionName([&] { ConvertGameValue(nullptr, rarity); }), "NullReferenceException");
}
}
