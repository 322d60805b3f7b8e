#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/BaseTypes.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

#include <atomic>

// Script classes for the dispatch, reflection and generics tests: a small hierarchy with
// overloads of equal arity, members of every visibility, properties, constructors with
// parameters, attributes with arguments, generic members and class initialisers.

namespace ReflectionFixtures
{
corvane::Assembly& FixtureAssembly();

struct IShape
{
    CORVANE_INTERFACE(IShape)
};

// A value type no generic instance is compiled for.
struct Point
{
    CORVANE_VALUE_TYPE(Point)
    int32_t x;
    int32_t y;
};

// Renames a field; the old name stays readable from the attribute.
class FormerName : public System::Attribute
{
    CORVANE_CLASS(FormerName, System::Attribute)
    void Construct(corvane::String* oldName) { m_OldName = oldName; }
    corvane::String* m_OldName = nullptr;
    int32_t m_Order = 0;
};

class MenuPath : public System::Attribute
{
    CORVANE_CLASS(MenuPath, System::Attribute)
    void Construct(corvane::String* path) { Construct(path, 0); }
    void Construct(corvane::String* path, int32_t order)
    {
        m_Path = path;
        m_Order = order;
    }
    corvane::String* m_Path = nullptr;
    int32_t m_Order = -1;
    float m_Weight = 0.0f;
};

class TypeMarker : public System::Attribute
{
    CORVANE_CLASS(TypeMarker, System::Attribute)
    void Construct(corvane::Object* type) { m_Type = type; }
    corvane::Object* m_Type = nullptr;
};

class Shape : public corvane::Object
{
    CORVANE_CLASS(Shape, corvane::Object)
    void Construct() { m_Size = 1; }
    void Construct(int32_t size) { m_Size = size; }
    void Set(int32_t size) { m_Size = size; }
    int32_t Area() { return m_Size * m_Size; }
    int32_t get_Size() { return m_Size; }
    void set_Size(int32_t size) { m_Size = size; }
    int32_t get_Secret() { return 7; }
    int32_t Describe(int32_t value) { return value + 1; }
    int32_t Describe(corvane::String* text) { return text != nullptr ? text->GetLength() : -1; }
    void Hidden(corvane::Object* value) { m_Last = value; }
    void Fail();
    static int32_t Count() { return 3; }
    static bool IsLarge(int32_t size) { return size > 10; }
    static Point Corner(int32_t size) { return Point{size, -size}; }
    template<class T>
    static int32_t SizeOf()
    {
        return static_cast<int32_t>(sizeof(T));
    }

    int32_t m_Size = 0;
    corvane::Object* m_Last = nullptr;
    System::Collections::Generic::List<Shape*>* m_Children = nullptr;

private:
    corvane::String* m_Secret = nullptr;
};

// Declares Set(String) only: a call of Shape's Set(Int32) must not land on it.
class Circle : public Shape
{
    CORVANE_CLASS(Circle, Shape)
    void SetLabel(corvane::String* label) { m_Label = label; }
    corvane::String* m_Label = nullptr;
};

// Overrides Set(Int32) under another C++ name: only the metadata can dispatch to it.
class Square : public Shape
{
    CORVANE_CLASS(Square, Shape)
    void SetSide(int32_t side) { m_Size = side * 100; }
    int32_t SquareArea() { return -m_Size; }
};

// Delegates of the tests: one declares its signature, one does not.
class IntHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(IntHandler, System::MulticastDelegate)
};
class AreaGetter : public System::MulticastDelegate
{
    CORVANE_CLASS(AreaGetter, System::MulticastDelegate)
};

// Class initialisers: one that works, one that raises.
class Settings : public corvane::Object
{
    CORVANE_CLASS(Settings, corvane::Object)
    static void Initialize();
    static int32_t Read() { return s_Value; }
    static inline int32_t s_Value = 0;
    static inline std::atomic<int32_t> s_Runs{0};
};
class Broken : public corvane::Object
{
    CORVANE_CLASS(Broken, corvane::Object)
    static void Initialize();
    static int32_t Poke() { return 1; }
    static inline int32_t s_Runs = 0;
};

// Frames and source places of stack traces.
class Tracer : public corvane::Object
{
    CORVANE_CLASS(Tracer, corvane::Object)
    static void Outer(IntHandler* handler, int32_t value);
    void Inner(int32_t value);
    static inline int32_t s_MarkedLine = 0;
};
}
