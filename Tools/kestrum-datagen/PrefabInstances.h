#pragma once

#include <rapidjson/document.h>

#include <string>

// Prefab instances in object lists: {"prefab": "Resources/Enemy", "name": ..., overrides} stands
// for a copy of the prefab's object description (the "prefabs" member of the description, keyed
// by path) with the instance's members laid over it:
//   - "name", "tag", "layer", "active", "position", "rotation", "scale", "rect" replace the
//     prefab root's;
//   - "components": an entry of the same "class" or "script" as one of the root's has its fields
//     laid over that one's, any other entry is added;
//   - "children" are added after the prefab's own;
//   - "overrides": {"Child/Grandchild": {members as above}} lays members over a descendant named
//     by its path from the root.
// Prefabs may hold instances of other prefabs.

// Expands every instance in the object list (and in their children) in place; the list is the
// definition of the prefab named by within when it is not empty. False, with
// "JSON-PATH: what is wrong" in error, for an unknown prefab, a prefab that contains itself
// (directly or through others), an override path that names no descendant, or a member of the
// wrong kind.
bool ExpandPrefabInstances(const rapidjson::Value* prefabs, rapidjson::Value& objects,
                           rapidjson::Document::AllocatorType& allocator, const std::string& path,
                           const std::string& within, std::string& error);
