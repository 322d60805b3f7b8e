#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

// The transforms a UI event walks up through.

using TransformList = System::Collections::Generic::List<KestrumEngine::Transform*>;

// Clears the list, then adds the root's transform and each of its ancestors, nearest first; a null
// or destroyed root leaves the list empty.
void CollectTransformChain(KestrumEngine::GameObject* root, TransformList* list);
