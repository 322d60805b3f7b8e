#pragma once

#include "Tools/kestrum-datagen/SceneDescription.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CorvaneScript;
class DataFolderWriter;
class DescribedReferences;
class DescriptionFaults;
class Object;
class TagManager;
class Transform;
namespace corvane
{
class Class;
}
namespace Kestrum
{
class GameObject;
}

// The script asset of a behaviour class, made once and placed where scripts load first; null
// after recording the reason in error when the class has no script.
using ScriptOfClass = std::function<CorvaneScript*(const corvane::Class& klass, std::string& error)>;

// Makes the game objects of scenes and prefabs from their descriptions: each object with its
// transform (a rect transform when "rect" is given) and the components its "components" list
// names, {"class": ENGINE_CLASS, ...fields} or {"script": "Namespace.Class", ...fields}. Every
// object is made first; FillFields then writes the described fields, whose references may name
// any object of the same scene.
class SceneObjectBuilder
{
public:
    SceneObjectBuilder(DataFolderWriter& writer, const TagManager& tags, ScriptOfClass scriptOf,
                       DescriptionFaults& faults);
    ~SceneObjectBuilder();

    // The roots of one scene or prefab, placed in the file; their paths from the roots are
    // "/Name/Child". Faults (an unknown tag, layer, class or script, a path taken twice) are
    // recorded.
    void AddRoots(const std::vector<GameObjectDescription>& roots, const std::string& fileName,
                  const std::string& source);
    // Writes the described fields of every component made so far, references resolved within
    // each one's own scene against the objects and the assets.
    void FillFields(DescribedReferences& references);
    // Stores the active game objects as active once the hierarchies stand.
    void ActivateMarked();
    // The roots made by the last AddRoots.
    const std::vector<Kestrum::GameObject*>& LastRoots() const { return m_LastRoots; }
    // The game objects of the scene placed in the file by their paths; null for no such scene.
    const std::map<std::string, Kestrum::GameObject*>* ObjectsOf(const std::string& fileName) const;

private:
    struct Scene;
    struct PendingFields;

    Kestrum::GameObject* AddObject(const GameObjectDescription& description, Transform* parent,
                                   const std::string& parentPath, Scene& scene);
    // The "light" key's Light component (DescribedLighting.h), its flare filled with the fields.
    void AddLight(Kestrum::GameObject& gameObject, const rapidjson::Value& light, const std::string& path,
                  const std::string& objectPath, Scene& scene);
    // The "camera" key's Camera component, the camera's defaults where the description says nothing.
    void AddCamera(Kestrum::GameObject& gameObject, const CameraDescription& description, const char* fileName);
    void AddComponents(Kestrum::GameObject& gameObject, const GameObjectDescription& description,
                       const std::string& objectPath, Scene& scene);
    Object* MakeComponent(const rapidjson::Value& entry, const std::string& path, const corvane::Class*& scriptClass);
    bool SetNamedTagAndLayer(Kestrum::GameObject& gameObject, const GameObjectDescription& description);

    DataFolderWriter& m_Writer;
    const TagManager& m_Tags;
    ScriptOfClass m_ScriptOf;
    DescriptionFaults& m_Faults;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::vector<Kestrum::GameObject*> m_Active;
    std::vector<Kestrum::GameObject*> m_LastRoots;
};
