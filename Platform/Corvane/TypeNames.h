#pragma once

#include <string>

// Type names as reflection reads and writes them:
//
//   Namespace.Name                        a class of the core library or any compiled-in assembly
//   Namespace.Outer+Inner                 a nested class
//   Namespace.Name[] / Namespace.Name[,]  arrays of rank 1 and 2
//   Namespace.List`1[[Arg, Assembly]]     a generic instance (arguments may be plain names too)
//   any of the above, ", Assembly"        looked up in that assembly only; what follows the
//                                         assembly name (version, culture, key) is ignored
//
// Without an assembly the core library is searched first, then every compiled-in assembly in
// registration order.

namespace corvane
{
class Class;

// The class the name names; null for a name that does not parse or names no class.
const Class* FindClassByTypeName(const char* name);
// "Namespace.Name, Assembly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string GetAssemblyQualifiedName(const Class& klass);
}
