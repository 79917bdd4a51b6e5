#pragma once
// The reference manual: one HTML document. run.sh lays it into the working
// folder beside the symbol library and the example schematics; the build puts
// it into the data folder beside the executable (and an install into
// share/rudevi beside bin/), so it is found wherever the home folder is.
#include <string>
#include <vector>

inline constexpr const char* ReferenceManualFile = "rudevi_manual.html";

// The folder the program was started from, set by the start-up and kept when
// File > Properties moves the home folder; empty until then.
std::string& LaunchFolder();

// Where the manual is looked for, in this order: the home folder (StartDir,
// which File > Properties may move), the folder the program was started from,
// then the data folder beside the executable (`data/` in a build, `../share/rudevi/`
// in an install). Empty folders are skipped, a folder named twice is given once.
std::vector<std::string> ReferenceManualPlaces(const std::string& home, const std::string& launch,
                                               const std::string& executableFolder);

// Those places for this run's folders.
std::vector<std::string> ReferenceManualPlaces();

// The first of the places that holds the manual; empty when none does.
std::string FindReferenceManual(const std::vector<std::string>& places);

// What the user is told when the manual is in none of the places searched.
std::string ManualMissingText(const std::vector<std::string>& places);
