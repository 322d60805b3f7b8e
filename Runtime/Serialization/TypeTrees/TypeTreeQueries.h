#pragma once

#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include <cstdint>

class Object;

// Empties the tree and describes the object's current layout in it (rooted at "Base"), passing the
// transfer options and recording byte offsets within the class's registered object size.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t options);

// Two layouts are equal when every pair of nodes, taken in order, agrees in byte size, version,
// field name, type name and the align-after flag, and both child lists end together. Array
// marks, indices and the other meta flags do not count.
bool TypeTreeEquals(const TypeTreeIterator& a, const TypeTreeIterator& b);
bool TypeTreeEquals(const TypeTree& a, const TypeTree& b);

// The node under node named by a dotted field path ("m_Curve.m_Time"); each component matches a
// child's whole name. Empty when a component matches no child.
TypeTreeIterator FindTypeTreeNodeByPath(const TypeTreeIterator& node, const char* path);
