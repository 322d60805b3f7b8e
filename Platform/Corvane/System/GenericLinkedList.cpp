/*
 * Holds the out-of-line raise helpers that the linked list templates call when a node or list
 * check fails, and registers the two open generic definitions that their instantiations refer to.
 */
#include "Platform/Corvane/System/GenericLinkedList.h"

#include "Platform/Corvane/Exceptions.h"

namespace System::Collections::Generic::detail
{
void RaiseForeignNode()
{
    RaiseInvalidOperation("The LinkedList node does not belong to current LinkedList.");
}

void RaiseNodeInAnotherList()
{
    RaiseInvalidOperation("The LinkedList node belongs a LinkedList.");
}

void RaiseEmptyLinkedList()
{
    RaiseInvalidOperation("The LinkedList is empty.");
}
}

using namespace corvane;
using namespace System::Collections::Generic;

// The class address given to each definition is that of the instantiation over Object*, for the
// list and for its node alike.
CORVANE_DEFINE_CLASS(LinkedListDefinition, CoreLibrary, "System.Collections.Generic", "LinkedList`1",
                     kClassPublic | kClassSerializable, GenericDefinition(1, &ClassOf<LinkedList<Object*>>))
CORVANE_DEFINE_CLASS(LinkedListNodeDefinition, CoreLibrary, "System.Collections.Generic", "LinkedListNode`1",
                     kClassPublic | kClassSealed, GenericDefinition(1, &ClassOf<LinkedListNode<Object*>>))
