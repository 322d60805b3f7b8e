/*
 * Answers how an object is named from inside the file being written. Place fills the table of
 * places, BeginFile picks the file and forgets the previous one's externals, and lookups then
 * number the other files as they are met.
 */
#include "Tools/kestrum-datagen/DataFolderNameSpace.h"

#include <algorithm>

void DataFolderNameSpace::Place(int32_t instanceID, const std::string& fileName, int64_t localIdentifier)
{
    m_Places[instanceID] = {fileName, localIdentifier};
}

const std::string* DataFolderNameSpace::FileOf(int32_t instanceID) const
{
    const auto place = m_Places.find(instanceID);
    return place != m_Places.end() ? &place->second.first : nullptr;
}

void DataFolderNameSpace::BeginFile(const std::string& fileName)
{
    m_ActiveFile = fileName;
    m_Externals.clear();
}

LocalSerializedObjectIdentifier DataFolderNameSpace::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID)
{
    const auto place = m_Places.find(instanceID);
    // An object without a place comes out as file 0, identifier 0.
    if (place == m_Places.end())
        return LocalSerializedObjectIdentifier{0, 0};
    const auto& [fileName, localIdentifier] = place->second;
    if (fileName == m_ActiveFile)
        return LocalSerializedObjectIdentifier{0, localIdentifier};
    // A file keeps the number of its first mention: from "level0", references to
    // "sharedobjects0.assets", "enginemanagers.assets" and "sharedobjects0.assets" again give 1, 2
    // and 1.
    auto external = std::find(m_Externals.begin(), m_Externals.end(), fileName);
    if (external == m_Externals.end())
        external = m_Externals.insert(m_Externals.end(), fileName);
    return LocalSerializedObjectIdentifier{static_cast<int32_t>(external - m_Externals.begin()) + 1, localIdentifier};
}
