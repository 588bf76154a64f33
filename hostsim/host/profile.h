#pragma once
// The host's profile: the persistent command bars and controls of each window kind, with
// everything the user or an add-in changed on them, kept between runs as Office keeps its
// toolbar customisations. One text file per host: <machine>/profiles/<host>/commandbars.txt.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "hostsim/bars/catalogue.h"

namespace mev::hostsim {

class CommandBars;

class ProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::filesystem::path ProfilePath(const std::string& hostKey);

// Writes the bars of one window kind into the profile (other kinds already in it stay). Only
// what is not temporary is kept. Written to a temporary file first, then renamed.
void SaveProfile(const std::string& hostKey, WindowKind kind, const CommandBars& bars);
// Fills `bars` from the profile; false when the profile has nothing for this window kind.
// Raises ProfileError, naming the line, when the file is damaged; `bars` is then unchanged.
bool LoadProfile(const std::string& hostKey, WindowKind kind, CommandBars& bars);

}  // namespace mev::hostsim
