#pragma once

#include "Tools/kestrum-datagen/SceneObjectBuilder.h"

#include <rapidjson/document.h>

#include <string>

// A script asset of the description, {"script": "Namespace.Class", ...fields}: a behaviour object
// of no game object holding an instance of the script-asset class, named after the last part of
// its path, as the engine stores script assets. Null after recording the fault when the class is
// unknown or no script-asset class; scriptClass is the class, whose fields' types give the names
// of its enumerations.
Object* MakeDescribedScriptAsset(DataFolderWriter& writer, const ScriptOfClass& scriptOf, const rapidjson::Value& entry,
                                 const std::string& path, DescriptionFaults& faults,
                                 const corvane::Class*& scriptClass);
