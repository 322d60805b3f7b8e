#pragma once

// Text assets to put in writer-made serialized files, for the serialized-file and text-asset tests.

#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <string>
#include <vector>

namespace kestrum::test
{
// A text asset as an older build stored it: the name and the script, no path.
class PathlessTextAsset : public NamedObject
{
public:
    PathlessTextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetDynamicClassID() const override { return TextAsset::kClassID; }
    DECLARE_OBJECT_TRANSFER()
    CoreString script;
};

struct TextAssetContent
{
    int64_t pathID;
    std::string name;
    std::string script;
    std::string path;
};

// Adds one text-asset type (with its current layout) and the assets as its objects.
inline void AddTextAssets(SerializedFileWriter& writer, const std::vector<TextAssetContent>& assets)
{
    Produced<TextAsset> asset;
    const int32_t type = writer.AddType(SerializedFileType::Of(*asset));
    for (const TextAssetContent& content : assets)
    {
        asset->SetName(content.name.c_str());
        asset->SetScriptText(CoreString(content.script.data(), content.script.size()));
        asset->SetPathName(CoreString(content.path.data(), content.path.size()));
        writer.AddObject(SerializedFileObject::Of(*asset, content.pathID, type));
    }
}
}
