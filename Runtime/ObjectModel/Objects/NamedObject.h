#pragma once

#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"

// The base of the engine objects that carry a name of their own (the assets). Its one field,
// "m_Name", is what every derived class transfers first.
class NamedObject : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int32_t kClassID = 130;
    static constexpr char kClassName[] = "NamedObject";

    NamedObject(MemoryLabel label, ObjectCreationMode mode);
    ~NamedObject() override;

    // Never null.
    const char* GetName() const override;
    // A text equal to the current name changes nothing; a common name is shared, any other is
    // copied into a block of the object's own memory label.
    void SetName(const char* name) override;
    int32_t GetDynamicClassID() const override;

    // "m_Name" ("string", meta flag 0x1, aligned after its characters). Derived classes call
    // NamedObject::Transfer<...> first in their own transfers.
    DECLARE_OBJECT_TRANSFER()

protected:
    InternedString m_Name;
};

template<>
inline constexpr bool kIsAbstractClass<NamedObject> = true;
