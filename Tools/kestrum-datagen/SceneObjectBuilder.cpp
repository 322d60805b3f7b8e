/*
 * Builds a scene's game objects, transforms and components from their descriptions, in two passes.
 * AddRoots walks each object tree, makes and places the objects, and queues the described fields
 * that may refer to other objects or assets. FillFields then writes the queued fields, so a
 * reference can name an object that stands later in the tree. ActivateMarked finally stores the
 * active flag on the objects described as active. The passes share the list of scenes, one entry
 * per AddRoots call. A wrong entry is reported as a fault and building goes on, so one run can
 * report several.
 */
#include "Tools/kestrum-datagen/SceneObjectBuilder.h"

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/TypeNames.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedFields.h"
#include "Tools/kestrum-datagen/DescribedLighting.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cmath>
#include <cstring>

namespace
{
typedef rapidjson::Value Json;

// The members of a component entry that are not fields.
const char* const kComponentKeys[] = {"class", "script", nullptr};

// The rect's readable keys and the serialized fields they set.
const std::pair<const char*, const char*> kRectKeys[] = {{"anchorMin", "m_AnchorMin"},
                                                         {"anchorMax", "m_AnchorMax"},
                                                         {"pivot", "m_Pivot"},
                                                         {"size", "m_SizeDelta"},
                                                         {"position", "m_AnchoredPosition"}};

// The description gives degrees, the rotation code takes radians: 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}

// One postponed FillDescribedFields call. The pointers are borrowed: json points into the
// description's own text or into a document kept in Scene::renamed, and both must live until
// FillFields has run.
struct SceneObjectBuilder::PendingFields
{
    Object* object;
    const Json* json;
    // Null unless the object is a script behaviour.
    const corvane::Class* scriptClass;
    // Ends with a null entry; null itself where all the members of json are fields.
    const char* const* skippedKeys;
    std::string path;
    // The path of the object holding the fields.
    std::string objectPath;
};

// What one AddRoots call leaves for the later passes. Held by pointer in m_Scenes, so the address
// of its objects map stays valid when further scenes are added.
struct SceneObjectBuilder::Scene
{
    // The data file the objects are placed in, while source is the description file that fault
    // lines name.
    std::string fileName;
    std::string source;
    // Keyed by full path, such as "/World/Coin". Of two objects with the same path, the first
    // keeps the entry.
    std::map<std::string, Kestrum::GameObject*> objects;
    std::vector<PendingFields> pending;
    // The rects' and lights' described fields under their serialized names.
    std::vector<std::unique_ptr<rapidjson::Document>> renamed;
};

SceneObjectBuilder::SceneObjectBuilder(DataFolderWriter& writer, const TagManager& tags, ScriptOfClass scriptOf,
                                       DescriptionFaults& faults)
    : m_Writer(writer),
      m_Tags(tags),
      m_ScriptOf(std::move(scriptOf)),
      m_Faults(faults)
{
}

// Defined here, where Scene is a complete type, because destroying the owned scenes needs its
// definition.
SceneObjectBuilder::~SceneObjectBuilder() = default;

// The roots' JSON is not copied, so it must outlive the FillFields call that follows. m_LastRoots
// holds the roots of the latest call only.
void SceneObjectBuilder::AddRoots(const std::vector<GameObjectDescription>& roots, const std::string& fileName,
                                  const std::string& source)
{
    m_Scenes.push_back(std::make_unique<Scene>());
    Scene& scene = *m_Scenes.back();
    scene.fileName = fileName;
    scene.source = source;
    m_Faults.SetFile(source);
    m_LastRoots.clear();
    for (const GameObjectDescription& root : roots)
    {
        // The empty parent path makes a root named "World" stand at "/World".
        if (Kestrum::GameObject* made = AddObject(root, nullptr, std::string(), scene))
            m_LastRoots.push_back(made);
    }
}

// Call it after AddRoots has run for the scenes whose objects are referred to. Fields are filled
// in the order they were queued.
void SceneObjectBuilder::FillFields(DescribedReferences& references)
{
    const ResolveDescribedReference resolve = [&references](const Json& reference, const char* type,
                                                            const std::string& path, int32_t& instanceID) {
        return references.Resolve(reference, type, path, instanceID);
    };
    for (const std::unique_ptr<Scene>& scene : m_Scenes)
    {
        m_Faults.SetFile(scene->source);
        // Paths are unique only within a scene, so each scene's references are looked up in its
        // own map.
        references.SetObjects(&scene->objects);
        for (const PendingFields& pending : scene->pending)
        {
            // The holder changes from entry to entry, so it is set before each fill that may
            // resolve references against it.
            references.SetHolderPath(pending.objectPath);
            FillDescribedFields(*pending.object, *pending.json, pending.skippedKeys, pending.scriptClass, resolve,
                                m_Faults, pending.path);
        }
        // A second call therefore does not fill the same fields again, and no pointer into the
        // JSON is kept in the queue.
        scene->pending.clear();
    }
    // The map belongs to a scene of this builder, so the resolver does not keep a pointer to it.
    references.SetObjects(nullptr);
}

// Null when no scene was added under that file name. The map is still owned by the builder, and
// with two scenes of the same name the first is returned.
const std::map<std::string, Kestrum::GameObject*>* SceneObjectBuilder::ObjectsOf(const std::string& fileName) const
{
    for (const std::unique_ptr<Scene>& scene : m_Scenes)
        if (scene->fileName == fileName)
            return &scene->objects;
    return nullptr;
}

void SceneObjectBuilder::ActivateMarked()
{
    // Stored active, not activated: activation here would start the behaviours in the builder.
    rapidjson::Document active;
    active.Parse(R"({"m_IsActive": true})");
    // The only field filled here is a boolean, so there is no reference to resolve.
    const ResolveDescribedReference noReferences = [](const Json&, const char*, const std::string&, int32_t&) {
        return false;
    };
    for (Kestrum::GameObject* gameObject : m_Active)
        FillDescribedFields(*gameObject, active, nullptr, nullptr, noReferences, m_Faults, "active");
    // A repeated call does nothing until AddRoots marks more objects.
    m_Active.clear();
}

// Tag and layer are checked independently, so an object with both names wrong gets two faults. An
// unknown name leaves the object's current value in place and makes the result false.
bool SceneObjectBuilder::SetNamedTagAndLayer(Kestrum::GameObject& gameObject, const GameObjectDescription& description)
{
    const uint32_t tag = m_Tags.StringToTag(CoreString(description.tag.c_str()));
    const int32_t layer = m_Tags.NameToLayer(CoreString(description.layer.c_str()));
    // Compared at full width, before the cast to 16 bits could change the value.
    if (tag == TagManager::kUndefinedTag)
        m_Faults.Add(JsonMemberPath(description.jsonPath, "tag"), "unknown tag \"" + description.tag + "\"");
    else
        gameObject.SetTag(static_cast<uint16_t>(tag));
    if (layer < 0)
        m_Faults.Add(JsonMemberPath(description.jsonPath, "layer"), "unknown layer \"" + description.layer + "\"");
    else
        gameObject.SetLayer(static_cast<uint32_t>(layer));
    return tag != TagManager::kUndefinedTag && layer >= 0;
}

// Makes one object and then its children, depth first. The local identifiers are requested in the
// order of placing: game object, transform, camera, listed components, then the children's. Moving
// a step therefore changes which identifier an object gets.
Kestrum::GameObject* SceneObjectBuilder::AddObject(const GameObjectDescription& description, Transform* parent,
                                                   const std::string& parentPath, Scene& scene)
{
    const std::string objectPath = parentPath + "/" + description.name;
    const Json* rect = nullptr;
    if (description.json != nullptr && description.json->HasMember("rect"))
        rect = &(*description.json)["rect"];
    auto* gameObject = m_Writer.Make<Kestrum::GameObject>(Kestrum::GameObject::kClassID);
    // The class is chosen by the presence of "rect" alone, since the transform has to exist before
    // the rect's content is checked.
    auto* transform = m_Writer.Make<Transform>(rect != nullptr ? UI::RectTransform::kClassID : Transform::kClassID);
    gameObject->SetName(description.name.c_str());
    SetNamedTagAndLayer(*gameObject, description);
    // emplace does not replace: a second "/World/Coin" is reported and still built, but the path
    // goes on naming the first.
    if (!scene.objects.emplace(objectPath, gameObject).second)
        m_Faults.Add(JsonMemberPath(description.jsonPath, "name"),
                     "a second game object at the path \"" + objectPath + "\"");
    gameObject->AddComponentInternal(transform);
    transform->SetLocalPosition(Vector3f(description.position[0], description.position[1], description.position[2]));
    const float* degrees = description.rotation;
    transform->SetLocalRotation(EulerToQuaternion(
        Vector3f(degrees[0] * kDegreesToRadians, degrees[1] * kDegreesToRadians, degrees[2] * kDegreesToRadians),
        kDefaultRotationOrder));
    transform->SetLocalScale(Vector3f(description.scale[0], description.scale[1], description.scale[2]));
    if (parent != nullptr)
        transform->SetParent(parent, false);
    m_Writer.Place(*gameObject, scene.fileName.c_str(), m_Writer.NextLocalIdentifier(scene.fileName.c_str()));
    m_Writer.Place(*transform, scene.fileName.c_str(), m_Writer.NextLocalIdentifier(scene.fileName.c_str()));
    if (description.hasCamera)
        AddCamera(*gameObject, description.camera, scene.fileName.c_str());
    if (description.json != nullptr && description.json->HasMember("light"))
        AddLight(*gameObject, (*description.json)["light"], JsonMemberPath(description.jsonPath, "light"), objectPath,
                 scene);
    if (rect != nullptr)
    {
        const std::string rectPath = JsonMemberPath(description.jsonPath, "rect");
        if (!rect->IsObject())
            m_Faults.Add(rectPath, "must be an object");
        else
        {
            // A document of its own, because the copied values need an allocator that lives until
            // FillFields.
            auto renamed = std::make_unique<rapidjson::Document>(rapidjson::kObjectType);
            for (const auto& member : rect->GetObject())
            {
                const char* field = nullptr;
                for (const auto& key : kRectKeys)
                    field = std::strcmp(key.first, member.name.GetString()) == 0 ? key.second : field;
                if (field == nullptr)
                {
                    m_Faults.Add(JsonMemberPath(rectPath, member.name.GetString()),
                                 "a rect takes anchorMin, anchorMax, pivot, size and position");
                    continue;
                }
                // The field name is a constant of kRectKeys and can be referred to; the value is
                // copied into the new document.
                renamed->AddMember(rapidjson::StringRef(field), Json(member.value, renamed->GetAllocator()),
                                   renamed->GetAllocator());
            }
            // The raw pointer is taken before the move below. Moving the owner does not move the
            // document, so the pointer stays good.
            scene.pending.push_back(PendingFields{transform, renamed.get(), nullptr, nullptr, rectPath, objectPath});
            scene.renamed.push_back(std::move(renamed));
        }
    }
    AddComponents(*gameObject, description, objectPath, scene);
    if (description.active)
        m_Active.push_back(gameObject);
    for (const GameObjectDescription& child : description.children)
        AddObject(child, transform, objectPath, scene);
    return gameObject;
}

// Only "flare" is postponed here; the other values are handled at once by AddDescribedLight.
void SceneObjectBuilder::AddLight(Kestrum::GameObject& gameObject, const rapidjson::Value& light,
                                  const std::string& path, const std::string& objectPath, Scene& scene)
{
    Light* made = AddDescribedLight(m_Writer, gameObject, light, path, scene.fileName.c_str(), m_Faults);
    // A light is made only of an object.
    if (made == nullptr || !light.HasMember("flare"))
        return;
    // The flare asset is made after the objects: its reference is filled with the other fields.
    auto fields = std::make_unique<rapidjson::Document>(rapidjson::kObjectType);
    fields->AddMember("m_Flare", Json(light["flare"], fields->GetAllocator()), fields->GetAllocator());
    scene.pending.push_back(PendingFields{made, fields.get(), nullptr, nullptr, path, objectPath});
    scene.renamed.push_back(std::move(fields));
}

// The values are plain numbers and flags without references, so they are set directly and nothing
// is queued.
void SceneObjectBuilder::AddCamera(Kestrum::GameObject& gameObject, const CameraDescription& description,
                                   const char* fileName)
{
    Camera* camera = m_Writer.Make<Camera>(Camera::kClassID);
    camera->SetDepth(description.depth);
    camera->SetClearFlags(description.clearFlags);
    const float* c = description.background;
    camera->SetBackgroundColor(ColorRGBAf(c[0], c[1], c[2], c[3]));
    camera->SetOrthographic(description.orthographic);
    camera->SetOrthographicSize(description.orthographicSize);
    const float* v = description.viewport;
    camera->SetNormalizedViewportRect(Rectf(v[0], v[1], v[2], v[3]));
    camera->SetCullingMask(description.cullingMask);
    camera->SetRenderingPath(description.renderingPath);
    gameObject.AddComponentInternal(camera);
    m_Writer.Place(*camera, fileName, m_Writer.NextLocalIdentifier(fileName));
}

// An entry that cannot be made is skipped after its fault, and the entries after it are still
// added.
void SceneObjectBuilder::AddComponents(Kestrum::GameObject& gameObject, const GameObjectDescription& description,
                                       const std::string& objectPath, Scene& scene)
{
    if (description.json == nullptr || !description.json->HasMember("components"))
        return;
    const Json& components = (*description.json)["components"];
    const std::string listPath = JsonMemberPath(description.jsonPath, "components");
    if (!components.IsArray())
    {
        m_Faults.Add(listPath, "must be a list of components");
        return;
    }
    for (rapidjson::SizeType i = 0; i < components.Size(); ++i)
    {
        const std::string path = JsonElementPath(listPath, i);
        // Declared inside the loop so that an engine component listed after a script does not
        // inherit the script's class.
        const corvane::Class* scriptClass = nullptr;
        Object* component = MakeComponent(components[i], path, scriptClass);
        if (component == nullptr)
            continue;
        // The unchecked cast relies on MakeComponent returning only classes derived from
        // Component.
        gameObject.AddComponentInternal(static_cast<Kestrum::Component*>(component));
        m_Writer.Place(*component, scene.fileName.c_str(), m_Writer.NextLocalIdentifier(scene.fileName.c_str()));
        // kComponentKeys keeps "class" and "script" from being read as fields.
        scene.pending.push_back(
            PendingFields{component, &components[i], scriptClass, kComponentKeys, path, objectPath});
    }
}

// Returns a component neither attached nor placed, which AddComponents does next, or null once the
// fault is reported. scriptClass is set only when a script behaviour is returned.
Object* SceneObjectBuilder::MakeComponent(const Json& entry, const std::string& path,
                                          const corvane::Class*& scriptClass)
{
    // Equal answers mean that both keys are present or both are missing; exactly one is required.
    if (!entry.IsObject() || entry.HasMember("class") == entry.HasMember("script"))
        return m_Faults.Add(path, "a component is {\"class\": NAME, ...} or {\"script\": \"Namespace.Class\", ...}"),
               nullptr;
    if (entry.HasMember("class"))
    {
        const Json& name = entry["class"];
        const std::string namePath = JsonMemberPath(path, "class");
        if (!name.IsString())
            return m_Faults.Add(namePath, "must be a text, a class name"), nullptr;
        const int32_t classID = ClassRegistry::NameToClassID(name.GetString());
        if (classID < 0)
            return m_Faults.Add(namePath, std::string("unknown class \"") + name.GetString() + "\""), nullptr;
        // AddObject has already given the object its transform, and a behaviour needs the script
        // that only the "script" form names.
        if (!ClassRegistry::IsDerivedFrom(classID, Kestrum::Component::kClassID) ||
            ClassRegistry::IsDerivedFrom(classID, Transform::kClassID) || classID == CorvaneBehaviour::kClassID)
            return m_Faults.Add(namePath, std::string(name.GetString()) +
                                              " is not a component that a list can add (transforms come from "
                                              "\"position\" and \"rect\", behaviours from \"script\")"),
                   nullptr;
        Object* component = m_Writer.Make<Object>(classID);
        if (component == nullptr)
            m_Faults.Add(namePath, std::string("this build cannot make a ") + name.GetString());
        return component;
    }
    const Json& name = entry["script"];
    const std::string namePath = JsonMemberPath(path, "script");
    if (!name.IsString())
        return m_Faults.Add(namePath, "must be a text, \"Namespace.Class\""), nullptr;
    const corvane::Class* klass = corvane::FindClassByTypeName(name.GetString());
    if (klass == nullptr)
        return m_Faults.Add(namePath, std::string("unknown script class \"") + name.GetString() + "\""), nullptr;
    if (!klass->IsSubclassOf(corvane::ClassOf<KestrumEngine::CorvaneBehaviour>(), false))
        return m_Faults.Add(namePath, std::string(name.GetString()) + " is not a script behaviour"), nullptr;
    std::string reason;
    // On failure the callback gives the reason, which becomes the fault's text.
    CorvaneScript* script = m_ScriptOf(*klass, reason);
    if (script == nullptr)
        return m_Faults.Add(namePath, reason), nullptr;
    auto* behaviour = m_Writer.Make<CorvaneBehaviour>(CorvaneBehaviour::kClassID);
    behaviour->SetScript(script->GetInstanceID());
    // The script has to be set first, since the check is whether setting it gave the behaviour an
    // instance.
    if (behaviour->GetInstance() == nullptr)
        return m_Faults.Add(namePath, std::string("the script of ") + name.GetString() + " made no instance"), nullptr;
    scriptClass = klass;
    return behaviour;
}
