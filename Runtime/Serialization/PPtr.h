#pragma once

#include <cstddef>
#include <cstdint>

// The stored name of a reference type: "PPtr<" + class name + ">", the common string when it is one.
class PPtrTypeName
{
public:
    explicit PPtrTypeName(const char* className);
    const char* c_str() const { return m_Text; }

private:
    const char* m_Text;
    char m_Buffer[96];
};

// The class name a reference type is stored under.
template<class T>
struct PPtrClassName
{
    static const char* Get() { return T::GetClassStringStatic(); }
};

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

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString()
    {
        static const PPtrTypeName name(PPtrClassName<T>::Get());
        return name.c_str();
    }
    static constexpr size_t kMinimumStreamedSize = 12;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferReference(m_InstanceID);
    }

private:
    int32_t m_InstanceID;
};
