#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"

#include <vector>

// What must be loaded before a scene or a group of assets can be used: the objects to read ahead
// and the names of the asset bundles they depend on. The lists only; their users do the loading.
class PreloadData : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 150;
    static constexpr char kClassName[] = "PreloadData";

    PreloadData(MemoryLabel label, ObjectCreationMode mode);
    ~PreloadData() override;

    // The unused-asset collection does not follow its references.
    bool IsCollectorLeaf() const override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // The instance IDs of the assets, in order; the list is resized to their number.
    void GetAssetInstanceIDs(dynamic_array<int32_t>& instanceIDs) const;

    dynamic_array<PPtr<Object>> m_Assets;
    std::vector<InternedString> m_Dependencies;
};
