#pragma once

#include "Runtime/ObjectModel/Objects/IPersistentManager.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The names of the objects the data builder writes: each object it makes is given a place (file
// name, local identifier) here, and while one file is written its references come out as that
// file's (file number, local identifier) pairs, 0 being the file itself and every other file
// referenced taking the next external number. Installed as the persistent manager while it lives;
// nothing is ever loaded through it.
class DataFolderNameSpace : public IPersistentManager
{
public:
    void Place(int32_t instanceID, const std::string& fileName, int64_t localIdentifier);

    // The file the object was placed in; null for one never placed.
    const std::string* FileOf(int32_t instanceID) const;

    // The file whose references are being written; its externals are collected from here on.
    void BeginFile(const std::string& fileName);
    // The files the current file referenced, in external-number order (number 1 first).
    const std::vector<std::string>& GetExternals() const { return m_Externals; }

    LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override;

    // Nothing is stored, so nothing loads or is available.
    Object* LoadObject(int32_t) override { return nullptr; }
    Object* ReadObjectThreaded(int32_t) override { return nullptr; }
    Object* FindLoadedThreadedObject(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    int32_t LocalSerializedObjectIdentifierToInstanceID(int32_t, int64_t) override { return 0; }
    void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode) override { m_Places.erase(instanceID); }
    void RaiseInstanceIDFloors() override {}
    int32_t GetInstanceIDFromPathAndFileID(const char*, int64_t) override { return 0; }
    int32_t GetSerializedClassID(int32_t) override { return 0; }
    LoadFileResult LoadFileCompletely(const char*) override { return LoadFileResult::kFileCannotBeOpened; }

private:
    std::map<int32_t, std::pair<std::string, int64_t>> m_Places;
    std::string m_ActiveFile;
    std::vector<std::string> m_Externals;
};
