/*
 * Parses the description, copies the assets of the listed files into its "assets" object and
 * writes the whole back as text. The caller's json is reassigned at the very end, after all files
 * have been read and joined. A failure part way therefore drops the half-joined document and
 * leaves only the reason in error.
 */
#include "Tools/kestrum-datagen/SharedAssetFiles.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>
#include <utility>

namespace
{
// The members of an asset that name a file beside its description.
constexpr const char* kFileMembers[] = {"image", "wav", "file", "program"};

bool Refuse(std::string& error, const std::string& what)
{
    error = what;
    return false;
}
}

bool JoinSharedAssetFiles(std::string& json, const ReadSharedFile& read, std::string& error)
{
    rapidjson::Document document;
    if (!ParseDescriptionJson(json, document, error))
        return false;
    // With no list there is nothing to join, so json is not written out again and keeps its
    // layout.
    if (!document.IsObject() || !document.HasMember("assetFiles"))
        return true;
    const rapidjson::Value& files = document["assetFiles"];
    if (!files.IsArray())
        return Refuse(error, "\"assetFiles\" must be a list of file names");
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    if (!document.HasMember("assets"))
        document.AddMember("assets", rapidjson::Value(rapidjson::kObjectType), allocator);
    if (!document["assets"].IsObject())
        return Refuse(error, "\"assets\" must be an object");
    for (rapidjson::SizeType i = 0; i < files.Size(); ++i)
    {
        if (!files[i].IsString())
            return Refuse(error, "\"assetFiles\"[" + std::to_string(i) + "] must be a file name");
        const std::string name = files[i].GetString();
        std::string text;
        rapidjson::Document shared;
        if (!read(name, text))
            return Refuse(error, "\"assetFiles\": " + name + " cannot be read");
        // The new message is built in full from the parser's reason before Refuse overwrites error
        // with it.
        if (!ParseDescriptionJson(text, shared, error))
            return Refuse(error, name + ": " + error);
        if (!shared.IsObject() || !shared.HasMember("assets") || !shared["assets"].IsObject())
            return Refuse(error, name + ": must be {\"assets\": {...}}");
        const std::string folder = GetParentFolder(name);
        for (const auto& asset : std::as_const(shared)["assets"].GetObject())
        {
            // Since joined assets land in the same object, this check also settles clashes between
            // shared files: if two of them describe one path, the file listed first wins.
            const std::string path = asset.name.GetString();
            // The description's own asset of the path stays: a sample may draw a sprite its way.
            if (document["assets"].HasMember(path.c_str()))
                continue;
            // A deep copy into the description's allocator, because shared and its memory go away
            // at the end of this pass.
            rapidjson::Value value(asset.value, allocator);
            for (const char* member : kFileMembers)
            {
                // Only direct members of the asset are rewritten. For a listed "shared/a.json", an
                // "image" of "b.png" becomes "shared/b.png". The allocator makes SetString copy
                // the joined path, which is a temporary.
                if (value.IsObject() && value.HasMember(member) && value[member].IsString())
                    value[member].SetString(AppendPathName(folder, value[member].GetString()).c_str(), allocator);
            }
            document["assets"].AddMember(rapidjson::Value(path.c_str(), allocator), value, allocator);
        }
    }
    document.RemoveMember("assetFiles");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    json.assign(buffer.GetString(), buffer.GetSize());
    return true;
}
