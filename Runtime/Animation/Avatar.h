#pragma once

#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"

namespace halvorn
{
struct AvatarConstant;
}

// A character's avatar as the animator refers to it: its constant (skeleton, human description,
// root motion bone) and the objects that use it. Avatars are made at run time from a constant the
// caller keeps alive for as long as the avatar refers to it; only the name is stored. Users linked
// to its list receive "OnDidModifyAvatar" whenever the constant is replaced and when the avatar
// goes, so that they drop what they built from it.
class Avatar : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 90;
    static constexpr char kClassName[] = "Avatar";

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;
    int32_t GetDynamicClassID() const override;
    void CleanupBeforeDelete() override;

    // Replaces the constant (null for none) and tells the users. The constant is checked first
    // (ValidateAvatarConstant): one that cannot be read is refused, logged, and the avatar has none.
    void SetAvatarConstant(halvorn::AvatarConstant* constant);
    const halvorn::AvatarConstant* GetAvatarConstant() const { return m_Constant; }
    // True when the constant has a human description whose skeleton has at least one node.
    bool IsHumanAvatar() const;

    UserList& GetUserList() { return m_UserList; }

private:
    static halvorn::AvatarConstant* Checked(halvorn::AvatarConstant* constant);
    void TellUsersOfChange();

    halvorn::AvatarConstant* m_Constant = nullptr;
    UserList m_UserList;
};
