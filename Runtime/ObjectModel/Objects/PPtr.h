#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

class Object;

// "PPtr<" + class name + ">": the common string when it is one. For engine classes the name is
// the class registry's, taken once the registry knows the class.
const char* GetPPtrTypeString(int32_t classID);

// The same for a class named directly (types that are not registered classes).
class PPtrTypeName
{
public:
    explicit PPtrTypeName(const char* className);
    const char* c_str() const { return m_Text; }

private:
    const char* m_Text;
    char m_Buffer[96];
};

// The class ID a reference type refers to; specialised for classes that are only declared.
template<class T>
struct PPtrClassIDOf
{
    static constexpr int32_t value = T::kClassID;
};

// The object of an instance ID when it is of the class (or derives from it), else null; may
// load the object from its file (positive IDs).
Object* ResolvePPtrInstanceID(int32_t instanceID, int32_t classID);
// A reference read by a transfer: withLoad (reads of serialized files, possibly on the loading
// thread) through the persistent manager's locked lookup-or-load, otherwise through the plain
// instance-ID lookup. Null when there is no object of the class.
Object* ResolveReferenceForRead(int32_t instanceID, int32_t classID, bool withLoad);
// The instance ID of an object, 0 for null.
int32_t GetInstanceIDOf(const Object* object);

namespace pptr_detail
{
template<class T>
const char* ReferenceTypeString()
{
    if constexpr (requires { T::GetClassStringStatic(); })
    {
        static const PPtrTypeName name(T::GetClassStringStatic());
        return name.c_str();
    }
    else
    {
        return GetPPtrTypeString(PPtrClassIDOf<T>::value);
    }
}
}

// A persistent reference to an engine object: in memory the object's instance ID (0 for none),
// stored as "m_FileID" ("int") and "m_PathID" ("SInt64"), 12 bytes.
template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The referenced object when it exists and is a T (loading it from its file when needed).
    T* Deref() const { return static_cast<T*>(ResolvePPtrInstanceID(m_InstanceID, PPtrClassIDOf<T>::value)); }
    T* operator->() const { return Deref(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString() { return pptr_detail::ReferenceTypeString<T>(); }
    static constexpr size_t kMinimumStreamedSize = 12;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferReference(m_InstanceID);
    }

private:
    int32_t m_InstanceID;
};

// A reference a class keeps as a direct pointer to the object. Stored exactly like a PPtr; reading
// resolves the instance ID to the object at once (kResolveReferencesWithLoad: through the
// persistent manager's locked lookup-or-load), and a remapper that writes back turns the returned
// instance ID back into a pointer.
template<class T>
class DirectPtr
{
public:
    DirectPtr() : m_Object(nullptr) {}
    explicit DirectPtr(T* object) : m_Object(object) {}

    T* Get() const { return m_Object; }
    operator T*() const { return m_Object; }
    T* operator->() const { return m_Object; }
    DirectPtr& operator=(T* object)
    {
        m_Object = object;
        return *this;
    }
    int32_t GetInstanceID() const { return GetInstanceIDOf(m_Object); }

    static const char* GetTypeString() { return pptr_detail::ReferenceTypeString<T>(); }
    static constexpr size_t kMinimumStreamedSize = 12;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int32_t instanceID = GetInstanceIDOf(m_Object);
        transfer.TransferReference(instanceID);
        if constexpr (TransferFunction::kIsReading)
        {
            m_Object = static_cast<T*>(
                ResolveReferenceForRead(instanceID, PPtrClassIDOf<T>::value, transfer.ResolvesReferencesWithLoad()));
        }
        else if constexpr (TransferFunction::kIsRemapper)
        {
            if (transfer.IsWriteBack())
                m_Object = static_cast<T*>(ResolvePPtrInstanceID(instanceID, PPtrClassIDOf<T>::value));
        }
    }

private:
    T* m_Object;
};
