/*
 * Checks that types declared through the kit's macros come out as correct runtime metadata, and
 * that this metadata can be used to call them. A small set of fixture types is registered in an
 * assembly of its own, and the tests look up their classes, fields, enum values and methods and
 * compare them with what C++ reports through sizeof and offsetof. Methods are also run through
 * their invokers, with arguments and results passed by address. The last part runs at compile
 * time: static assertions on plain structs pin down when a field list counts as covering a value
 * type.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/BaseTypes.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cstring>

namespace KitFixtures
{
corvane::Assembly& KitAssembly();

// A serializable value type.
struct Stats
{
    // The fields take 4 + 4 + 8 bytes, which gives the size of 16 stated in the definition below.
    CORVANE_VALUE_TYPE(Stats)
    float speed;
    int32_t level;
    double damage;
};

// The values differ from the enumerators' positions: Water is at position 1 but has the value 2,
// so a test that reads 2 knows it got the value and not an index.
enum class Element : int32_t
{
    Fire = 1,
    Water = 2,
    Earth = 4,
};
CORVANE_DECLARE_ENUM(Element)

// A behaviour with fields of every kind and an Update.
class Hero : public corvane::Object
{
    CORVANE_CLASS(Hero, corvane::Object)
    void Update() { ++m_Updates; }
    void Rest() { m_Rests += 1; }
    // The product is computed in float and truncated before it is added: an amount of 10 with
    // factor 2.5 adds 25, so a new Hero goes from 100 to 125.
    int32_t Heal(int32_t amount, float factor) { return m_Health += static_cast<int32_t>(amount * factor); }
    // Being static, it can be invoked with a null receiver, which is how the tests obtain a Hero.
    static Hero* Create() { return static_cast<Hero*>(corvane::NewObject(corvane::ClassOf<Hero>())); }

    int32_t m_Health = 100;
    corvane::String* m_Name = nullptr;
    Stats m_Stats{};
    Element m_Element = Element::Fire;
    corvane::Array<Hero*>* m_Friends = nullptr;
    int m_Updates = 0; // not a script field
    int m_Rests = 0;   // not a script field
};

// A value type whose field carries an attribute: still checked for completeness.
struct Tagged
{
    CORVANE_VALUE_TYPE(Tagged)
    int32_t value;
};

// Serves as the attribute in these tests: it is attached to m_Name and to Tagged's value, then
// looked for with HasAttribute.
class SerializeField : public corvane::Object
{
    CORVANE_CLASS(SerializeField, corvane::Object)
};

CORVANE_ASSEMBLY(KitAssembly, "KitTests.dll")
}

using namespace corvane;
using namespace KitFixtures;

// The list has to name every member of Stats, since the kit rejects a value type with an
// undeclared one.
CORVANE_DEFINE_VALUE_TYPE(KitFixtures::Stats, 16, KitAssembly, "Kit", "Stats", kClassPublic | kClassSerializable,
                          CORVANE_FIELD(speed, kFieldPublic), CORVANE_FIELD(level, kFieldPublic),
                          CORVANE_FIELD(damage, kFieldPrivate))
CORVANE_DEFINE_CLASS(KitFixtures::SerializeField, KitAssembly, "Kit", "SerializeField", kClassPublic)
CORVANE_DEFINE_CLASS(KitFixtures::Hero, KitAssembly, "Kit", "Hero", kClassPublic, CORVANE_FIELD(m_Health, kFieldPublic),
                     CORVANE_FIELD(m_Name, kFieldPrivate).With<SerializeField>(), CORVANE_FIELD(m_Stats, kFieldPublic),
                     CORVANE_FIELD(m_Element, kFieldPublic), CORVANE_FIELD(m_Friends, kFieldPublic),
                     CORVANE_METHOD(Update), CORVANE_METHOD(Rest), CORVANE_METHOD(Heal), CORVANE_METHOD(Create))
CORVANE_DEFINE_VALUE_TYPE(KitFixtures::Tagged, 4, KitAssembly, "Kit", "Tagged", kClassPublic,
                          CORVANE_FIELD(value, kFieldPublic).With<SerializeField>())
namespace KitFixtures
{
CORVANE_DEFINE_ENUM(Element, KitAssembly, "Kit", "Element", kClassPublic, CORVANE_ENUM_VALUE(Fire),
                    CORVANE_ENUM_VALUE(Water), CORVANE_ENUM_VALUE(Earth))
}

namespace
{
using kestrum::test::CorvaneTest;

class DeclarationKit : public CorvaneTest
{
};

TEST_F(DeclarationKit, ClassesAreRegisteredWithTheirAssemblyAndFoundByName)
{
    // The name works with or without the .dll suffix and leads to the same Assembly object, whose
    // own name drops the suffix.
    Assembly* assembly = OpenAssembly("KitTests");
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly, OpenAssembly("KitTests.dll"));
    EXPECT_STREQ(assembly->GetName(), "KitTests");
    // Classes are compared by address here and below: a lookup by name has to return the very
    // record that ClassOf returns, not an equal copy.
    EXPECT_EQ(assembly->GetImage().FindClass("Kit", "Hero"), &ClassOf<Hero>());
    EXPECT_EQ(assembly->GetImage().FindClass("Kit", "Element"), &ClassOf<Element>());
    EXPECT_EQ(assembly->GetImage().FindClass("Kit", "Stats"), &ClassOf<Stats>());
    EXPECT_EQ(assembly->GetImage().FindClass("Other", "Hero"), nullptr);
    EXPECT_STREQ(ClassOf<Hero>().GetFullName(), "Kit.Hero");
}

TEST_F(DeclarationKit, ANameTakenTwiceInANamespaceFindsTheClassRegisteredFirst)
{
    // An assembly of its own, so that the records added here stay out of the others'.
    static Assembly& scratch = *new Assembly("KitScratch.dll");
    Image& image = scratch.GetImage();
    const size_t before = image.GetClasses().size();
    // Three records go in, two with the same namespace and name and one in a nested namespace. The
    // duplicate is neither refused nor merged, so the count grows by 3 while the lookup keeps
    // returning the first.
    const Class& first = detail::NewClassRecord(&image, "Kit", "Twice", nullptr, kClassPublic, true);
    const Class& second = detail::NewClassRecord(&image, "Kit", "Twice", nullptr, kClassPublic, true);
    const Class& elsewhere = detail::NewClassRecord(&image, "Kit.Inner", "Twice", nullptr, kClassPublic, true);
    EXPECT_EQ(image.GetClasses().size(), before + 3);
    EXPECT_EQ(image.FindClass("Kit", "Twice"), &first);
    EXPECT_NE(image.FindClass("Kit", "Twice"), &second);
    EXPECT_EQ(image.FindClass("Kit.Inner", "Twice"), &elsewhere);
    EXPECT_EQ(image.FindClass("", "Twice"), nullptr);
    // Names are matched with regard to case.
    EXPECT_EQ(image.FindClass("Kit", "twice"), nullptr);
}

TEST_F(DeclarationKit, UnknownAssemblyNamesOpenNothing)
{
    // Besides names that were not registered, the list covers the empty string, a suffix other
    // than .dll and a difference in case. A null name is tried separately below and also has to
    // yield null.
    for (const char* name : {"Missing.dll", "Missing", "", "KitTests.exe", "kittests.dll"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenAssembly(name), nullptr);
    }
    EXPECT_EQ(OpenAssembly(nullptr), nullptr);
    EXPECT_NE(OpenAssembly("mscorlib"), nullptr);
}

TEST_F(DeclarationKit, FieldsKeepDeclarationOrderOffsetsAndTypes)
{
    // One row per script field of Hero, in the order of the class definition. The two counters
    // m_Updates and m_Rests have no row because they are not declared to the kit.
    struct Expected
    {
        const char* name;
        size_t offset;
        const Class* type;
        uint16_t flags;
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Hero has base classes with members and virtual functions, so it is not a standard-layout
    // type and offsetof on it draws a warning, which is silenced for this table alone.
    const Expected expected[] = {
        {"m_Health", offsetof(Hero, m_Health), &ClassOf<int32_t>(), kFieldPublic},
        {"m_Name", offsetof(Hero, m_Name), &ClassOf<String>(), kFieldPrivate},
        {"m_Stats", offsetof(Hero, m_Stats), &ClassOf<Stats>(), kFieldPublic},
        {"m_Element", offsetof(Hero, m_Element), &ClassOf<Element>(), kFieldPublic},
        {"m_Friends", offsetof(Hero, m_Friends), &ArrayClassOf(ClassOf<Hero>()), kFieldPublic},
    };
#pragma GCC diagnostic pop
    const std::vector<Field>& fields = ClassOf<Hero>().GetFields();
    // An assertion rather than an expectation, because the loop indexes both sequences with the
    // same counter and would run past the shorter one.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].offset, expected[i].offset);
        EXPECT_EQ(&fields[i].GetType().GetClass(), expected[i].type);
        EXPECT_EQ(fields[i].flags, expected[i].flags);
        EXPECT_EQ(fields[i].declaringClass, &ClassOf<Hero>());
    }
    // The offset is measured from the start of the object, so even the first field lies at or
    // beyond the header.
    EXPECT_GE(fields[0].offset, kObjectHeaderSize);
    EXPECT_TRUE(fields[1].HasAttribute(ClassOf<SerializeField>()));
    EXPECT_FALSE(fields[0].HasAttribute(ClassOf<SerializeField>()));
}

TEST_F(DeclarationKit, ValueTypeOffsetsCountTheHeaderAndItsSizeIsItsRecord)
{
    const Class& stats = ClassOf<Stats>();
    EXPECT_TRUE(stats.IsValueType());
    // Array elements are bare 16-byte records, while a boxed instance has the object header in
    // front. The two sizes therefore differ by exactly kObjectHeaderSize.
    EXPECT_EQ(stats.GetArrayElementSize(), sizeof(Stats));
    EXPECT_EQ(stats.GetInstanceSize(), kObjectHeaderSize + sizeof(Stats));
    EXPECT_EQ(stats.GetParent(), &ClassOf<System::ValueType>());
    ASSERT_EQ(stats.GetFields().size(), 3u);
    // Offsets are given as if the value were boxed: speed is at header + 0 and damage at header +
    // 8. Code that works on an unboxed Stats has to subtract the header first.
    EXPECT_EQ(stats.GetFields()[0].offset, kObjectHeaderSize + offsetof(Stats, speed));
    EXPECT_EQ(stats.GetFields()[2].offset, kObjectHeaderSize + offsetof(Stats, damage));
    EXPECT_EQ(stats.GetType().GetKind(), TypeKind::kValueType);
    EXPECT_FALSE(stats.HasReferences());
}

TEST_F(DeclarationKit, EnumsCarryTheirUnderlyingTypeAndNamedValues)
{
    const Class& element = ClassOf<Element>();
    EXPECT_TRUE(element.IsEnum());
    EXPECT_TRUE(element.IsValueType());
    EXPECT_EQ(element.GetElementClass(), &ClassOf<int32_t>());
    EXPECT_EQ(element.GetParent(), &ClassOf<System::Enum>());
    // An enum holds its number in one instance field, value__, placed directly after the header.
    // The named values are static fields of the enum's own type.
    const Field* value = element.FindField("value__");
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->IsStatic());
    EXPECT_EQ(value->offset, kObjectHeaderSize);
    const Field* water = element.FindField("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->IsStatic());
    // The constant is read through its address as an int32_t, the enum's underlying type.
    EXPECT_EQ(*static_cast<const int32_t*>(water->GetStaticValueAddress()), 2);
    EXPECT_EQ(&water->GetType().GetClass(), &element);
}

TEST_F(DeclarationKit, MethodsCarrySignaturesAndRunThroughTheirInvokers)
{
    const Class& hero = ClassOf<Hero>();
    const Method* update = hero.FindMethod("Update", 0);
    const Method* heal = hero.FindMethod("Heal", 2);
    const Method* create = hero.FindMethod("Create", 0);
    ASSERT_NE(update, nullptr);
    ASSERT_NE(heal, nullptr);
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(update->IsStatic());
    EXPECT_TRUE(create->IsStatic());
    // Parameter and return types are kept in a form that has to be resolved before their class or
    // kind can be read.
    EXPECT_EQ(&heal->parameters[0].Resolve().GetClass(), &ClassOf<int32_t>());
    EXPECT_EQ(&heal->parameters[1].Resolve().GetClass(), &ClassOf<float>());
    EXPECT_EQ(heal->returnType.Resolve().GetKind(), TypeKind::kI4);
    EXPECT_EQ(update->returnType.Resolve().GetKind(), TypeKind::kVoid);

    Hero* created = nullptr;
    // The invoker takes the receiver, an array of argument addresses and the address of the result
    // slot. A static method without parameters needs neither of the first two, and the new
    // object's pointer is written into created.
    create->invoker(nullptr, nullptr, &created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(&created->GetClass(), &hero);
    EXPECT_EQ(created->m_Health, 100);
    update->invoker(created, nullptr, nullptr);
    EXPECT_EQ(created->m_Updates, 1);

    // The result goes to the caller's slot as the value's own bytes.
    int32_t amount = 10;
    float factor = 2.5f;
    // Each entry points at the argument's own storage, and the storage type has to match the
    // parameter: int32_t for amount, float for factor.
    void* arguments[] = {&amount, &factor};
    int32_t healed = 0;
    heal->invoker(created, arguments, &healed);
    // 100 + 10 * 2.5 = 125. The second call below adds another 25 and so proves, by 150, that it
    // ran without a result slot.
    EXPECT_EQ(healed, 125);

    // A caller that wants no result still runs the method.
    heal->invoker(created, arguments, nullptr);
    EXPECT_EQ(created->m_Health, 150);
}

TEST_F(DeclarationKit, MethodsOfOneSignatureShareItsRecordButRunTheirOwnBodies)
{
    const Class& hero = ClassOf<Hero>();
    const Method* update = hero.FindMethod("Update", 0);
    const Method* rest = hero.FindMethod("Rest", 0);
    ASSERT_NE(update, nullptr);
    ASSERT_NE(rest, nullptr);
    // Update and Rest have the same signature, but the invoker is what leads to the body, so the
    // two must differ.
    EXPECT_NE(update->invoker, rest->invoker);
    EXPECT_EQ(rest->resultKind, ResultKind::kVoid);
    EXPECT_TRUE(rest->parameters.empty());

    Hero* created = nullptr;
    hero.FindMethod("Create", 0)->invoker(nullptr, nullptr, &created);
    ASSERT_NE(created, nullptr);
    // Rest runs twice and Update once, so the counts 2 and 1 would come out swapped if the
    // invokers were mixed up.
    rest->invoker(created, nullptr, nullptr);
    rest->invoker(created, nullptr, nullptr);
    update->invoker(created, nullptr, nullptr);
    EXPECT_EQ(created->m_Rests, 2);
    EXPECT_EQ(created->m_Updates, 1);
}

TEST_F(DeclarationKit, AttributesOnAValueTypeFieldAreKept)
{
    const Field* value = ClassOf<Tagged>().FindField("value");
    ASSERT_NE(value, nullptr);
    // As the only member it sits at offset 0 of the struct, which becomes the header size once the
    // header is counted.
    EXPECT_EQ(value->offset, kObjectHeaderSize);
    EXPECT_TRUE(value->HasAttribute(ClassOf<SerializeField>()));
}

TEST_F(DeclarationKit, BuiltInTypesHaveTheirTypeCodesAndSizes)
{
    struct Case
    {
        const Class* klass;
        const char* name;
        TypeKind kind;
        uint32_t size;
    };
    // Each row ties a C++ type to its name in the System namespace, its kind and its size as an
    // array element. The size of 8 for IntPtr assumes 64-bit pointers.
    const Case cases[] = {
        {&ClassOf<bool>(), "Boolean", TypeKind::kBoolean, 1}, {&ClassOf<char16_t>(), "Char", TypeKind::kChar, 2},
        {&ClassOf<uint8_t>(), "Byte", TypeKind::kU1, 1},      {&ClassOf<int16_t>(), "Int16", TypeKind::kI2, 2},
        {&ClassOf<uint16_t>(), "UInt16", TypeKind::kU2, 2},   {&ClassOf<int32_t>(), "Int32", TypeKind::kI4, 4},
        {&ClassOf<uint32_t>(), "UInt32", TypeKind::kU4, 4},   {&ClassOf<int64_t>(), "Int64", TypeKind::kI8, 8},
        {&ClassOf<float>(), "Single", TypeKind::kR4, 4},      {&ClassOf<double>(), "Double", TypeKind::kR8, 8},
        {&ClassOf<void*>(), "IntPtr", TypeKind::kIntPtr, 8},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_STREQ(item.klass->GetName(), item.name);
        EXPECT_STREQ(item.klass->GetNamespace(), "System");
        EXPECT_EQ(item.klass->GetImage(), &CoreLibrary().GetImage());
        EXPECT_EQ(item.klass->GetKind(), item.kind);
        EXPECT_EQ(item.klass->GetArrayElementSize(), item.size);
        // The lookup by name has to lead back to the same record that ClassOf gave.
        EXPECT_EQ(CoreLibrary().GetImage().FindClass("System", item.name), item.klass);
    }
    EXPECT_EQ(ClassOf<String>().GetKind(), TypeKind::kString);
    EXPECT_EQ(ClassOf<Object>().GetKind(), TypeKind::kObject);
    EXPECT_EQ(ArrayClassOf(ClassOf<int32_t>()).GetKind(), TypeKind::kSZArray);
}

TEST_F(DeclarationKit, InterfacesCountForSubclassTestsOnlyWhenAsked)
{
    // ArrayList is fetched by name from the core library, so the reference is taken without a null
    // check and relies on the class being registered there.
    const Class& arrayList = *CoreLibrary().GetImage().FindClass("System.Collections", "ArrayList");
    const Class& list = ClassOf<System::Collections::IList>();
    const Class& enumerable = ClassOf<System::Collections::IEnumerable>();
    EXPECT_TRUE(list.IsInterface());
    EXPECT_TRUE(list.IsAbstract());
    EXPECT_TRUE(arrayList.IsSubclassOf(list, true));
    EXPECT_TRUE(arrayList.IsSubclassOf(enumerable, true)); // through IList's own interfaces
    // With the flag off, just the chain of base classes is followed. ArrayList is then no subclass
    // of IList, though it still is one of Object.
    EXPECT_FALSE(arrayList.IsSubclassOf(list, false));
    EXPECT_TRUE(arrayList.IsSubclassOf(ClassOf<Object>(), false));
}
}

namespace CompletenessFixtures
{
struct Complete
{
    int32_t count;
    float speed;
};
// flag is byte 0, bytes 1 to 3 are alignment padding and value starts at byte 4.
struct Padded
{
    uint8_t flag;
    int32_t value;
};
// The members end at byte 12 but the 8-byte alignment rounds the size up to 16, which leaves 4
// bytes of padding at the end.
struct TailPadded
{
    double weight;
    int32_t count;
};
// On a 64-bit platform name takes bytes 8 to 15. With count alone listed, the uncovered part is 12
// bytes, of which the first 4 are true padding.
struct HiddenReference
{
    int32_t count;
    corvane::String* name;
};
// The listed fields reach both the start and the end of the struct, so comparing the last field's
// end with the size would not notice the missing 8 bytes between them.
struct HiddenInTheMiddle
{
    int64_t first;
    corvane::Object* hidden;
    int64_t last;
};
// The undeclared member fills bytes 4 to 7. The struct's alignment is 4, so a gap of 4 whole bytes
// cannot be padding.
struct HiddenTail
{
    int32_t declared;
    int32_t undeclared;
};
struct Empty
{
};
}

namespace
{
using corvane::detail::FieldsCoverValueType;
using corvane::detail::ValueFieldItem;
using namespace CompletenessFixtures;

// The kit refuses a value type whose listed fields leave a member out: the collector scans its
// arrays and boxes by the listed fields, so an undeclared String* would be freed while referenced.
static_assert(FieldsCoverValueType<Complete, ValueFieldItem<int32_t, offsetof(Complete, count)>,
                                   ValueFieldItem<float, offsetof(Complete, speed)>>());
static_assert(FieldsCoverValueType<Complete, ValueFieldItem<float, offsetof(Complete, speed)>,
                                   ValueFieldItem<int32_t, offsetof(Complete, count)>>(),
              "listed in any order");
static_assert(FieldsCoverValueType<Padded, ValueFieldItem<uint8_t, offsetof(Padded, flag)>,
                                   ValueFieldItem<int32_t, offsetof(Padded, value)>>(),
              "alignment holes are not members");
static_assert(FieldsCoverValueType<TailPadded, ValueFieldItem<double, offsetof(TailPadded, weight)>,
                                   ValueFieldItem<int32_t, offsetof(TailPadded, count)>>());
// C++ gives an empty struct a size of at least 1, so this case has to pass although no field
// covers that byte.
static_assert(FieldsCoverValueType<Empty>());
static_assert(!FieldsCoverValueType<HiddenReference, ValueFieldItem<int32_t, offsetof(HiddenReference, count)>>());
static_assert(!FieldsCoverValueType<HiddenInTheMiddle, ValueFieldItem<int64_t, offsetof(HiddenInTheMiddle, first)>,
                                    ValueFieldItem<int64_t, offsetof(HiddenInTheMiddle, last)>>());
static_assert(!FieldsCoverValueType<HiddenTail, ValueFieldItem<int32_t, offsetof(HiddenTail, declared)>>());
// An empty field list is accepted for a type without members but not for one that has them, which
// sets this case apart from Empty.
static_assert(!FieldsCoverValueType<Complete>(), "a value type with data and no fields");
}
