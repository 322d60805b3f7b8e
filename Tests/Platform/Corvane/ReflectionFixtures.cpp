/*
 * Gives the script classes of the reflection tests their metadata and the few bodies that are not
 * inline in the header. The definitions at the end tie script names to C++ members, and those
 * names, not the C++ ones, are what a lookup by name sees. Several bodies raise on purpose or
 * leave counts and line numbers in static fields for tests to read.
 */
#include "ReflectionFixtures.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/TypeObject.h"

namespace ReflectionFixtures
{
CORVANE_ASSEMBLY(FixtureAssembly, "ReflectionTests.dll")

void Shape::Fail()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "shape failed");
}

// The count shows how often the initialiser ran. Read gives 0 before the first run and 42 after
// it.
void Settings::Initialize()
{
    ++s_Runs;
    s_Value = 42;
}

void Broken::Initialize()
{
    // Counted before the raise, so a failed attempt leaves its mark too.
    ++s_Runs;
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "boom");
}

void Tracer::Outer(IntHandler* handler, int32_t value)
{
    // The delegate takes an array of pointers to the arguments, not the values themselves. Both
    // the array and value are locals of this frame and last until Invoke returns.
    void* arguments[] = {&value};
    handler->Invoke(arguments);
}

void Tracer::Inner(int32_t)
{
    // The macro must stay on the line directly below, with nothing put in between: the stored
    // number is this line's plus one, and a line inserted there would make it point at the wrong
    // place.
    s_MarkedLine = __LINE__ + 1;
    CORVANE_SOURCE_PLACE();
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "inner");
}
}

using namespace corvane;
using namespace ReflectionFixtures;

// In the definitions below, overloads need a cast to select one member function: Shape registers
// two constructors and two Describe methods that way. Circle registers SetLabel as "Set", an
// overload with a String parameter, while Square registers SetSide and SquareArea as "Set" and
// "Area" with the parameters of Shape's own methods. Properties have no entry of their own; there
// are only accessors such as get_Size and set_Size. SizeOf has a generic definition plus instances
// for int32_t and Object*. Renaming a string here breaks the tests that look it up.
CORVANE_DEFINE_VALUE_TYPE(ReflectionFixtures::Point, 8, FixtureAssembly, "Tests.Reflection", "Point", kClassPublic,
                          CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic))
CORVANE_DEFINE_INTERFACE(ReflectionFixtures::IShape, FixtureAssembly, "Tests.Reflection", "IShape", kClassPublic,
                         AbstractMethod<int32_t()>("Area"))
CORVANE_DEFINE_CLASS(ReflectionFixtures::FormerName, FixtureAssembly, "Tests.Reflection", "FormerName", kClassPublic,
                     CORVANE_FIELD(m_OldName, kFieldPublic), CORVANE_FIELD(m_Order, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(ReflectionFixtures::MenuPath, FixtureAssembly, "Tests.Reflection", "MenuPath", kClassPublic,
                     CORVANE_FIELD(m_Path, kFieldPublic), CORVANE_FIELD(m_Order, kFieldPublic),
                     CORVANE_FIELD(m_Weight, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<void (Self::*)(String*)>(&Self::Construct)),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<void (Self::*)(String*, int32_t)>(&Self::Construct)))
CORVANE_DEFINE_CLASS(ReflectionFixtures::TypeMarker, FixtureAssembly, "Tests.Reflection", "TypeMarker", kClassPublic,
                     CORVANE_FIELD(m_Type, kFieldPublic), CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(ReflectionFixtures::Shape, FixtureAssembly, "Tests.Reflection", "Shape", kClassPublic,
                     Implements<ReflectionFixtures::IShape>(),
                     ClassAttributes(Attribute<MenuPath>("Shapes/Shape", 5).Set("m_Weight", 0.5),
                                     Attribute<TypeMarker>(TypeArgument<Circle>())),
                     CORVANE_FIELD(m_Size, kFieldPublic).With(Attribute<FormerName>("size").Set("m_Order", 3)),
                     CORVANE_FIELD(m_Last, kFieldFamily), CORVANE_FIELD(m_Children, kFieldPublic),
                     CORVANE_FIELD(m_Secret, kFieldPrivate), LiteralField<float>("kThird", 1.0f / 3.0f, kFieldPublic),
                     LiteralField<double>("kPi", 3.141592653589793, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<void (Self::*)()>(&Self::Construct)),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<void (Self::*)(int32_t)>(&Self::Construct)),
                     CORVANE_METHOD(Set, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Area, kMethodPublic | kMethodVirtual), CORVANE_METHOD(get_Size),
                     CORVANE_METHOD(set_Size), CORVANE_METHOD(get_Secret, kMethodPrivate),
                     CORVANE_METHOD_NAMED("Describe", static_cast<int32_t (Self::*)(int32_t)>(&Self::Describe)),
                     CORVANE_METHOD_NAMED("Describe", static_cast<int32_t (Self::*)(String*)>(&Self::Describe)),
                     CORVANE_METHOD(Hidden, kMethodPrivate), CORVANE_METHOD(Fail), CORVANE_METHOD(Count),
                     CORVANE_METHOD(IsLarge), CORVANE_METHOD(Corner),
                     GenericMethodDefinition("SizeOf", 0, kMethodPublic | kMethodStatic),
                     CORVANE_METHOD_NAMED("SizeOf", &Self::SizeOf<int32_t>).AsGenericInstance<int32_t>(),
                     CORVANE_METHOD_NAMED("SizeOf", &Self::SizeOf<Object*>).AsGenericInstance<Object*>())
CORVANE_DEFINE_CLASS(ReflectionFixtures::Circle, FixtureAssembly, "Tests.Reflection", "Circle", kClassPublic,
                     CORVANE_FIELD(m_Label, kFieldPublic),
                     CORVANE_METHOD_NAMED("Set", &Self::SetLabel, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(ReflectionFixtures::Square, FixtureAssembly, "Tests.Reflection", "Square", kClassPublic,
                     CORVANE_METHOD_NAMED("Set", &Self::SetSide, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD_NAMED("Area", &Self::SquareArea, kMethodPublic | kMethodVirtual))
CORVANE_DEFINE_CLASS(ReflectionFixtures::IntHandler, FixtureAssembly, "Tests.Reflection", "IntHandler",
                     kClassPublic | kClassSealed, AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(ReflectionFixtures::AreaGetter, FixtureAssembly, "Tests.Reflection", "AreaGetter",
                     kClassPublic | kClassSealed, AbstractMethod<int32_t()>("Invoke"))
CORVANE_DEFINE_CLASS(ReflectionFixtures::Settings, FixtureAssembly, "Tests.Reflection", "Settings", kClassPublic,
                     WithInitializer(&Self::Initialize), CORVANE_METHOD(Read))
CORVANE_DEFINE_CLASS(ReflectionFixtures::Broken, FixtureAssembly, "Tests.Reflection", "Broken", kClassPublic,
                     WithInitializer(&Self::Initialize), CORVANE_METHOD(Poke))
CORVANE_DEFINE_CLASS(ReflectionFixtures::Tracer, FixtureAssembly, "Tests.Reflection", "Tracer", kClassPublic,
                     CORVANE_METHOD(Outer), CORVANE_METHOD(Inner))
