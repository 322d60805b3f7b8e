#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Generic classes and methods closed at run time. Script code is compiled ahead of time, so every
// instantiation runs compiled code:
//
// - A compiled instance (List<int32_t>, declared with BuildReferenceClass and a
//   GenericInstanceOf) registers itself with its definition when it is built. A source file
//   that needs an instance findable before C++ code has named it lists it with
//   CORVANE_GENERIC_INSTANCE.
// - Closing a definition over type arguments takes the compiled instance with exactly those
//   arguments; failing that, when every argument is a reference type, a new class that shares
//   the code, layout and statics of the definition's instance over System.Object (its shared
//   instance, named by the definition with GenericDefinition(&ClassOf<...>)). Its members keep
//   the shared instance's signatures: where the definition says T, they take and return
//   System.Object. Arguments of value types need their compiled instance.
// - Closed classes are made once per argument list and kept for the process; they report their
//   definition and arguments, and their type code is 0x15 (generic instance).
// - Generic methods follow the same scheme: a GenericMethodDefinition names the method, its
//   compiled instantiations are methods of the same name marked AsGenericInstance<Args...>(),
//   and closing over reference types shares the instantiation over System.Object.

namespace corvane
{
// The closed class of the definition over the arguments; null when the class is not a generic
// definition, the argument count is not the definition's, or no compiled code serves them.
const Class* MakeGenericClass(const Class& definition, const Class* const* arguments, int count);
// The closed method of a generic method definition over the arguments; null as above.
const Method* MakeGenericMethod(const Method& definition, const Class* const* arguments, int count);
}

// In one source file: makes a compiled generic instance findable from start-up on (building the
// class registers it).
#define CORVANE_GENERIC_INSTANCE(...) CORVANE_REGISTER(&corvane::ClassOf<__VA_ARGS__>)
