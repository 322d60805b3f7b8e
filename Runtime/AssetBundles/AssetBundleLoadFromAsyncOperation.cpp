/*
 * Turns an opened archive into a registered bundle on the main thread, or records why it could
 * not. Integration names the archive, mounts it, loads its serialized files, compares their type
 * hashes with the running build, then finds or makes the bundle object. Until that object takes
 * them over, this operation owns the archive and the target folder, and its destructor cleans up
 * whatever it still holds. Errors may be recorded earlier, while the data is being fed;
 * integration then only drops the archive and logs.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundlePaths.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"

#include <cstring>

namespace
{
// The object's mode when a bundle that stores none gets a new one.
constexpr int32_t kAwakeFromLoadNewBundle = 4;
// Format 17 stores each type's class ID with it; before, the type's key is the class ID.
constexpr uint32_t kFormatWithStoredClassIDs = 17;
// Script types of format 17 are stored as the script behaviour class.
constexpr int32_t kScriptTypeClassID = 114;

// Words 0 and 1 fill the first half and words 2 and 3 the second. Copying bytes keeps their order
// in memory and avoids reading the words through a pointer of another type.
Hash128 HashOfWords(const uint32_t (&words)[4])
{
    Hash128 hash;
    memcpy(&hash.first, &words[0], sizeof(hash.first));
    memcpy(&hash.second, &words[2], sizeof(hash.second));
    return hash;
}
}

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const std::string& bundleName)
    : m_TargetInCache(false),
      m_CachingManager(nullptr),
      m_Archive(nullptr),
      m_BundleInstanceID(0),
      m_ExpectedCRC(0),
      m_ErrorCode(kAssetBundleLoadNoError),
      m_BundleName(bundleName),
      m_CompatibilityChecks(true)
{
    // The second reference keeps the operation alive when the first holder lets go.
    Retain();
}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    // The archive is closed before its folder is given up, since its data file lies in there. An
    // empty folder name means that none was made or that the bundle has taken it over.
    DestroyArchive();
    if (m_TargetFolder.empty())
        return;
    // A cache folder outlives the operation and is only marked as unused; a folder outside the
    // cache has no other user and is deleted.
    if (m_TargetInCache)
        (m_CachingManager != nullptr ? *m_CachingManager : GetCachingManager()).MarkNoLongerUsed(m_TargetFolder);
    else
        DeleteFileOrDirectory(m_TargetFolder.c_str());
}

// Success gives an empty text, and a code outside the list is reported as an internal error.
std::string AssetBundleLoadFromAsyncOperation::GetDefaultErrorText(int32_t code, const std::string& bundleName)
{
    const char* name = bundleName.c_str();
    switch (code)
    {
    case kAssetBundleLoadNoError: return std::string();
    case kAssetBundleLoadCancelled: return Format("Cancelled loading AssetBundle '%s'.", name);
    case kAssetBundleLoadInvalidCRC: return Format("AssetBundle '%s' has invalid crc!", name);
    case kAssetBundleLoadCacheFailed: return Format("Failed to initialize cache for the AssetBundle '%s'.", name);
    case kAssetBundleLoadNotAnAssetBundle: return Format("The '%s' file is not a valid AssetBundle.", name);
    case kAssetBundleLoadNoSerializedData:
        return Format("The AssetBundle '%s' can't be loaded because it doesn't have serialized data.", name);
    case kAssetBundleLoadIncompatible:
        return Format("The AssetBundle '%s' can't be loaded because it was not built with the right version or build "
                      "target.",
                      name);
    case kAssetBundleLoadAlreadyLoaded:
        return Format("The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is "
                      "already loaded.",
                      name);
    case kAssetBundleLoadReadFailed: return Format("Failed to read data for the AssetBundle '%s'.", name);
    case kAssetBundleLoadDecompressFailed: return Format("Failed to decompress data for the AssetBundle '%s'.", name);
    default: return Format("The AssetBundle '%s' can't be loaded because of internal error.", name);
    }
}

void AssetBundleLoadFromAsyncOperation::SetError(int32_t code, const char* text)
{
    // Recording "no error" is ignored, so an error can't be cleared this way.
    if (code == kAssetBundleLoadNoError)
        return;
    int32_t none = kAssetBundleLoadNoError;
    // The exchange succeeds only while the code is still 0. After a CRC error (2), a later
    // decompression error (9) changes neither code nor text, so callers may report a general error
    // last without hiding the precise one.
    if (!m_ErrorCode.compare_exchange_strong(none, code, std::memory_order_seq_cst))
        return;
    ScopedMutexLock lock(m_ErrorMutex);
    m_ErrorMessage = text != nullptr ? std::string(text) : GetDefaultErrorText(code, m_BundleName);
}

std::string AssetBundleLoadFromAsyncOperation::GetErrorMessage() const
{
    ScopedMutexLock lock(m_ErrorMutex);
    return m_ErrorMessage;
}

void AssetBundleLoadFromAsyncOperation::DestroyArchive()
{
    if (m_Archive == nullptr)
        return;
    // Clearing the pointer makes a second call harmless: a failed integration and the destructor
    // may both come here.
    m_Archive->Release(MemoryLabel::File);
    m_Archive = nullptr;
}

void AssetBundleLoadFromAsyncOperation::IntegrateMainThread()
{
    if (Integrate())
        return;
    const int32_t code = GetError();
    // Cancelling is not logged, nor is a failure without a code, such as integrating when no
    // archive was opened.
    if (code != kAssetBundleLoadNoError && code != kAssetBundleLoadCancelled)
        ErrorStringF("%s", GetErrorMessage().c_str());
}

bool AssetBundleLoadFromAsyncOperation::Integrate()
{
    if (GetError() != kAssetBundleLoadNoError)
    {
        DestroyArchive();
        return false;
    }
    if (m_Archive == nullptr)
        return false;

    const std::string firstNode = GetAssetBundleFirstNodePath(*m_Archive);
    // The name has to be set before the archive is mounted by LoadSerializedFiles.
    m_Archive->SetArchiveName(GetAssetBundleFolderName(firstNode).c_str());
    const std::vector<std::string> paths = GetAssetBundleSerializedFilePaths(*m_Archive);
    // Past this test there is at least one path, which paths.front() below relies on.
    if (paths.empty())
    {
        SetError(kAssetBundleLoadNoSerializedData);
        return false;
    }
    // On failure the error is already recorded and the loading undone.
    if (!LoadSerializedFiles(paths))
        return false;

    AssetBundle* bundle = CreateAssetBundle(paths.front());
    if (bundle == nullptr)
    {
        SetError(kAssetBundleLoadIncompatible);
        // The files are loaded and mounted by now, so this failure has to undo both itself.
        UnloadSerializedFiles(paths);
        return false;
    }
    // The archive and the folder pass to the bundle. Clearing the members keeps the destructor
    // from releasing them again. From here on a failure must go through the bundle's Unload,
    // because UnloadSerializedFiles works on m_Archive, which is now null.
    bundle->SetArchive(m_Archive, m_TargetFolder, m_TargetInCache, m_CachingManager);
    m_Archive = nullptr;
    m_TargetFolder.clear();

    // CreateAssetBundle also gives 0 to a bundle object it had to make itself, so an archive
    // without a stored one passes only with the checks disabled.
    if (m_CompatibilityChecks && bundle->m_RuntimeCompatibility == 0)
    {
        SetError(kAssetBundleLoadIncompatible,
                 Format("The AssetBundle '%s' could not be loaded because it is not compatible with this newer "
                        "version of the Kestrum runtime. Rebuild the AssetBundle to fix this error.",
                        m_BundleName.c_str())
                     .c_str());
        bundle->Unload(true);
        return false;
    }
    GetAssetBundleManager().RegisterAssetBundle(*bundle);
    // Published last: a thread that sees a nonzero ID can count on the bundle being registered.
    m_BundleInstanceID.store(bundle->GetInstanceID(), std::memory_order_seq_cst);
    return true;
}

bool AssetBundleLoadFromAsyncOperation::LoadSerializedFiles(const std::vector<std::string>& paths)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
    {
        SetError(kAssetBundleLoadIncompatible);
        return false;
    }
    // Held from the "already loaded" test to the last type check, so that no other load slips in.
    manager->Lock();
    // All paths are tested before anything is mounted, so refusing here leaves nothing to undo.
    for (const std::string& path : paths)
    {
        if (manager->IsStreamLoaded(path.c_str()))
        {
            manager->Unlock();
            SetError(kAssetBundleLoadAlreadyLoaded);
            return false;
        }
    }
    // Mounted before the loop below, because the streams are opened by their paths inside the
    // archive.
    AssetBundleFileSystem::Get().AddArchive(m_Archive);
    bool loaded = true;
    for (const std::string& path : paths)
    {
        if (!manager->LoadExternalStream(path.c_str(), path.c_str(), 0, 0, -1))
        {
            SetError(kAssetBundleLoadIncompatible);
            loaded = false;
            break;
        }
    }
    // Checking starts once all files are loaded, and the first mismatch ends the loop through the
    // flag.
    for (size_t i = 0; loaded && m_CompatibilityChecks && i < paths.size(); ++i)
        loaded = CheckTypes(paths[i]);
    // Undone with the manager still locked. The call goes over the whole list: if the second of
    // three paths fails, UnloadStream is called for the third as well.
    if (!loaded)
        UnloadSerializedFiles(paths);
    manager->Unlock();
    return loaded;
}

// Streams are unloaded before the archive's nodes are removed, as they read from those nodes. It
// needs m_Archive, so it must run before the archive is handed to the bundle.
void AssetBundleLoadFromAsyncOperation::UnloadSerializedFiles(const std::vector<std::string>& paths)
{
    if (PersistentManager* manager = GetPersistentManager())
    {
        for (const std::string& path : paths)
            manager->UnloadStream(path.c_str(), true);
    }
    AssetBundleFileSystem::Get().RemoveArchive(m_Archive);
}

bool AssetBundleLoadFromAsyncOperation::CheckTypes(const std::string& path)
{
    SerializedFile* file = GetPersistentManager()->GetSerializedFileAtPath(path.c_str());
    // A file that carries its own type trees passes without any hash comparison.
    if (file == nullptr || file->HasTypeTrees())
        return file != nullptr;
    const BuildSettings* settings = GetBuildSettingsIfAny();
    const bool storedClassIDs = file->GetFormatVersion() >= kFormatWithStoredClassIDs;
    for (const auto& [key, type] : file->GetTypes())
    {
        // From format 17 on the key is the type's position; the class ID is stored with the type.
        const int32_t classID = storedClassIDs ? type.classID : key;
        // In format 16, key -2 is a script and key 5 is class ID 5. In format 17, key 0 with
        // stored class ID 114 is a script, whatever the key.
        const bool isScript = storedClassIDs ? classID == kScriptTypeClassID : key < 0;
        Hash128 expected;
        // Without build settings the expected hash keeps its default value, and only a type
        // storing that same hash passes.
        if (settings != nullptr)
        {
            // Scripts share one class ID, so they are looked up by their script ID instead.
            expected =
                isScript ? settings->GetScriptHash(HashOfWords(type.scriptID)) : settings->GetRuntimeClassHash(classID);
        }
        if (expected == HashOfWords(type.oldTypeHash))
            continue;
        const char* name = m_BundleName.c_str();
        const std::string text =
            isScript ? Format("The AssetBundle '%s' could not be loaded because it references scripts that are not "
                              "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                              name)
                     : Format("The AssetBundle '%s' could not be loaded because it contains run-time classes of "
                              "incompatible version. Rebuild the AssetBundle to fix this error.",
                              name);
        SetError(kAssetBundleLoadIncompatible, text.c_str());
        return false;
    }
    return true;
}

// Looks for a stored bundle object under local identifiers 1 and 2 of the first file, and makes an
// empty one if that fails. Null means that not even that could be made.
AssetBundle* AssetBundleLoadFromAsyncOperation::CreateAssetBundle(const std::string& firstFilePath)
{
    PersistentManager& manager = *GetPersistentManager();
    for (const int64_t localIdentifier : {int64_t(1), int64_t(2)})
    {
        const int32_t classID = manager.GetSerializedClassID(firstFilePath.c_str(), localIdentifier);
        // The class is read from the file's records first, so an object of another class isn't
        // loaded just to be rejected.
        if (classID < 0 || !ClassRegistry::IsDerivedFrom(classID, AssetBundle::kClassID))
            continue;
        const int32_t instanceID = manager.GetInstanceIDFromPathAndFileID(firstFilePath.c_str(), localIdentifier);
        Object* object = InstanceIDToObject(instanceID);
        // The loaded object's class is tested again because the cast itself checks nothing.
        if (object != nullptr && ClassRegistry::IsDerivedFrom(object->GetClassID(), AssetBundle::kClassID))
            return static_cast<AssetBundle*>(object);
        // Once an entry of the bundle class was found but gave no usable object, the other
        // identifier isn't tried.
        break;
    }
    Object* made = ClassRegistry::Produce(AssetBundle::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (made == nullptr)
        return nullptr;
    AssetBundle* bundle = static_cast<AssetBundle*>(made);
    bundle->Reset();
    bundle->AwakeFromLoad(kAwakeFromLoadNewBundle);
    // Written after Reset and AwakeFromLoad so that neither can replace it; Integrate reads this 0
    // as incompatible.
    bundle->m_RuntimeCompatibility = 0;
    return bundle;
}
