#pragma once
// Replaces a profile file as the registry replaces a hive: the text goes to a temporary file
// beside it, is forced to the disk, and the temporary file is renamed over the old one, so that
// a crash leaves either the old profile or the new one, never half of one.
#include <filesystem>
#include <string_view>

namespace mev::hostsim {

// Raises ProfileError (profile.h) when the file cannot be written; the old one is then kept.
void ReplaceProfileFile(const std::filesystem::path& path, std::string_view text);

}  // namespace mev::hostsim
