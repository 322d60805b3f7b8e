/*
 * Turns the JSON description of a build into the structures the builder works from.
 * ParseSceneDescription reads the main text and ParseSceneFile a scene kept in its own file, which
 * borrows the prefabs of the main one. In both, instances are expanded first, the depth is checked
 * next, and only then does Reader walk the objects, because the results keep pointers into the
 * JSON. The parsed documents are therefore stored beside the results through shared pointers.
 */
#include "Tools/kestrum-datagen/SceneDescription.h"

#include "Runtime/Settings/QualitySetting.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"
#include "Tools/kestrum-datagen/PrefabInstances.h"

namespace
{
typedef rapidjson::Value Json;

// Reads members of JSON objects into plain fields. An absent optional member leaves the output at
// the value it had, which is how defaults survive; a member of the wrong kind puts a message in
// the shared error text and returns false. Since each reader returns success as a bool, callers
// chain them with && and the first fault ends the chain.
class Reader
{
public:
    explicit Reader(std::string& error) : m_Error(error) {}

    // Returns false so that a reader can report and leave in one expression, as in "return
    // !required || Fail(...)".
    bool Fail(const std::string& what)
    {
        m_Error = what;
        return false;
    }

    // An empty string counts as present, so it satisfies required.
    bool String(const Json& object, const char* key, std::string& out, bool required)
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return !required || Fail(std::string("missing \"") + key + "\"");
        if (!found->value.IsString())
            return Fail(std::string("\"") + key + "\" must be a string");
        out = found->value.GetString();
        return true;
    }

