#pragma once
// Readers of measured near-field scans into the display planes 1..16 of the
// scan store:
//   - the XML "EmissionScan" file (".xml", and ".izm" files read the same way):
//     grid, frequency list, priority frequencies, probe factors, picture
//     placement and the points, inline or in data files beside it;
//   - the XY text file: one map of one frequency.
// Both read character by character with bounded tags, texts and tokens; no
// entity or DTD is expanded. Names of data files and pictures are read
// relative to the XML file's folder ('\' taken as '/'); absolute names and
// names with ".." are refused, and only regular files are opened.
#include "nearfield/scan/scan_store.h"

#include <functional>
#include <string>
#include <vector>

// The longest tag, element text and token kept; the rest is read and dropped.
constexpr std::size_t ScanXmlTagLimit = 255;
constexpr std::size_t ScanXmlTextLimit = 255;
constexpr std::size_t ScanTokenLimit = 64;
// A scan point holds at most this many words: x, y, z and the values.
constexpr int ScanPointWordLimit = 128;
constexpr int ScanFileFrequencyLimit = 10000;  // also the frequency box's items
constexpr int ScanMemoLimit = 1000;  // lines a read adds to the information memo
constexpr int ScanPriorityLimit = 150;
// The frequency box takes items while it holds at most this many.
constexpr int ScanFreqBoxLimit = 16;

// What the last read left for the exports and the performance factor page.
struct ScanFileState {
    double FrequencyUnit = 1.0;  // factor of the frequency list's unit
    double ImageUnit = 0.001;    // factor of the image block's unit
    bool PairedValues = false;   // "ma": magnitude and angle per frequency
    bool PriorityListPresent = false;
    std::vector<double> PriorityFrequencies;  // in the file's unit
    std::vector<double> FileFrequencies;      // in the file's unit
    // Performance factor grid rows: frequency (MHz) and value.
    std::vector<double> PPFFrequencies, PPFValues;
    std::string PPFUnit;
    // Picture placement, metres, and the picture's file.
    double ImageXOffset = 0, ImageYOffset = 0, ImageXSize = 0, ImageYSize = 0;
    std::string ImageFile;
};
ScanFileState& ScanFiles();

// What a read reports to the window.
struct ScanReadResult {
    bool Opened = false;  // the file could be opened
    std::string Error;    // why the read stopped early; empty when it ran to its end
    std::string Caption;  // "Near field scan - " + name
    std::vector<std::string> Memo;         // lines for the information memo
    std::string Status;                    // the last status line
    std::vector<std::string> FreqItems;    // the frequency box's items
    int DisplayItem = -1;                  // display item chosen by the probe field, -1 none
    std::string FreqText;                  // XY: the frequency box's text
    int Points = 0;                        // XML points stored, or XY values read
    int OutsidePoints = 0;                 // points outside the grid, not stored
    int DataFiles = 0;
    bool ImagePathGiven = false;
};

// Reports progress texts (the window passes its status writer); may be empty.
using ScanStatusSink = std::function<void(const std::string&)>;

// Mode 1: XML, mode 2: XY; any other mode only reports name + " not founded".
// Fills planes 1..16 of Scan() and the reader state above.
ScanReadResult ReadScanFile(const std::string& name, int mode, const ScanStatusSink& status = {});
ScanReadResult ReadEmissionScanFile(const std::string& name, const ScanStatusSink& status = {});
ScanReadResult ReadScanXYFile(const std::string& name, const ScanStatusSink& status = {});

// The display item of a probe field text: "hx", "hy", "hz", "ht" (any case)
// give 1, 2, 3, 0; -1 for any other text.
int ComponentFromKeyword(const std::string& text);
// 1.0; "mm" 0.001; "MHz" 1e6, "KHz" 1e3, "GHz" 1e9 (any case); else 1.0.
double UnitFactorFromText(const std::string& text);

// A name from a scan file resolved in `folder`: '\' as '/', and a leading '\'
// (as Windows tools write it) read relative to the folder. Empty with `why` set
// when the name is absolute (a leading '/', two leading '\\' or a drive letter) or holds
// a ".." part.
std::string ResolveScanSubfile(const std::string& folder, const std::string& text, std::string& why);
