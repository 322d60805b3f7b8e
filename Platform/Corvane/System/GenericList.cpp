/*
 * Supplies the index error shared by every List<T> instantiation and registers the open List`1
 * definition.
 */
#include "Platform/Corvane/System/GenericList.h"

namespace System::Collections::Generic::detail
{
void RaiseListIndexOutOfRange()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                            "Index was out of range. Must be non-negative and less than the size of the collection.\n"
                            "Parameter name: index");
}
}

// The definition takes one type parameter and is given the class of List<Object*>, the
// instantiation shared by reference element types.
CORVANE_DEFINE_CLASS(System::Collections::Generic::ListDefinition, corvane::CoreLibrary, "System.Collections.Generic",
                     "List`1", corvane::kClassPublic | corvane::kClassSerializable,
                     corvane::GenericDefinition(1, &corvane::ClassOf<List<corvane::Object*>>))
