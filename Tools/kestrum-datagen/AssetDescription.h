#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace corvane
{
class Class;
class Object;
class Type;
}

// The script reference held at a reference field's address in an object.
inline corvane::Object*& ReferenceAt(void* address)
{
    return *static_cast<corvane::Object**>(address);
}

// Makes the asset object of one described script asset (a game-data table, a configuration
// asset).
using NewDescribedAsset = std::function<corvane::Object*(const corvane::Class& assetClass)>;
// The script object of the engine object (a prefab of the description, an asset) the path names;
// null when it names none.
using FindDescribedObject = std::function<corvane::Object*(const std::string& path)>;

// Writes a readable description into script objects, each key a public field by its script name:
// true/false, integers that fit the field, finite numbers, texts, members of an int32 id
// enumeration by name (or number), lists, plain serializable rows as objects and, when an asset
// maker is given, references to script assets as objects that become new assets and, when a finder
// is given, references to engine objects as {"asset": "Path"} (a prefab or asset of the
// description) or null. Fields left out keep their defaults.
class AssetDescriptionReader
{
public:
    AssetDescriptionReader(std::string& error, NewDescribedAsset newAsset = {}, FindDescribedObject findObject = {});

    // Records "path: what" as the reason and answers false.
    bool Fail(const std::string& path, const std::string& what);
    // The fields' paths in reasons continue path; with an empty path they are the field names.
    bool FillObject(const rapidjson::Value& json, const corvane::Class& klass, corvane::Object* target,
                    const std::string& path);
    // A new asset of the class filled from the description; null with the reason in error.
    corvane::Object* MakeAsset(const rapidjson::Value& json, const corvane::Class& assetClass, const std::string& path);

private:
    template<class T>
    bool Integer(const rapidjson::Value& json, void* address, const std::string& path);
    bool Enumeration(const rapidjson::Value& json, const corvane::Class& enumClass, void* address,
                     const std::string& path);
    bool List(const rapidjson::Value& json, const corvane::Class& arrayClass, void* address, const std::string& path);
    bool FillValue(const rapidjson::Value& json, const corvane::Type& type, void* address, const std::string& path);
    bool EngineObject(const rapidjson::Value& json, const corvane::Class& fieldClass, void* address,
                      const std::string& path);

    std::string& m_Error;
    NewDescribedAsset m_NewAsset;
    FindDescribedObject m_FindObject;
};
