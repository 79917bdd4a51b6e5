#pragma once
// The XML "EmissionScan" writer of the simulated scan: one field component at
// every grid point and simulated frequency, as magnitude (dB) and phase pairs
// ("ma") or as real and imaginary parts ("ri"). Grid origin, steps and scan
// altitude are written in metres, point coordinates in millimetres; every
// number uses '.' and has at least one digit. Every text (file, schematic and
// picture names, the date, the fields' texts) is escaped for XML. The file
// reads back through ReadEmissionScanFile to the same maps.
#include <functional>
#include <string>

enum class ScanXmlFormat { MagnitudePhase, RealImaginary };

struct ScanXmlWriteOptions {
    int Component = 0;  // item of "Field Component": Hx, Hy, Hz, Ex, Ey, Ez
    ScanXmlFormat Format = ScanXmlFormat::MagnitudePhase;
    // Texts of the picture fields (mm) and of the scan altitude field (mm).
    std::string ImageXSize = "0", ImageYSize = "0", ImageXOffset = "0", ImageYOffset = "0";
    std::string AltitudeText;    // empty: the scan altitude of the store
    std::string SchematicName;   // the current schematic file
    std::string DateText;        // empty: today
};

// The file the XML goes to: the chosen name with the extension ".xml".
std::string ScanXmlFileName(const std::string& chosen);
// The picture of the map: beside the XML file, under the name its <Path> gives
// (the schematic's name with ".bmp"), so that a read-back finds it.
std::string ScanXmlPicturePath(const std::string& xmlPath, const std::string& schematicName);

// A number with at most three decimals and no trailing zeros, at least one
// digit and '.' ("0.###"): 0 -> "0", -0.5 -> "-0.5", 12.34567 -> "12.346".
std::string ThreeDecimalsText(double v);
// A number in 16 characters: a sign position (blank or '-'), one digit, '.',
// seven digits, 'E', the exponent's sign and four digits (" 1.2345678E+0003").
std::string ScientificField16(double v);

// Why the simulated maps cannot be saved (a frequency of the plan not
// computed), or empty.
std::string ScanXmlRefusal();
// Writes the scan of the store's simulated maps to `xmlPath` whole or not at
// all, at the place the maps were computed (grid corner at 0, 0): `savePicture`
// (may be empty) receives the picture's path before the text replaces the
// file. Returns ScanXmlRefusal's text, writing nothing, when a frequency of the
// plan holds no computed map. Throws InOutError when the file cannot be written.
std::string WriteEmissionScanXml(const std::string& xmlPath, const ScanXmlWriteOptions& o,
                                 const std::function<void(const std::string&)>& savePicture = {});
