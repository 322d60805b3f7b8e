/*
 * Registers the definitions of Dictionary, KeyValuePair, HashSet, Queue and Stack with the core
 * library, while the templates themselves stay in headers. The number given to GenericDefinition
 * matches the one after the backtick in the name, as 2 does for Dictionary`2.
 */
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericQueueStack.h"

// The generic definitions whose instances live in headers; each names its shared instance over
// System.Object.
using namespace corvane;
using namespace System::Collections::Generic;

// ClassOf is passed as a function, not called: the instance's class asks for this definition while
// it is being built, so neither has to exist before the other.
CORVANE_DEFINE_CLASS(DictionaryDefinition, CoreLibrary, "System.Collections.Generic", "Dictionary`2",
                     kClassPublic | kClassSerializable, GenericDefinition(2, &ClassOf<Dictionary<Object*, Object*>>))
CORVANE_DEFINE_CLASS(KeyValuePairDefinition, CoreLibrary, "System.Collections.Generic", "KeyValuePair`2",
                     kClassPublic | kClassSealed | kClassSerializable,
                     GenericDefinition(2, &ClassOf<KeyValuePair<Object*, Object*>>))
CORVANE_DEFINE_CLASS(HashSetDefinition, CoreLibrary, "System.Collections.Generic", "HashSet`1",
                     kClassPublic | kClassSerializable, GenericDefinition(1, &ClassOf<HashSet<Object*>>))
CORVANE_DEFINE_CLASS(QueueDefinition, CoreLibrary, "System.Collections.Generic", "Queue`1",
                     kClassPublic | kClassSerializable, GenericDefinition(1, &ClassOf<Queue<Object*>>))
CORVANE_DEFINE_CLASS(StackDefinition, CoreLibrary, "System.Collections.Generic", "Stack`1",
                     kClassPublic | kClassSerializable, GenericDefinition(1, &ClassOf<Stack<Object*>>))
