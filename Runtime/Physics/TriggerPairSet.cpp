/*
 * Records trigger pairs and removes them in two phases: finishing an entry only flags it and
 * queues its key, and EraseFinished takes it out of the map later.
 */
#include "Runtime/Physics/PhysicsContactReports.h"

void TriggerPairSet::Insert(const Key& key, Collider* triggerCollider, Collider* otherCollider)
{
    m_Entries[key] = Entry{false, triggerCollider, otherCollider};
}

TriggerPairSet::Entry* TriggerPairSet::FindUnfinished(const Key& key)
{
    const auto found = m_Entries.find(key);
    return found != m_Entries.end() && !found->second.finished ? &found->second : nullptr;
}

bool TriggerPairSet::Finish(const Key& key)
{
    Entry* entry = FindUnfinished(key);
    if (entry == nullptr)
        return false;
    FinishEntry(key, *entry);
    return true;
}

void TriggerPairSet::FinishEntry(const Key& key, Entry& entry)
{
    entry.finished = true;
    m_EraseList.push_back(key);
}

void TriggerPairSet::EraseFinished()
{
    for (const Key& key : m_EraseList)
    {
        // A pair inserted again after it finished has a fresh, unfinished entry under the same
        // key, so the flag is tested again before erasing.
        const auto found = m_Entries.find(key);
        if (found != m_Entries.end() && found->second.finished)
            m_Entries.erase(found);
    }
    m_EraseList.clear();
}

void TriggerPairSet::Clear()
{
    m_Entries.clear();
    m_EraseList.clear();
}