    bool Float(const Json& object, const char* key, float& out)
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return true;
        // Whole numbers are accepted as well: 2 is read as 2.0.
        if (!found->value.IsNumber())
            return Fail(std::string("\"") + key + "\" must be a number");
        out = found->value.GetFloat();
        return true;
    }

    bool Bool(const Json& object, const char* key, bool& out)
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return true;
        // Only true and false are taken; 0 and 1 are refused.
        if (!found->value.IsBool())
        {
            std::string message = "\"";
            message += key;
            message += "\" must be true or false";
            return Fail(message);
        }
        out = found->value.GetBool();
        return true;
    }

    // Numbers are stored as they are checked, so a fault in the third element leaves the first two
    // written. The result is to be used only when the read succeeds.
    bool Vector3(const Json& object, const char* key, float (&out)[3])
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return true;
        const Json& value = found->value;
        if (!value.IsArray() || value.Size() != 3)
            return Fail(std::string("\"") + key + "\" must be an array of 3 numbers");
        for (rapidjson::SizeType i = 0; i < 3; ++i)
        {
            if (!value[i].IsNumber())
                return Fail(std::string("\"") + key + "\" must be an array of 3 numbers");
            out[i] = value[i].GetFloat();
        }
        return true;
    }

    // Appends to the list without clearing it, so a caller whose list already holds defaults has
    // to read into another one, as GraphicsAPIs does.
    bool Strings(const Json& object, const char* key, std::vector<std::string>& out, bool required)
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return !required || Fail(std::string("missing \"") + key + "\"");
        if (!found->value.IsArray())
            return Fail(std::string("\"") + key + "\" must be an array of strings");
        for (const Json& element : found->value.GetArray())
        {
            if (!element.IsString())
                return Fail(std::string("\"") + key + "\" must be an array of strings");
            out.emplace_back(element.GetString());
        }
        return true;
    }

    // Count is deduced from the output array, so the field's own size sets how many numbers the
    // JSON must hold: a float[4] accepts exactly four.
    template<int Count>
    bool Floats(const Json& object, const char* key, float (&out)[Count])
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return true;
        const Json& value = found->value;
        const std::string message =
            std::string("\"") + key + "\" must be an array of " + std::to_string(Count) + " numbers";
        if (!value.IsArray() || value.Size() != Count)
            return Fail(message);
        for (rapidjson::SizeType i = 0; i < Count; ++i)
        {
            if (!value[i].IsNumber())
                return Fail(message);
            out[i] = value[i].GetFloat();
        }
        return true;
    }

    bool Unsigned(const Json& object, const char* key, uint32_t& out)
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return true;
        // Takes the full 32-bit range, so a mask with every bit set, 4294967295, can be written.
        // Negative numbers and numbers with a fraction are refused.
        if (!found->value.IsUint())
            return Fail(std::string("\"") + key + "\" must be a whole number from 0 to 4294967295");
        out = found->value.GetUint();
        return true;
    }

    bool Camera(const Json& object, GameObjectDescription& gameObject)
    {
        const auto found = object.FindMember("camera");
        if (found == object.MemberEnd())
            return true;
        if (!found->value.IsObject())
            return Fail("\"camera\" must be an object");
        const Json& camera = found->value;
        CameraDescription& out = gameObject.camera;
        // Set as soon as the member is an object, so "camera": {} gives a camera with all its
        // defaults.
        gameObject.hasCamera = true;
        return Float(camera, "depth", out.depth) && Unsigned(camera, "clearFlags", out.clearFlags) &&
               Floats(camera, "background", out.background) && Bool(camera, "orthographic", out.orthographic) &&
               Float(camera, "orthographicSize", out.orthographicSize) && Floats(camera, "viewport", out.viewport) &&
               Unsigned(camera, "cullingMask", out.cullingMask) && RenderingPath(camera, out.renderingPath);
    }

    bool RenderingPath(const Json& object, int32_t& out)
    {
        const auto found = object.FindMember("renderingPath");
        if (found == object.MemberEnd())
            return true;
        // IsInt comes first because GetInt may only be called on a value that is an int.
        if (!found->value.IsInt() || found->value.GetInt() < -1 || found->value.GetInt() > 3)
            return Fail("\"renderingPath\" must be -1 (the player settings'), 0, 1 (forward), 2 (light pre-pass) or 3 "
                        "(deferred)");
        out = found->value.GetInt();
        return true;
    }

    // Reads a list of objects and, through "children", the whole tree below it. The recursion goes
    // as deep as the JSON does, so callers run ShallowEnough first.
    bool GameObjects(const Json& object, const char* key, std::vector<GameObjectDescription>& out, bool required,
                     const std::string& path)
    {
        const auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            return !required || Fail(std::string("missing \"") + key + "\"");
        if (!found->value.IsArray())
            return Fail(std::string("\"") + key + "\" must be an array of game objects");
        for (const Json& element : found->value.GetArray())
        {
            if (!element.IsObject())
                return Fail(std::string("\"") + key + "\" must be an array of game objects");
            GameObjectDescription gameObject;
            // Points into the JSON document, which must outlive the description and must not have
            // this list changed afterwards. That is why instances are expanded before this method
            // runs.
            gameObject.json = &element;
            // The index is the count read so far, which equals the element's position because the
            // output list starts empty. The first child of the third object gets
            // "objects[2].children[0]".
            gameObject.jsonPath =
                (path.empty() ? std::string() : path + ".") + key + "[" + std::to_string(out.size()) + "]";
            // Only "name" is required. The object's own path is handed down as the prefix for its
            // children.
            if (!String(element, "name", gameObject.name, true) || !String(element, "tag", gameObject.tag, false) ||
                !String(element, "layer", gameObject.layer, false) || !Bool(element, "active", gameObject.active) ||
                !Vector3(element, "position", gameObject.position) ||
                !Vector3(element, "rotation", gameObject.rotation) || !Vector3(element, "scale", gameObject.scale) ||
                !Camera(element, gameObject) ||
                !GameObjects(element, "children", gameObject.children, false, gameObject.jsonPath))
                return false;
            // Added only once it has been read completely, children included.
            out.push_back(std::move(gameObject));
        }
        return true;
    }

    // The scene list: names, or {"name": NAME, "file": "Scenes/Shop.json"} for a scene described
    // in a file of its own.
    bool Scenes(const Json& object, SceneDescription& description)
    {
        const auto found = object.FindMember("scenes");
        if (found == object.MemberEnd())
            return Fail("missing \"scenes\"");
        const char* kKind = "\"scenes\" must be an array of scene names or {\"name\": NAME, \"file\": PATH} objects";
        if (!found->value.IsArray())
            return Fail(kKind);
        for (const Json& entry : found->value.GetArray())
        {
            SceneFileDescription file;
            std::string name;
            if (entry.IsString())
                name = entry.GetString();
            else if (!entry.IsObject() || !String(entry, "name", name, true) || !String(entry, "file", file.file, true))
                return Fail(kKind);
            // The two lists grow together, so the same index means the same scene in both. A scene
            // given by name alone has an empty file path.
            description.scenes.push_back(name);
            description.sceneFiles.push_back(std::move(file));
        }
        return true;
    }

    // Prefab instances deepen the hierarchy they are placed in: the expanded text is held to the
    // same depth as the written one.
    bool ShallowEnough(const Json& document)
    {
        // The text was parsed before expansion, so its depth has to be measured again: an instance
        // at the bottom of one tree brings the whole tree of its prefab with it.
        return DescriptionDepthOf(document, 0) <= kMaxDescriptionDepth ||
               Fail("with its prefab instances the description nests deeper than " +
                    std::to_string(kMaxDescriptionDepth) + " levels");
    }

    // The "prefabs" object, each prefab's root expanded and read.
    bool Prefabs(rapidjson::Document& document, SceneDescription& description)
    {
        if (!document.HasMember("prefabs"))
            return true;
        const Json& prefabs = document["prefabs"];
        if (!prefabs.IsObject())
            return Fail("\"prefabs\" must be an object of prefabs by path");
        // The expanded prefabs get a document of their own, kept in the description so that the
        // json pointers of their objects stay valid. The written "prefabs" object is not changed.
        auto& expanded = *description.documents.emplace_back(std::make_shared<rapidjson::Document>());
        expanded.SetObject();
        for (const auto& prefab : prefabs.GetObject())
        {
            // Wrapped in a list of one, since both the expansion and GameObjects work on lists.
            Json list(rapidjson::kArrayType);
            list.PushBack(Json(prefab.value, expanded.GetAllocator()), expanded.GetAllocator());
            Json key(prefab.name, expanded.GetAllocator());
            // AddMember moves the key and the list into the document and leaves the two locals
            // null.
            expanded.AddMember(key, list, expanded.GetAllocator());
        }
        // By index: rapidjson's mutable member iterators compare ambiguously under C++20.
        for (rapidjson::SizeType i = 0; i < expanded.MemberCount(); ++i)
        {
            auto& prefab = expanded.MemberBegin()[i];
            const std::string path = std::string("prefabs.") + prefab.name.GetString();
            std::vector<GameObjectDescription> roots;
            // Instances are looked up among the written definitions, not the expanded ones, so the
            // order of the prefabs does not matter. Passing the prefab's own name lets a prefab
            // that contains itself be found. Paths in messages look like
            // "prefabs.Resources/Enemy[0]".
            if (!ExpandPrefabInstances(&prefabs, prefab.value, expanded.GetAllocator(), path, prefab.name.GetString(),
                                       m_Error) ||
                !ShallowEnough(prefab.value) || !GameObjects(expanded, prefab.name.GetString(), roots, true, "prefabs"))
                return false;
            // The list was made with one entry and has been read successfully, so roots[0] exists.
            description.prefabs.push_back(PrefabDescription{prefab.name.GetString(), std::move(roots[0])});
        }
        return true;
    }

    // "graphicsAPIs": ["OpenGLES3", "OpenGLES2"], the order the player tries them in.
    bool GraphicsAPIs(const Json& object, std::vector<int32_t>& out)
    {
        std::vector<std::string> names;
        if (!object.HasMember("graphicsAPIs"))
            return true;
        // Read into a local list, so that the output keeps its default until the member is known
        // to be an array of strings.
        if (!Strings(object, "graphicsAPIs", names, true))
            return false;
        // The written list replaces the default order instead of extending it.
        out.clear();
        for (const std::string& name : names)
        {
            if (name != "OpenGLES3" && name != "OpenGLES2")
                return Fail("\"graphicsAPIs\" names \"" + name + "\"; this build knows OpenGLES3 and OpenGLES2");
            out.push_back(name == "OpenGLES3" ? kGraphicsAPIOpenGLES3 : kGraphicsAPIOpenGLES2);
        }
        // An empty array has already cleared the default, so it must be refused here.
        return !out.empty() || Fail("\"graphicsAPIs\" must name at least one graphics API");
    }

    // "qualityLevel": "Good", one of the built-in levels by name.
    bool QualityLevel(const Json& object, int32_t& out)
    {
        std::string name;
        if (!object.HasMember("qualityLevel"))
            return true;
        if (!String(object, "qualityLevel", name, true))
            return false;
        std::string known;
        for (size_t i = 0; i < kBuiltinQualityLevelCount; ++i)
        {
            if (name == kBuiltinQualityLevelNames[i])
            {
                out = static_cast<int32_t>(i);
                return true;
            }
            // Collects the names passed so far for the message: three levels A, B and C give "A, B
            // and C". The text is used only when no name matches.
            known += std::string(i == 0                               ? ""
                                 : i + 1 == kBuiltinQualityLevelCount ? " and "
                                                                      : ", ") +
                     kBuiltinQualityLevelNames[i];
        }
        return Fail("\"qualityLevel\" names \"" + name + "\"; the quality levels are " + known);
    }

    bool Layers(const Json& object, std::vector<LayerDescription>& out)
    {
        const auto found = object.FindMember("layers");
        if (found == object.MemberEnd())
            return true;
        if (!found->value.IsArray())
            return Fail("\"layers\" must be an array");
        for (const Json& element : found->value.GetArray())
        {
            LayerDescription layer;
            // The three tests run in this order so that the "index" lookup is made only on an
            // object that has it.
            if (!element.IsObject() || !element.HasMember("index") || !element["index"].IsInt())
                return Fail("each layer needs an integer \"index\"");
            layer.index = element["index"].GetInt();
            // Both ends are accepted, so there are 32 possible indexes.
            if (layer.index < 0 || layer.index > 31)
                return Fail("a layer index must be 0 to 31");
            if (!String(element, "name", layer.name, true))
                return false;
            out.push_back(layer);
        }
        return true;
    }

    bool BundleInfo(const Json& object, BundleInfoDictionary& out)
    {
        const auto found = object.FindMember("bundleInfo");
        if (found == object.MemberEnd())
            return true;
        if (!found->value.IsObject())
            return Fail("\"bundleInfo\" must be an object");
        for (const auto& member : found->value.GetObject())
        {
            // The JSON kind decides the stored type: true becomes a bool, 12 an integer and "12" a
            // string. A number such as 1.5 fits none of these, falls through to the array case and
            // is refused there.
            const Json& value = member.value;
            const std::string key = member.name.GetString();
            if (value.IsBool())
                out.emplace(key, value.GetBool());
            else if (value.IsInt64())
                out.emplace(key, value.GetInt64());
            else if (value.IsString())
                out.emplace(key, std::string(value.GetString()));
            else
            {
                std::vector<std::string> strings;
                // Reads the same member again by its key, now as an array of strings. Its message
                // names only arrays, so it is replaced by one that lists every accepted kind.
                if (!Strings(found->value, key.c_str(), strings, true))
                    return Fail("\"bundleInfo\" key \"" + key +
                                "\" must be true or false, an integer, a string or an array of strings");
                out.emplace(key, std::move(strings));
            }
        }
        return true;
    }

