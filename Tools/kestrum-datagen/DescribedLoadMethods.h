#pragma once

#include <rapidjson/document.h>

class DescriptionFaults;
class RuntimeInitializeOnLoadManager;

// "runtimeInitializeOnLoad": {"beforeSceneLoad": ["Namespace.Class.Method", ...], "afterSceneLoad":
// [...]}: the static script methods without parameters that the player runs when it loads its
// first scene, before the scene's objects awake and after, in the order given. The manager of the
// global managers file lists them; the engine's own methods run before the game's of each group,
// as the player runs them. A name that names no class, or a class without such a method, is a
// fault, and so is the list in a build without the manager (null).
void DescribeRuntimeInitializeOnLoad(RuntimeInitializeOnLoadManager* manager, const rapidjson::Value& document,
                                     DescriptionFaults& faults);
