#include "Runtime/Serialization/PreloadData.h"

#include "Runtime/Serialization/TransferSlots.h"

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Assets(MemoryLabel::DynamicArray)
{
}

PreloadData::~PreloadData() = default;

bool PreloadData::IsCollectorLeaf() const
{
    return true;
}

int32_t PreloadData::GetDynamicClassID() const
{
    return kClassID;
}

void PreloadData::GetAssetInstanceIDs(dynamic_array<int32_t>& instanceIDs) const
{
    instanceIDs.resize_uninitialized(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        instanceIDs[i] = m_Assets[i].GetInstanceID();
}

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    if constexpr (TransferFunction::kIsRemapper)
    {
        // The names hold no references.
    }
    else
    {
        // The names travel as a vector of engine strings.
        std::vector<CoreString> names;
        if constexpr (!TransferFunction::kIsReading)
        {
            names.reserve(m_Dependencies.size());
            for (const InternedString& name : m_Dependencies)
                names.emplace_back(name.GetText());
        }
        transfer.Transfer(names, "m_Dependencies");
        if constexpr (TransferFunction::kIsReading)
        {
            bool read = true;
            if constexpr (TransferFunction::kIsConvertingReader)
                read = transfer.DidReadLastField();
            if (read)
            {
                std::vector<InternedString> dependencies;
                dependencies.reserve(names.size());
                for (const CoreString& name : names)
                    dependencies.emplace_back().SetText(name.c_str(), MemoryLabel::String);
                m_Dependencies.swap(dependencies);
            }
        }
    }
}

IMPLEMENT_OBJECT_TRANSFER(PreloadData)
