#pragma once
// Finding a program on the search path, the one place the program does so.
#include <string>

// The full path of the first executable regular file of that name in the folders
// of $PATH (/usr/local/bin:/usr/bin:/bin when PATH is unset). Empty and relative
// entries are skipped: they name the current folder, and what is started or
// configured must not depend on where the program was started. A name holding
// a '/' is returned as it is when it names an executable regular file. Empty
// when none is found.
std::string FindExecutableOnPath(const std::string& name);

// The folder holding the running program's executable (from /proc/self/exe),
// without a trailing '/'; empty when it cannot be read.
std::string ExecutableFolder();
