#pragma once
// The block-letter banners of the title and colour screens, three lines each, in the PC
// character set's box-drawing characters, without their indent.
#include <array>
#include <string>

const std::array<std::string, 3>& BackgammonBanner();
const std::array<std::string, 3>& AceyDeuceyBanner();
