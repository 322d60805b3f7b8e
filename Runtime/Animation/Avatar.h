#pragma once

#include "Runtime/Player/UserList.h"

namespace halvorn
{
struct AvatarConstant;
}

// A character's avatar as the animator holds it: its constant (skeleton, human description, root
// motion bone) and the objects that use it. Made at run time from a constant the caller keeps
// alive for as long as the avatar refers to it. Users linked to its list receive
// "OnDidModifyAvatar" whenever the constant is replaced, so that they drop what they built from it.
class Avatar
{
public:
    Avatar();
    // The constant is checked first (ValidateAvatarConstant); one that cannot be read is refused,
    // logged, and the avatar has no constant.
    explicit Avatar(halvorn::AvatarConstant* constant);
    ~Avatar();
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;

    // Replaces the constant (null for none) as the constructor takes it and tells the users.
    void SetAvatarConstant(halvorn::AvatarConstant* constant);
    const halvorn::AvatarConstant* GetAvatarConstant() const { return m_Constant; }
    // True when the constant has a human description whose skeleton has at least one node.
    bool IsHumanAvatar() const;

    UserList& GetUserList() { return m_UserList; }

private:
    static halvorn::AvatarConstant* Checked(halvorn::AvatarConstant* constant);

    halvorn::AvatarConstant* m_Constant;
    UserList m_UserList;
};
