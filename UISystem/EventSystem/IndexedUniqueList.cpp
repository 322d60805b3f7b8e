/*
 * Holds the parts of the indexed list that do not depend on the item type: the two raisers for
 * unsupported operations and the open generic class.
 */
#include "UISystem/EventSystem/IndexedUniqueList.h"

#include "Platform/Corvane/Exceptions.h"

namespace detail
{
void RaisePositionalInsertNotSupported()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotSupportedException",
                            "Inserting at a position has no meaning in an indexed unique list: use Add.");
}

void RaiseEnumerationNotImplemented()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotImplementedException",
                            "An indexed unique list is not enumerable: iterate by position and count.");
}
}

// Stands for the list with its one type parameter open; each concrete list class names it as its
// generic definition.
CORVANE_DEFINE_CLASS(IndexedUniqueListDefinition, UISystemAssembly, "KestrumEngine.UI.Collections",
                     "IndexedUniqueList`1", corvane::kClassPublic | corvane::kClassAbstract,
                     corvane::GenericDefinition(1))