private:
    std::string& m_Error;
};
}

bool ParseSceneDescription(const std::string& json, SceneDescription& description, std::string& error)
{
    // Stored in the description before anything is read, because the object descriptions point
    // into it.
    description.document = std::make_shared<rapidjson::Document>();
    rapidjson::Document& document = *description.document;
    if (!ParseDescriptionJson(json, document, error))
        return false;
    if (!document.IsObject())
    {
        // Checked before the first HasMember, which may only be called on an object.
        error = "the description must be a JSON object";
        return false;
    }
    Reader reader(error);
    const Json* time = document.HasMember("time") ? &document["time"] : nullptr;
    if (time != nullptr && !time->IsObject())
        return reader.Fail("\"time\" must be an object");
    // The result is kept and tested together with the other readers below. Time settings left out
    // keep the description's defaults.
    const bool timeRead =
        time == nullptr || (reader.Float(*time, "fixedTimestep", description.fixedTimestep) &&
                            reader.Float(*time, "maximumAllowedTimestep", description.maximumAllowedTimestep) &&
                            reader.Float(*time, "timeScale", description.timeScale));
    const Json* graphics = document.HasMember("graphics") ? &document["graphics"] : nullptr;
    if (graphics != nullptr && !graphics->IsObject())
        return reader.Fail("\"graphics\" must be an object");
    if (graphics != nullptr && !reader.Bool(*graphics, "useScreenSpaceShadows", description.useScreenSpaceShadows))
        return false;
    // The order matters from the expansion on: it rewrites "objects" in place, the depth check
    // then guards the recursion of GameObjects, and GameObjects stores pointers that a later
    // expansion would leave dangling. When "objects" is missing, the document itself is passed;
    // not being a list, it is left alone, and GameObjects then reports the missing member.
    if (!timeRead || !reader.String(document, "version", description.version, false) ||
        !reader.Scenes(document, description) || !reader.Prefabs(document, description) ||
        !ExpandPrefabInstances(document.HasMember("prefabs") ? &document["prefabs"] : nullptr,
                               document.HasMember("objects") ? document["objects"] : document, document.GetAllocator(),
                               "objects", std::string(), error) ||
        !reader.ShallowEnough(document) || !reader.Strings(document, "tags", description.tags, false) ||
        !reader.GraphicsAPIs(document, description.graphicsAPIs) ||
        !reader.QualityLevel(document, description.qualityLevel) || !reader.Layers(document, description.layers) ||
        !reader.GameObjects(document, "objects", description.objects, true, std::string()) ||
        !reader.BundleInfo(document, description.bundleInfo) ||
        !reader.String(document, "gameData", description.gameDataPath, false) ||
        !reader.String(document, "gameConfig", description.gameConfigPath, false) ||
        !reader.Strings(document, "gameConfigLayers", description.gameConfigLayerPaths, false))
        return false;
    // Checked after both members have been read, so their order in the JSON is free.
    if (!description.gameConfigLayerPaths.empty() && description.gameConfigPath.empty())
        return reader.Fail("\"gameConfigLayers\" need a \"gameConfig\" to lie over");
    // Scenes accepts an empty array, so the lower bound is enforced here.
    if (description.scenes.empty())
        return reader.Fail("\"scenes\" must list at least the first scene");
    return true;
}

