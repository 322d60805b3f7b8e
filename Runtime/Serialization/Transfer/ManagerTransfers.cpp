// The serialized layouts of the project-wide managers of the object model (time, tags and layers).
// They live with the transfer kinds, as the object model sits below serialization.

#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <cstdio>

// A streamed read takes these values in call order, so moving a line changes the stored layout;
// the names serve the readers that match fields by name.
template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FixedClock.deltaTime, "Fixed Timestep", kMetaDebugProperty);
    transfer.Transfer(m_MaximumAllowedTimestep, "Maximum Allowed Timestep", kMetaDebugProperty);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kMetaDebugProperty);
}

IMPLEMENT_OBJECT_TRANSFER(TimeManager)

template<class TransferFunction>
void TagManager::SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Align();
    transfer.Transfer(uniqueID, "uniqueID");
    transfer.Align();
}

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    // Version 1 differs only in how layers are stored, which the converting reader handles below.
    transfer.SetVersion(2);
    if constexpr (TransferFunction::kIsRemapper)
    {
        // No references.
    }
    else if constexpr (!TransferFunction::kIsReading)
    {
        // The written tags are the project's (the defaults are registered by every read).
        NameList tags = GetStoredTagNames();
        NameList layers = GetLayerNameList();
        transfer.Transfer(tags, "tags", kMetaDebugProperty);
        transfer.Transfer(layers, "layers", kMetaDebugProperty);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
    else
    {
        // Reset comes before any field is read, so the names registered below build on the reset
        // state and not on what the manager held before.
        Reset();
        NameList tags;
        transfer.Transfer(tags, "tags", kMetaDebugProperty);
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.DidReadLastField())
                RegisterStoredTags(tags);
        }
        else
        {
            RegisterStoredTags(tags);
        }

        // The list starts from the names present after Reset and the tag registration, not empty.
        NameList layers = GetLayerNameList();
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.IsStoredVersion(1))
            {
                // The first version stored one field per layer.
                for (int32_t index = 0; index < kLayerCount; ++index)
                {
                    char fieldName[32];
                    // The number is the layer's index and does not restart for user layers: index
                    // 7 gives "Builtin Layer 7" and index 8 gives "User Layer 8".
                    snprintf(fieldName, sizeof(fieldName), index < 8 ? "Builtin Layer %d" : "User Layer %d", index);
                    CoreString name = m_LayerNames[index];
                    transfer.Transfer(name, fieldName);
                    // Names stored for indices 0 to 7 are read but dropped, so old data cannot
                    // rename a builtin layer. A user layer whose field is absent is not registered
                    // here.
                    if (index >= 8 && transfer.DidReadLastField())
                        RegisterDefaultLayer(index, name);
                }
            }
            else
            {
                transfer.Transfer(layers, "layers", kMetaDebugProperty);
                if (transfer.DidReadLastField())
                    RegisterStoredLayers(layers);
            }
        }
        else
        {
            transfer.Transfer(layers, "layers", kMetaDebugProperty);
            RegisterStoredLayers(layers);
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        // Called once the sorting layers have been transferred, and for both kinds of reader, even
        // when a converting read found no such field.
        SortingLayersRead();
    }
}

IMPLEMENT_OBJECT_TRANSFER(TagManager)

template void TagManager::SortingLayerEntry::Transfer<StreamedWriter>(StreamedWriter&);
template void TagManager::SortingLayerEntry::Transfer<StreamedReader>(StreamedReader&);
template void TagManager::SortingLayerEntry::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
