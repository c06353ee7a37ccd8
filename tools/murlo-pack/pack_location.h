// Where a pack lies and how its files are named in messages: the directory
// as a plain prefix (with its closing "/"), the language code, and a file's
// name as it exists on disk.
#pragma once

#include <cstddef>
#include <string>

namespace murlo::tools {

// `directory` with a closing "/" (the program's directories are plain
// prefixes); empty stays empty.
std::string DirectoryPrefix(const std::string& directory);

// The most characters a language directory may have (the program's cells).
constexpr std::size_t kLanguageDirectoryLength = 255;

// Whether `code` can be a language code: one or two characters, none of
// them a path separator.
bool IsLanguageCode(const std::string& code);

// `path` as it exists on disk (its last component matched without regard to
// case, as the program opens files); `path` itself when nothing matches.
std::string ExistingName(const std::string& path);

// The name of a pack file: prefix, base name, ".", code and letter.
std::string PackFileName(const std::string& prefix, const std::string& baseName,
                         const std::string& code, char letter);

}  // namespace murlo::tools
