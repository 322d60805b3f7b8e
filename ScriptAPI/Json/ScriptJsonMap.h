#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace KestrumEngine
{
// A JSON object read or to be written by ScriptJson: a dictionary from member name to any script
// value. Names are case-sensitive and unique; every operation forwards to the inner dictionary,
// whose order enumeration follows.
class ScriptJsonMap final : public corvane::Object
{
    CORVANE_CLASS(ScriptJsonMap, corvane::Object)

    using Members = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using Pair = System::Collections::Generic::KeyValuePair<corvane::String*, corvane::Object*>;

    static ScriptJsonMap* New();

    // A name already present raises ArgumentException.
    void Add(corvane::String* key, corvane::Object* value) { _members->Add(key, value); }
    void Add(Pair pair) { _members->Add(pair.key, pair.value); }
    bool ContainsKey(corvane::String* key) { return _members->ContainsKey(key); }
    bool Remove(corvane::String* key) { return _members->Remove(key); }
    // Removes the pair's name whatever value it holds.
    bool Remove(Pair pair) { return _members->Remove(pair.key); }
    bool TryGetValue(corvane::String* key, corvane::Object** value) { return _members->TryGetValue(key, value); }
    // A missing name raises KeyNotFoundException.
    corvane::Object* get_Item(corvane::String* key) { return _members->get_Item(key); }
    // Adds the member or replaces its value.
    void set_Item(corvane::String* key, corvane::Object* value) { _members->set_Item(key, value); }
    void Clear() { _members->Clear(); }
    // True when the name is present and holds this very value (compared by reference).
    bool Contains(Pair pair);
    // Copies the pairs into the array from the start index on. A null array raises
    // ArgumentNullException; a start index or array too small raises the argument errors.
    void CopyTo(corvane::Array<Pair>* array, int32_t arrayIndex);
    int32_t get_Count() { return _members->get_Count(); }
    bool get_IsReadOnly() { return false; }
    Members::View<Members::WalkPart::kKeys> get_Keys() { return _members->get_Keys(); }
    Members::View<Members::WalkPart::kValues> get_Values() { return _members->get_Values(); }
    auto begin() { return _members->begin(); }
    auto end() { return _members->end(); }
    // The compact JSON text of the map, or null when a value cannot be written.
    corvane::String* ToString();

private:
    Members* _members = nullptr;
};
}