// Needs a description that ParseSceneDescription has filled, since its document is dereferenced
// for the prefabs. Only "objects" is read from the scene file, so prefabs written there are not
// used.
bool ParseSceneFile(const std::string& json, const SceneDescription& description, SceneFileDescription& scene,
                    std::string& error)
{
    auto document = std::make_shared<rapidjson::Document>();
    if (!ParseDescriptionJson(json, *document, error))
        return false;
    if (!document->IsObject())
    {
        error = "a scene file must be a JSON object with \"objects\"";
        return false;
    }
    const rapidjson::Document& main = *description.document;
    Reader reader(error);
    // The scene shares ownership of its document, so the json pointers of its objects stay valid
    // after this function returns.
    scene.document = document;
    // Prefab definitions come from the main document, but the copies are made with this document's
    // allocator, because they become part of its tree. Expansion, depth check and reading follow
    // the same order as in the main description, and the first failure stops the rest.
    return ExpandPrefabInstances(main.HasMember("prefabs") ? &main["prefabs"] : nullptr,
                                 document->HasMember("objects") ? (*document)["objects"] : *document,
                                 document->GetAllocator(), "objects", std::string(), error) &&
           reader.ShallowEnough(*document) &&
           reader.GameObjects(*document, "objects", scene.objects, true, std::string());
}
