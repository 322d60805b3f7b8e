#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <vector>

namespace kestrum::test
{
// The stored form of the tag manager, as a data file holds it: tags, layers and sorting layers.
struct StoredTags
{
    std::vector<CoreString> tags;
    std::vector<CoreString> layers;
    std::vector<TagManager::SortingLayerEntry> sortingLayers;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(tags, "tags", kMetaDebugProperty);
        transfer.Transfer(layers, "layers", kMetaDebugProperty);
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};
}
