#pragma once
// The sysop's home folder, and "~/" at the start of a typed path read as it, as a shell
// reads it.
#include <string>
#include <string_view>

namespace platform {

// $HOME, else the home folder the user database gives; empty when neither is known.
std::string HomeFolder();

// "~" alone or followed by a separator stands for home; any other path is returned as it is,
// and so is every path when home is empty.
std::string ExpandHome(std::string_view path, std::string_view home);
// The same with the sysop's own home folder.
std::string ExpandHome(std::string_view path);

}  // namespace platform
