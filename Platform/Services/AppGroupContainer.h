#pragma once

#include <optional>
#include <string>

namespace services
{
// The folder an application group's members share: "<app data root>/Groups/<id>/", made with
// mode 0700 on first use. The root is $KESTRUM_APP_DATA_ROOT when it is an absolute path, else
// "Kestrum" under $XDG_DATA_HOME or ~/.local/share. An id that is empty or holds '/' or ".."
// has no container, nor has any id when the folder cannot be made; the answer is then empty.
std::optional<std::string> ContainerPathForGroup(const std::string& groupId);

inline constexpr char kAppDataRootVariable[] = "KESTRUM_APP_DATA_ROOT";
}
