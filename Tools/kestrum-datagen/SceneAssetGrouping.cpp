#include "Tools/kestrum-datagen/SceneAssetGrouping.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"

#include <set>

namespace
{
// Every object reached from those it is given, through every reference of any kind; an object met
// before is not walked again.
class ReachedObjects final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        Object* object = PPtr<Object>(instanceID).Deref();
        if (object != nullptr && m_Reached.insert(instanceID).second)
        {
            PPtrRemapper remapper(this, ReferenceWriteBack::kVisitOnly);
            object->Transfer(remapper);
        }
        return instanceID;
    }

    bool Has(int32_t instanceID) const { return m_Reached.count(instanceID) != 0; }

private:
    std::set<int32_t> m_Reached;
};
}

void GroupSharedAssetsByScene(DataFolderWriter& writer, const std::vector<std::string>& sceneFiles,
                              const std::vector<std::string>& sharedFiles, const std::string& onDemandFile)
{
    if (sceneFiles.empty() || sharedFiles.size() != sceneFiles.size())
        return;
    std::vector<Object*> unclaimed = writer.ObjectsIn(sharedFiles[0]);
    // What an earlier scene reaches is loaded with it; a later scene refers to it in that file.
    ReachedObjects reached;
    for (size_t scene = 0; scene < sceneFiles.size() && !unclaimed.empty(); ++scene)
    {
        for (Object* object : writer.ObjectsIn(sceneFiles[scene]))
            reached.GenerateInstanceID(object->GetInstanceID(), 0);
        std::vector<Object*> rest;
        for (Object* asset : unclaimed)
        {
            if (!reached.Has(asset->GetInstanceID()))
                rest.push_back(asset);
            else
                writer.Move(*asset, sharedFiles[scene]);
        }
        unclaimed.swap(rest);
    }
    for (Object* asset : unclaimed)
        writer.Move(*asset, onDemandFile);
}
