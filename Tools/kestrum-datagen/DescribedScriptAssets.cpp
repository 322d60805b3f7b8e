/*
 * Makes a script asset in steps that each depend on the one before: the name gives a class, the
 * class must derive from the script-asset base, and scriptOf gives the script for it. Only then is
 * the behaviour object made, so a refused name leaves no object in the writer. The entry must
 * already have its "script" member. scriptClass is set only on success.
 */
#include "Tools/kestrum-datagen/DescribedScriptAssets.h"

#include "Platform/Corvane/TypeNames.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

Object* MakeDescribedScriptAsset(DataFolderWriter& writer, const ScriptOfClass& scriptOf, const rapidjson::Value& entry,
                                 const std::string& path, DescriptionFaults& faults, const corvane::Class*& scriptClass)
{
    const rapidjson::Value& name = entry["script"];
    const std::string namePath = JsonMemberPath(path, "script");
    if (!name.IsString())
        return faults.Add(namePath, "must be a text, \"Namespace.Class\""), nullptr;
    const corvane::Class* klass = corvane::FindClassByTypeName(name.GetString());
    if (klass == nullptr)
        return faults.Add(namePath, std::string("unknown script class \"") + name.GetString() + "\""), nullptr;
    if (!klass->IsSubclassOf(corvane::ClassOf<KestrumEngine::ScriptableObject>(), false))
        return faults.Add(namePath, std::string(name.GetString()) + " is not a script asset class"), nullptr;
    std::string reason;
    // An unset scriptOf is allowed and leaves the reason empty, which is what selects the general
    // message below.
    CorvaneScript* script = scriptOf ? scriptOf(*klass, reason) : nullptr;
    if (script == nullptr)
        return faults.Add(namePath, reason.empty() ? "scripts cannot be made here" : reason), nullptr;
    auto* asset = writer.Make<CorvaneBehaviour>(CorvaneBehaviour::kClassID);
    if (asset == nullptr)
        return faults.Add(namePath, "this build has no script behaviour class"), nullptr;
    asset->SetScript(script->GetInstanceID());
    // Setting the script is what should create the instance, so this check has to follow
    // SetScript.
    if (asset->GetInstance() == nullptr)
        return faults.Add(namePath, std::string("the script of ") + name.GetString() + " made no instance"), nullptr;
    // The path serves both as the prefix of the fault paths and as the source of the name:
    // "Data/Level" gives "Level".
    asset->SetName(GetLastPathNameComponent(path).c_str());
    scriptClass = klass;
    return asset;
}
