// src/screen: the screen services every layer above calls.
//
// The product's identity: its name and version as the screens show them, and
// the rights line of the title and information screens.
#pragma once

#include <string_view>

namespace murlo {

inline constexpr std::string_view kProgramNameLine = " Murlo 1.0b, the text-mode chatter";
inline constexpr std::string_view kRightsLine = " (c) 2026 the Murlo developers";

}  // namespace murlo
