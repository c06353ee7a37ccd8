// src/screen: the screen services every layer above calls.
//
// The product's identity: its version, its name and version as the screens
// show them, and the rights line of the title and information screens. The
// version comes from the build (screen/version.h), so the screens, --version
// and the man pages never disagree.
#pragma once

#include <string_view>

#include "screen/version.h"

namespace murlo {

inline constexpr std::string_view kVersion = MURLO_VERSION;
// The title screen's first line, after the blinking "Beta".
inline constexpr std::string_view kTitleVersionText = " version " MURLO_VERSION "...";
inline constexpr std::string_view kProgramNameLine =
    " Murlo " MURLO_VERSION ", the text-mode chatter";
// The first line of the information screen.
inline constexpr std::string_view kInformationTitle = " Murlo " MURLO_VERSION " Beta Version";
inline constexpr std::string_view kRightsLine = " (c) 2026 the Murlo developers";

}  // namespace murlo
