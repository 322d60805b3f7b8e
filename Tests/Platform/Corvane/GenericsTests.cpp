/*
 * These tests close generic definitions over argument classes at run time and check which class or
 * method comes back. MakeGenericClass works on Class objects and answers null when it can't close,
 * while MakeGenericType and MakeGenericMethod work on reflection objects and throw a ScriptThrow.
 * Classes, type objects and closed methods are compared by address throughout, because asking
 * twice with the same arguments has to give the same object. Value type arguments need code
 * compiled for them, and reference types can share one compiled body.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ReflectionFixtures.h"
#include "Tests/Support/CorvaneTestSupport.h"

using namespace corvane;
using namespace ReflectionFixtures;
using SystemType = System::Type;
using System::Collections::Generic::List;
using System::Collections::Generic::ListDefinition;

// Compiled before anything names it, so closing List`1 over Int32 finds it from start-up on.
CORVANE_GENERIC_INSTANCE(List<int64_t>);

namespace GenericsFixtures
{
// A class deriving from a generic instance over itself: building it builds its base, whose
// argument is the class still being built.
class SelfListed;
using SelfListedBase = List<SelfListed*>;
class SelfListed : public SelfListedBase
{
    CORVANE_CLASS(SelfListed, SelfListedBase)
};
}

CORVANE_DEFINE_CLASS(GenericsFixtures::SelfListed, ReflectionFixtures::FixtureAssembly, "Tests", "SelfListed",
                     corvane::kClassPublic)

namespace
{
using kestrum::test::CorvaneTest;

class Generics : public CorvaneTest
{
protected:
    // Wraps the classes' type objects in the script array that MakeGenericType takes. The array is
    // sized from the list itself, which keeps the unchecked writes in range.
    static Array<SystemType*>* Types(std::initializer_list<const Class*> classes)
    {
        auto* array = Array<SystemType*>::New(static_cast<int64_t>(classes.size()));
        size_t i = 0;
        for (const Class* klass : classes)
            array->UncheckedAt(i++) = SystemType::From(*klass);
        return array;
    }
};

TEST_F(Generics, AListFieldIsAGenericInstanceWithItsArgument)
{
    const Field* children = ClassOf<Shape>().FindField("m_Children");
    ASSERT_NE(children, nullptr);
    const Class& listClass = children->GetType().GetClass();
    EXPECT_EQ(children->GetType().GetKind(), TypeKind::kGenericInstance);
    // Pins the number as well as the name, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(children->GetType().GetKind()), 0x15);
    EXPECT_EQ(listClass.GetGenericDefinition(), &ClassOf<ListDefinition>());
    ASSERT_EQ(listClass.GetGenericArgumentCount(), 1);
    // The field holds pointers to Shape, but the argument recorded is the class Shape itself:
    // references add no pointer level to the type.
    EXPECT_EQ(&listClass.GetGenericArgument(0), &ClassOf<Shape>());
    SystemType* type = SystemType::From(listClass);
    EXPECT_TRUE(type->get_IsGenericType());
    // A closed instance is generic without being a definition; only the open List`1 is one.
    EXPECT_FALSE(type->get_IsGenericTypeDefinition());
    EXPECT_EQ(type->GetGenericTypeDefinition(), SystemType::From(ClassOf<ListDefinition>()));
    EXPECT_EQ(type->GetGenericArguments()->UncheckedAt(0), SystemType::From(ClassOf<Shape>()));
}

TEST_F(Generics, ClosingADefinitionFindsTheCompiledInstanceOrSharesTheReferenceOne)
{
    const Class& definition = ClassOf<ListDefinition>();
    EXPECT_TRUE(definition.IsGenericDefinition());
    struct Case
    {
        const char* name;
        const Class* argument;
        // Null where no C++ instance exists to compare with. Such a case is checked only by its
        // definition, argument and kind.
        const Class* compiled;
    };
    const Case cases[] = {
        {"a value type compiled at start-up", &ClassOf<int64_t>(), &ClassOf<List<int64_t>>()},
        {"a reference type that C++ code named", &ClassOf<Shape>(), &ClassOf<List<Shape*>>()},
        {"a reference type nobody compiled for", &ClassOf<Square>(), nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The address of the single pointer serves as an argument array of length 1.
        const Class* closed = MakeGenericClass(definition, &test.argument, 1);
        ASSERT_NE(closed, nullptr);
        if (test.compiled != nullptr)
        {
            EXPECT_EQ(closed, test.compiled);
        }
        EXPECT_EQ(closed->GetGenericDefinition(), &definition);
        EXPECT_EQ(&closed->GetGenericArgument(0), test.argument);
        EXPECT_EQ(closed->GetKind(), TypeKind::kGenericInstance);
        EXPECT_EQ(MakeGenericClass(definition, &test.argument, 1), closed); // made once per argument list
    }

    // The class closed at run time runs the shared code: a working list of squares.
    const Class* squareClass = &ClassOf<Square>();
    const Class& squares = *MakeGenericClass(definition, &squareClass, 1);
    Object* list = NewObject(squares);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(&list->GetClass(), &squares);
    Object* square = NewObject(ClassOf<Square>());
    auto* addArguments = Array<Object*>::New(1);
    addArguments->UncheckedAt(0) = square;
    SystemType* type = SystemType::From(squares);
    // Add is reached by name through reflection, so this also shows that the methods of a class
    // closed at run time can be found and invoked.
    type->GetMethod(String::New("Add"))->Invoke(list, addArguments);
    Object* count = type->GetProperty(String::New("Count"))->GetValue(list, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(count)), 1);
    // The cast names List<Object*> because that is the shared code a list of any reference type
    // runs on; there is no List<Square*> in C++ here.
    EXPECT_EQ(static_cast<List<Object*>*>(list)->get_Item(0), square);

    // Value types need their compiled instance; counts must match the definition's.
    const Class* point = &ClassOf<Point>();
    // A value type can't borrow the reference version, so with no List<Point> compiled the answer
    // is null and nothing is thrown.
    EXPECT_EQ(MakeGenericClass(definition, &point, 1), nullptr);
    const Class* two[] = {&ClassOf<Shape>(), &ClassOf<Shape>()};
    // List`1 takes one argument, so two are refused even though each would be accepted alone.
    EXPECT_EQ(MakeGenericClass(definition, two, 2), nullptr);
    // Here the count of 1 is fine, but Shape is not a generic definition and has nothing to close.
    EXPECT_EQ(MakeGenericClass(ClassOf<Shape>(), two, 1), nullptr);
    // The same refusal seen from reflection arrives as an exception. ADD_FAILURE doesn't leave the
    // test, so the check after the catch runs either way.
    try
    {
        SystemType::From(definition)->MakeGenericType(Types({&ClassOf<Point>()}));
        ADD_FAILURE() << "closed over a value type without compiled code";
    }
    catch (const ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "NotSupportedException");
    }
    EXPECT_EQ(SystemType::From(definition)->MakeGenericType(Types({&ClassOf<Shape>()})),
              SystemType::From(ClassOf<List<Shape*>>()));
}

TEST_F(Generics, AnInstanceOverTheClassDerivingFromItIsFoundByItsArgument)
{
    const Class* argument = &ClassOf<GenericsFixtures::SelfListed>();
    EXPECT_EQ(MakeGenericClass(ClassOf<ListDefinition>(), &argument, 1),
              &ClassOf<List<GenericsFixtures::SelfListed*>>());
    // The parent and the instance found by argument must be one class. A second List over
    // SelfListed would break identity checks between the two.
    EXPECT_EQ(argument->GetParent(), &ClassOf<List<GenericsFixtures::SelfListed*>>());
}

TEST_F(Generics, AGenericMethodClosesOverATypeFoundAtRunTime)
{
    SystemType* shape = SystemType::From(ClassOf<Shape>());
    // SizeOf is looked up on Shape while still open. It has to be closed with MakeGenericMethod
    // before the Invoke below.
    System::Reflection::MethodInfo* definition = shape->GetMethod(String::New("SizeOf"));
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->get_IsGenericMethodDefinition());
    struct Case
    {
        const char* typeName;
        int32_t expected;
    };
    // A compiled instantiation, and a reference type found by name that shares Object's.
    const Case cases[] = {{"System.Int32", 4}, {"Tests.Reflection.Circle, ReflectionTests", 8}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.typeName);
        SystemType* argument = SystemType::GetType(String::New(test.typeName));
        ASSERT_NE(argument, nullptr);
        auto* arguments = Array<SystemType*>::New(1);
        arguments->UncheckedAt(0) = argument;
        System::Reflection::MethodInfo* closed = definition->MakeGenericMethod(arguments);
        EXPECT_FALSE(closed->get_IsGenericMethodDefinition());
        EXPECT_EQ(closed->GetGenericArguments()->UncheckedAt(0), argument);
        // Closing again with the same argument returns the same MethodInfo, not an equal copy.
        EXPECT_EQ(closed, definition->MakeGenericMethod(arguments));
        // Neither a receiver nor arguments are passed; the int result comes back boxed.
        Object* size = closed->Invoke(nullptr, nullptr);
        EXPECT_EQ(*static_cast<int32_t*>(Unbox(size)), test.expected);
    }
    // A double is 8 bytes like a reference, yet it is a value type and may not use the shared
    // instantiation, so closing over it throws.
    auto* doubles = Array<SystemType*>::New(1);
    doubles->UncheckedAt(0) = SystemType::From(ClassOf<double>());
    try
    {
        definition->MakeGenericMethod(doubles);
        ADD_FAILURE() << "closed over a value type without a compiled instantiation";
    }
    catch (const ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "NotSupportedException");
    }
}
}
