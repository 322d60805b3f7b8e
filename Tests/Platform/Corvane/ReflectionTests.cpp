/*
 * Exercises the reflection layer on the fixture classes: finding members, types and attributes,
 * then calling, reading and writing through what was found. The fixture's helpers turn C++ values
 * into what reflection takes, namely type objects, boxed values and argument arrays, and turn
 * raised exceptions into class names. A lookup that finds nothing mostly gives null, whereas
 * misuse raises, and the tests keep the two apart. Many checks compare info and type objects by
 * pointer, so they also require that repeated lookups give the same object.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ReflectionFixtures.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace corvane;
using namespace ReflectionFixtures;
using SystemType = System::Type;
using System::Reflection::FieldInfo;
using System::Reflection::MethodInfo;
using System::Reflection::PropertyInfo;

namespace
{
using kestrum::test::CorvaneTest;

class Reflection : public CorvaneTest
{
protected:
    template<class T>
    static SystemType* TypeOfClass()
    {
        // The tests compare these results by pointer, which relies on From giving one type object
        // for each class.
        return SystemType::From(ClassOf<T>());
    }
    static String* Text(const char* text) { return String::New(text); }
    // The class of the box comes from T, so callers name the type outright, as in
    // Boxed<int32_t>(9).
    template<class T>
    static Object* Boxed(T value)
    {
        return Box(ClassOf<T>(), &value);
    }
    // An empty list gives an array of length 0, which is a different argument from the null array
    // that some calls pass.
    static Array<Object*>* Values(std::initializer_list<Object*> values)
    {
        auto* array = Array<Object*>::New(static_cast<int64_t>(values.size()));
        std::copy(values.begin(), values.end(), array->Data());
        return array;
    }
    // An empty list here asks for a member without parameters.
    static Array<SystemType*>* Types(std::initializer_list<SystemType*> types)
    {
        auto* array = Array<SystemType*>::New(static_cast<int64_t>(types.size()));
        std::copy(types.begin(), types.end(), array->Data());
        return array;
    }
    template<class Info>
    static std::set<std::string> NamesOf(Array<Info*>* infos)
    {
        // A set folds overloads together: Describe is registered twice on Shape and appears once,
        // so a count is 0 or 1.
        std::set<std::string> names;
        for (Info* info : *infos)
            names.insert(info->get_Name()->ToUtf8());
        return names;
    }
    // The class name of what the body raises, "" when nothing.
    template<class Body>
    static std::string Raised(Body&& body)
    {
        // Only script exceptions are turned into a name; another C++ exception passes through and
        // fails the test. The name comes without its namespace.
        try
        {
            body();
        }
        catch (const ScriptThrow& thrown)
        {
            return thrown.GetException()->GetClass().GetName();
        }
        return "";
    }
};

constexpr int32_t kInstanceAnyVisibility = 52;
// Brings statics as well: Shape's Count is found with this set and not with the one above.
constexpr int32_t kEveryMember = 60;
// Used with InvokeMember to call methods by name, inherited ones included.
constexpr int32_t kInvokeAnyInstance = 308;

TEST_F(Reflection, BindingFlagsChooseMembersByKindVisibilityAndDeclaringClass)
{
    struct Case
    {
        const char* name;
        SystemType* type;
        int32_t flags;
        // The three flags stand for a private instance method, a public static one and a public
        // virtual one, all registered on Shape.
        bool hidden;
        bool count;
        bool set;
    };
    const Case cases[] = {
        // A private method of a base class is found only on the base itself.
        {"instance, any visibility, on the base", TypeOfClass<Shape>(), kInstanceAnyVisibility, true, false, true},
        {"instance, any visibility, on a derived class", TypeOfClass<Circle>(), kInstanceAnyVisibility, false, false,
         true},
        // Statics of a base come only with a flattened hierarchy.
        {"every member, on the base", TypeOfClass<Shape>(), kEveryMember, true, true, true},
        {"every member, on a derived class", TypeOfClass<Circle>(), kEveryMember, false, false, true},
        {"flattened, on a derived class", TypeOfClass<Circle>(), kEveryMember | kBindingFlattenHierarchy, false, true,
         true},
        {"declared only", TypeOfClass<Circle>(), kEveryMember | kBindingDeclaredOnly, false, false, true},
        {"public static only", TypeOfClass<Shape>(), kBindingStatic | kBindingPublic, false, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const std::set<std::string> names = NamesOf(test.type->GetMethods(test.flags));
        EXPECT_EQ(names.count("Hidden") == 1, test.hidden);
        EXPECT_EQ(names.count("Count") == 1, test.count);
        EXPECT_EQ(names.count("Set") == 1, test.set);
        // Constructors are registered among the methods under this name, yet a method listing must
        // leave them out.
        EXPECT_EQ(names.count(".ctor"), 0u);
    }
    const std::set<std::string> shapeFields = NamesOf(TypeOfClass<Shape>()->GetFields(kEveryMember));
    const std::set<std::string> circleFields = NamesOf(TypeOfClass<Circle>()->GetFields(kEveryMember));
    // A private field is listed on the class that declares it and not on a derived class, even
    // when non-public members are asked for.
    EXPECT_EQ(shapeFields.count("m_Secret"), 1u);
    EXPECT_EQ(circleFields.count("m_Secret"), 0u);
    EXPECT_EQ(circleFields.count("m_Size"), 1u);
    EXPECT_EQ(circleFields.count("m_Last"), 1u); // family access is inherited
    // Without flags only public fields come back, so the family field is missing even on its own
    // class.
    EXPECT_EQ(NamesOf(TypeOfClass<Shape>()->GetFields()).count("m_Last"), 0u);
}

TEST_F(Reflection, MethodsAreChosenByParameterTypesAndNamesAloneMayBeAmbiguous)
{
    SystemType* shape = TypeOfClass<Shape>();
    // Both overloads take one argument, so the parameter type alone decides which is found.
    MethodInfo* byInt =
        shape->GetMethod(Text("Describe"), kInstanceAnyVisibility, nullptr, Types({TypeOfClass<int32_t>()}), nullptr);
    MethodInfo* byText =
        shape->GetMethod(Text("Describe"), kInstanceAnyVisibility, nullptr, Types({TypeOfClass<String>()}), nullptr);
    ASSERT_NE(byInt, nullptr);
    ASSERT_NE(byText, nullptr);
    EXPECT_NE(byInt, byText);
    // The short form, without flags, must reach the very same method object.
    EXPECT_EQ(byInt, shape->GetMethod(Text("Describe"), Types({TypeOfClass<int32_t>()})));
    // A float fits neither overload. With the types given this is a plain miss and gives null,
    // while the name alone matches two methods and raises.
    EXPECT_EQ(
        shape->GetMethod(Text("Describe"), kInstanceAnyVisibility, nullptr, Types({TypeOfClass<float>()}), nullptr),
        nullptr);
    EXPECT_EQ(Raised([&] { shape->GetMethod(Text("Describe"), kInstanceAnyVisibility); }), "AmbiguousMatchException");
    EXPECT_EQ(Raised([&] { shape->GetMethod(nullptr); }), "ArgumentNullException");
    // A parameter of System.Object takes any argument type; a method of the root class itself is
    // never found on a script class by these flags.
    EXPECT_NE(
        shape->GetMethod(Text("Hidden"), kInstanceAnyVisibility, nullptr, Types({TypeOfClass<Circle>()}), nullptr),
        nullptr);
    // Names are case-sensitive unless the flag says otherwise.
    EXPECT_EQ(shape->GetMethod(Text("hidden"), kInstanceAnyVisibility), nullptr);
    EXPECT_NE(shape->GetMethod(Text("hidden"), kInstanceAnyVisibility | kBindingIgnoreCase), nullptr);

    Shape* target = static_cast<Shape*>(NewObject(ClassOf<Shape>()));
    // Each overload leaves its own trace: 4 + 1 gives 5, and the text "four" has a length of 4.
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(byInt->Invoke(target, Values({Boxed<int32_t>(4)})))), 5);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(byText->Invoke(target, Values({Text("four")})))), 4);
    // A wrong argument type, a wrong argument count and a missing target raise three different
    // classes, so a caller can tell them apart.
    EXPECT_EQ(Raised([&] { byInt->Invoke(target, Values({Text("four")})); }), "ArgumentException");
    EXPECT_EQ(Raised([&] { byInt->Invoke(target, Values({})); }), "TargetParameterCountException");
    EXPECT_EQ(Raised([&] { byInt->Invoke(nullptr, Values({Boxed<int32_t>(1)})); }), "NullReferenceException");
    // What the method raises passes unchanged.
    EXPECT_EQ(Raised([&] { shape->GetMethod(Text("Fail"))->Invoke(target, nullptr); }), "InvalidOperationException");
}

TEST_F(Reflection, InvokeMemberPicksTheOverloadThatTakesTheArguments)
{
    // A circle has two methods named Set: the inherited one that takes an Int32 and its own that
    // takes a String. The boxed 6 must go to the first and the text to the second.
    Circle* circle = static_cast<Circle*>(NewObject(ClassOf<Circle>()));
    SystemType* type = TypeOfClass<Circle>();
    type->InvokeMember(Text("Set"), kInvokeAnyInstance, nullptr, circle, Values({Boxed<int32_t>(6)}));
    EXPECT_EQ(circle->m_Size, 6);
    type->InvokeMember(Text("Set"), kInvokeAnyInstance, nullptr, circle, Values({Text("round")}));
    EXPECT_EQ(circle->m_Label->ToUtf8(), "round");
    // The size of 6 set above gives 6 * 6 = 36. Null stands for no arguments.
    Object* area = type->InvokeMember(Text("Area"), kInvokeAnyInstance, nullptr, circle, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(area)), 36);
    EXPECT_EQ(Raised([&] { type->InvokeMember(Text("Missing"), kInvokeAnyInstance, nullptr, circle, nullptr); }),
              "MissingMethodException");
    // The property is asked for as Size, without the prefix of its accessor get_Size, and is found
    // through the base class.
    Object* size = type->InvokeMember(Text("Size"), kBindingGetProperty | kBindingInstance | kBindingPublic, nullptr,
                                      circle, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(size)), 6);
    // Writes the field itself, with no setter in between.
    type->InvokeMember(Text("m_Size"), kBindingSetField | kBindingInstance | kBindingPublic, nullptr, circle,
                       Values({Boxed<int32_t>(2)}));
    EXPECT_EQ(circle->m_Size, 2);
}

TEST_F(Reflection, FieldsAndPropertiesReadAndWriteThroughTheirInfos)
{
    Shape* shape = static_cast<Shape*>(NewObject(ClassOf<Shape>()));
    SystemType* type = TypeOfClass<Shape>();

    FieldInfo* size = type->GetField(Text("m_Size"));
    ASSERT_NE(size, nullptr);
    // Written through the info and checked on the object, then read back through the info, so that
    // an error shared by both directions cannot hide.
    size->SetValue(shape, Boxed<int32_t>(9));
    EXPECT_EQ(shape->m_Size, 9);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(size->GetValue(shape))), 9);
    EXPECT_EQ(size->get_FieldType(), TypeOfClass<int32_t>());
    size->SetValue(shape, nullptr); // null is a value type's zero
    EXPECT_EQ(shape->m_Size, 0);
    // A value of the wrong type and an object of an unrelated class raise the same exception
    // class, one while writing and one while reading.
    EXPECT_EQ(Raised([&] { size->SetValue(shape, Text("nine")); }), "ArgumentException");
    EXPECT_EQ(Raised([&] { size->GetValue(NewObject(ClassOf<FormerName>())); }), "ArgumentException");
    // A private field looks absent until non-public members are asked for.
    EXPECT_EQ(type->GetField(Text("m_Secret")), nullptr);
    EXPECT_NE(type->GetField(Text("m_Secret"), kEveryMember), nullptr);

    // Literal fields keep their exact constants.
    Object* third = type->GetField(Text("kThird"))->GetValue(nullptr);
    // A literal belongs to no instance, so null is passed as the target.
    Object* pi = type->GetField(Text("kPi"))->GetValue(nullptr);
    EXPECT_EQ(*static_cast<float*>(Unbox(third)), 1.0f / 3.0f);
    EXPECT_EQ(*static_cast<double*>(Unbox(pi)), 3.141592653589793);
    // The value has the right type, so the refusal is due to the field being a constant.
    EXPECT_EQ(Raised([&] { type->GetField(Text("kPi"))->SetValue(nullptr, Boxed<double>(3.0)); }),
              "FieldAccessException");

    // Shape registers no property as such; Size comes from its methods get_Size and set_Size, and
    // having both makes it readable and writable.
    PropertyInfo* property = type->GetProperty(Text("Size"));
    ASSERT_NE(property, nullptr);
    EXPECT_TRUE(property->get_CanRead());
    EXPECT_TRUE(property->get_CanWrite());
    EXPECT_EQ(property->get_PropertyType(), TypeOfClass<int32_t>());
    property->SetValue(shape, Boxed<int32_t>(11), nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(property->GetValue(shape, nullptr))), 11);
    EXPECT_EQ(property, type->GetProperty(Text("Size"))); // one object per member

    // A property with a private getter: listed with non-public flags, its getter only on request.
    EXPECT_EQ(type->GetProperty(Text("Secret")), nullptr);
    // Only a private get_Secret exists, so the property cannot be written, and its getter is
    // handed out only when the argument asks for non-public accessors.
    PropertyInfo* secret = type->GetProperty(Text("Secret"), kEveryMember);
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->GetGetMethod(), nullptr);
    EXPECT_NE(secret->GetGetMethod(true), nullptr);
    EXPECT_FALSE(secret->get_CanWrite());
    // Secret is private to Shape, so a circle lists only the public Size even with the widest
    // flags.
    EXPECT_EQ(NamesOf(TypeOfClass<Circle>()->GetProperties(kEveryMember)), std::set<std::string>({"Size"}));
}

TEST_F(Reflection, ConstructorsWithParametersMakeInstances)
{
    SystemType* type = TypeOfClass<Shape>();
    EXPECT_EQ(type->GetConstructors()->GetLength(), 2u);
    auto* withSize = type->GetConstructor(Types({TypeOfClass<int32_t>()}));
    ASSERT_NE(withSize, nullptr);
    // Invoke without a target makes the object and runs the constructor on it, so the result is
    // the new instance.
    auto* made = static_cast<Shape*>(withSize->Invoke(Values({Boxed<int32_t>(7)})));
    EXPECT_EQ(&made->GetClass(), &ClassOf<Shape>());
    EXPECT_EQ(made->m_Size, 7);
    auto* plain = static_cast<Shape*>(type->GetConstructor(Types({}))->Invoke(nullptr));
    // The field's own initial value is 0, so 1 shows that the parameterless constructor ran.
    EXPECT_EQ(plain->m_Size, 1);
    // No constructor takes a String, and that is a miss, not an error.
    EXPECT_EQ(type->GetConstructor(Types({TypeOfClass<String>()})), nullptr);

    // An array type's constructor takes the length.
    SystemType* arrayType = SystemType::From(ArrayClassOf(ClassOf<Shape>()));
    auto* lengthConstructor = arrayType->GetConstructor(Types({TypeOfClass<int32_t>()}));
    ASSERT_NE(lengthConstructor, nullptr);
    // The result is read through ArrayBase, which gives the length and the element class without
    // the static element type.
    auto* array = static_cast<ArrayBase*>(lengthConstructor->Invoke(Values({Boxed<int32_t>(3)})));
    EXPECT_EQ(array->GetLength(), 3u);
    EXPECT_EQ(&array->GetElementClass(), &ClassOf<Shape>());
}

TEST_F(Reflection, TypesAreFoundByAssemblyQualifiedName)
{
    struct Case
    {
        const char* name;
        // Null means the name must not resolve and must not raise either.
        const Class* expected;
    };
    // The assembly part may be short, full or left out, and spaces around the name are ignored. If
    // an assembly is named, the type has to be in that one: Circle is not found in mscorlib.
    // Brackets hold an array rank or generic arguments, and unclosed or stray ones make the whole
    // name fail, as do a trailing comma and an empty name.
    const Case cases[] = {
        {"Tests.Reflection.Circle, ReflectionTests", &ClassOf<Circle>()},
        {"Tests.Reflection.Circle, ReflectionTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
         &ClassOf<Circle>()},
        {"Tests.Reflection.Circle", &ClassOf<Circle>()},
        {"  System.Int32 ", &ClassOf<int32_t>()},
        {"System.Int32[], mscorlib", &ArrayClassOf(ClassOf<int32_t>())},
        {"System.Int32[,]", &ArrayClassOf(ClassOf<int32_t>(), 2)},
        {"System.Collections.Generic.List`1[[Tests.Reflection.Shape, ReflectionTests]]",
         &ClassOf<System::Collections::Generic::List<Shape*>>()},
        {"Tests.Reflection.Circle, mscorlib", nullptr},
        {"Tests.Reflection.Circle, Missing", nullptr},
        {"Tests.Reflection.Missing", nullptr},
        {"Tests.Reflection.Circle&", nullptr},
        {"System.Collections.Generic.List`1[[", nullptr},
        {"System.Collections.Generic.List`1[[System.Int32]", nullptr},
        {"System.Int32]", nullptr},
        {"[]", nullptr},
        {"", nullptr},
        {"Tests.Reflection.Circle,", nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SystemType* found = SystemType::GetType(Text(test.name));
        EXPECT_EQ(found != nullptr ? found->GetDescribedClass() : nullptr, test.expected);
    }
    // The second argument turns a miss into an exception.
    EXPECT_EQ(Raised([&] { SystemType::GetType(Text("Nope"), true); }), "TypeLoadException");

    // Names written by reflection read back as the same types.
    for (const Class* klass :
         {&ClassOf<Circle>(), &ClassOf<System::Collections::Generic::List<Shape*>>(), &ArrayClassOf(ClassOf<Point>())})
    {
        // The three classes are a plain one, a generic instance and an array, so writing and
        // parsing must agree on each form of name.
        String* name = SystemType::From(*klass)->get_AssemblyQualifiedName();
        SCOPED_TRACE(name->ToUtf8());
        EXPECT_EQ(SystemType::GetType(name), SystemType::From(*klass));
    }
    EXPECT_EQ(TypeOfClass<Circle>()->get_AssemblyQualifiedName()->ToUtf8(),
              "Tests.Reflection.Circle, ReflectionTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

TEST_F(Reflection, AssignabilityFollowsClassesAndInterfaces)
{
    // The question reads as whether target can hold a source, so a base class accepts a derived
    // one and not the reverse.
    struct Case
    {
        SystemType* target;
        SystemType* source;
        bool assignable;
    };
    // An Int32 counts as an Object, as it can be boxed, while an Object is not known to be an
    // Int32. A null source gives false and does not raise.
    const Case cases[] = {
        {TypeOfClass<Shape>(), TypeOfClass<Circle>(), true},    {TypeOfClass<Circle>(), TypeOfClass<Shape>(), false},
        {TypeOfClass<IShape>(), TypeOfClass<Square>(), true},   {TypeOfClass<Object>(), TypeOfClass<int32_t>(), true},
        {TypeOfClass<int32_t>(), TypeOfClass<Object>(), false}, {TypeOfClass<Shape>(), nullptr, false},
        {TypeOfClass<Circle>(), TypeOfClass<Circle>(), true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.target->get_FullName()->ToUtf8());
        EXPECT_EQ(test.target->IsAssignableFrom(test.source), test.assignable);
    }
    EXPECT_TRUE(TypeOfClass<Circle>()->IsSubclassOf(TypeOfClass<Shape>()));
    // No class is a subclass of itself, although it is assignable from itself as the last row
    // above shows.
    EXPECT_FALSE(TypeOfClass<Shape>()->IsSubclassOf(TypeOfClass<Shape>()));
    EXPECT_TRUE(TypeOfClass<int32_t>()->get_IsPrimitive());
    // Being a value type is not enough: Point is a struct of two integers and still not primitive.
    EXPECT_FALSE(TypeOfClass<Point>()->get_IsPrimitive());
    EXPECT_FALSE(TypeOfClass<String>()->get_IsPrimitive());
}

TEST_F(Reflection, DelegatesAreMadeFromATargetAndAMethodName)
{
    Shape* shape = static_cast<Shape*>(NewObject(ClassOf<Shape>()));
    // Only a name is given; the overload has to be found from the signature that IntHandler
    // declares, one Int32 and no result.
    auto* handler = System::MulticastDelegate::CreateDelegate(TypeOfClass<IntHandler>(), shape, Text("Set"));
    ASSERT_NE(handler, nullptr);
    int32_t value = 8;
    // Invoke takes pointers to the arguments, so value must outlive the calls. The same array
    // serves the circle's delegate further down.
    void* arguments[] = {&value};
    handler->Invoke(arguments);
    EXPECT_EQ(shape->m_Size, 8);
    EXPECT_EQ(handler->get_Method(), TypeOfClass<Shape>()->GetMethod(Text("Set")));

    // Circle's own Set takes a String, which does not fit: the inherited Set(Int32) is bound.
    Circle* circle = static_cast<Circle*>(NewObject(ClassOf<Circle>()));
    System::MulticastDelegate::CreateDelegate(TypeOfClass<IntHandler>(), circle, Text("Set"))->Invoke(arguments);
    EXPECT_EQ(circle->m_Size, 8);

    // The name exists, but no overload fits: Describe(Int32) has the right parameter and returns a
    // value where the delegate returns nothing.
    EXPECT_EQ(
        Raised([&] { System::MulticastDelegate::CreateDelegate(TypeOfClass<IntHandler>(), shape, Text("Describe")); }),
        "ArgumentException");
    EXPECT_EQ(
        Raised([&] { System::MulticastDelegate::CreateDelegate(TypeOfClass<IntHandler>(), nullptr, Text("Set")); }),
        "ArgumentNullException");
    // Binding by method object is checked too: Fail has no parameters, while the delegate passes
    // one.
    MethodInfo* fail = TypeOfClass<Shape>()->GetMethod(Text("Fail"));
    EXPECT_EQ(Raised([&] { System::MulticastDelegate::CreateDelegate(TypeOfClass<IntHandler>(), shape, fail); }),
              "ArgumentException");
}

TEST_F(Reflection, AttributesAreInstancesWithTheirArgumentsAndFields)
{
    FieldInfo* size = TypeOfClass<Shape>()->GetField(Text("m_Size"));
    Array<Object*>* onField = size->GetCustomAttributes(false);
    ASSERT_EQ(onField->GetLength(), 1u);
    auto* former = static_cast<FormerName*>(onField->UncheckedAt(0));
    // The class is asserted before any field is read, because the cast above does not check it.
    ASSERT_EQ(&former->GetClass(), &ClassOf<FormerName>());
    // The text came through the constructor and the 3 from a named field set on top of it; the
    // field's initial value is 0.
    EXPECT_EQ(former->m_OldName->ToUtf8(), "size");
    EXPECT_EQ(former->m_Order, 3);
    EXPECT_TRUE(size->IsDefined(TypeOfClass<FormerName>(), false));
    EXPECT_FALSE(size->IsDefined(TypeOfClass<MenuPath>(), false));

    Array<Object*>* onClass = TypeOfClass<Shape>()->GetCustomAttributes(false);
    ASSERT_EQ(onClass->GetLength(), 2u);
    auto* menu = static_cast<MenuPath*>(onClass->UncheckedAt(0));
    EXPECT_EQ(menu->m_Path->ToUtf8(), "Shapes/Shape");
    EXPECT_EQ(menu->m_Order, 5); // the two-argument constructor ran
    // Declared as the double 0.5 and stored in a float field; 0.5 is exact in both, so plain
    // equality holds.
    EXPECT_EQ(menu->m_Weight, 0.5f);
    auto* marker = static_cast<TypeMarker*>(onClass->UncheckedAt(1));
    EXPECT_EQ(marker->m_Type, TypeOfClass<Circle>());
    // Inherited by a derived class when asked, filtered by class.
    EXPECT_EQ(TypeOfClass<Circle>()->GetCustomAttributes(false)->GetLength(), 0u);
    // Circle declares no attributes, so the one found is Shape's MenuPath; Shape's TypeMarker is
    // kept out by the class filter.
    EXPECT_EQ(TypeOfClass<Circle>()->GetCustomAttributes(TypeOfClass<MenuPath>(), true)->GetLength(), 1u);
    // Two queries give two separate instances, so attributes, unlike members and types, must not
    // be compared by pointer.
    EXPECT_NE(onClass->UncheckedAt(0), TypeOfClass<Shape>()->GetCustomAttributes(false)->UncheckedAt(0));
}
}
