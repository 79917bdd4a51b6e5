#pragma once
// The power-ground plane's files: the configuration ".pgconf" (the whole model
// as tagged lines: board, dielectric, ports with their marks and loads, the
// Touchstone load models and the solver settings) and the two port coordinate
// files (the port list the tool writes and the ';' placement table it reads).
// Reals are written with '.' decimals whatever the locale and read with
// ParseEngValue; lines end in LF when written and may end in LF or CR LF when
// read. A file is written whole or not at all; a reader that throws leaves the
// model as it was.
#include "interconnect/planes/pg_plane.h"

#include <string>

inline constexpr const char* PGConfigFirstLine = "Configuration of power-ground plane pair computation";
// Reasons left in PGPlane::MessageError by the configuration reader.
inline constexpr const char* PGConfigNotConfigMessage =
    "This file is not a power-ground plane configuration: its first line differs.";
// Followed by the line number, ": " and the line.
inline constexpr const char* PGConfigUnreadableLineMessage = "The configuration was not loaded: unreadable line ";
// Followed by the port number, the load number and the model number.
inline constexpr const char* PGConfigModelRefMessage =
    "The configuration was not loaded: a Touchstone load names a model the file does not list";
// Followed by the tag, its count, the limit and the line number.
inline constexpr const char* PGConfigAboveLimitMessage =
    "The configuration was not loaded: a count above what the plane holds";
// Followed by the model number and its port count.
inline constexpr const char* PGConfigModelPortsMessage =
    "The configuration was not loaded: a Touchstone model has other than 1 or 2 ports";

// The configuration file written for a chosen name: the name itself when it
// ends in ".pgconf", otherwise the name without its extension and ".pgconf".
std::string PGConfigFileName(const std::string& chosen);
// The configuration text of the plane; `now` fills the date line.
std::string PGConfigText(const PGPlane& plane, const std::string& now);
// Writes the configuration to PGConfigFileName(FileName) with the current date
// and time; returns the name written. Throws InOutError.
std::string ExportPortConfig(const PGPlane& plane, const std::string& FileName);

// Reads a configuration into a copy of the plane and puts the copy in its
// place only when the whole text was read, no <NbPorts> or <NbLoad> count is
// above the plane's limits (20 ports, 3 loads a port; refused before anything
// is added), every Touchstone load names a listed model and every model has 1
// or 2 ports. Otherwise false, the plane unchanged but for MessageError,
// which holds the reason. Ports, marks, loads and models come only from the
// file; board, sweep and solver fields keep their values until a line sets
// them. A model's use count is raised to the number of loads naming it.
bool ImportConfigText(PGPlane& plane, const std::string& text);
// The same for a file. Throws InOutError for a file that cannot be read.
bool ImportConfig(PGPlane& plane, const std::string& FileName);

// The port list file written for a chosen name: the name without its extension
// and ".txt".
std::string PortCoordinateFileName(const std::string& chosen);
// The port list: a header line, then per port its number, name, x, y (metres,
// centred) and "y" or "n" for the observation mark, separated by tabs.
std::string PortCoordinateText(const PGPlane& plane);
// Writes it to PortCoordinateFileName(FileName); returns the name written.
// Throws InOutError.
std::string ExportPortCoordinate(const PGPlane& plane, const std::string& FileName);

// Reads a placement table: the first line names ports separated by ';' (at most
// 20), each further line gives x and y (metres, centred) of each named port in
// turn. Names that match no port are skipped, positions off the board ignored
// and the last line decides. Throws ConversionError for a field that is not a
// number (the plane then unchanged) and InOutError for a file that cannot be read.
void ImportPortCoordinateText(PGPlane& plane, const std::string& text);
void ImportPortCoordinate(PGPlane& plane, const std::string& FileName);
// Reads the port list as PortCoordinateText writes it back: names and
// positions of ports 1..NbPort (lines of exactly five words). Throws as above.
void ImportPortCoordinate_oldText(PGPlane& plane, const std::string& text);
void ImportPortCoordinate_old(PGPlane& plane, const std::string& FileName);
