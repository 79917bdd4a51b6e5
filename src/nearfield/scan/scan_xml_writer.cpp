/*
 * Writes the simulated maps of one field component as an "EmissionScan" XML file, with the number
 * formats and picture name that file uses. WriteEmissionScanXml first asks ScanXmlRefusal whether
 * every frequency in use is computed. It then writes the header, a picture block holding the
 * picture's bare name, the grid, the frequency list, and one line per grid point with two values
 * per frequency. The four map tables below share their component index, 0..5, with FieldNames.
 */
#include "nearfield/scan/scan_xml_writer.h"

#include "nearfield/scan/scan_store.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/scalar_math.h"
#include "util/xml_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr ScanMapId MagnitudeMaps[] = {HxMap, HyMap, HzMap, ExMap, EyMap, EzMap};
constexpr ScanMapId PhaseMaps[] = {HxPhaseMap, HyPhaseMap, HzPhaseMap, ExPhaseMap, EyPhaseMap, EzPhaseMap};
constexpr ScanMapId RealMaps[] = {HxReMap, HyReMap, HzReMap, ExReMap, EyReMap, EzReMap};
constexpr ScanMapId ImagMaps[] = {HxImMap, HyImMap, HzImMap, ExImMap, EyImMap, EzImMap};
constexpr const char* FieldNames[] = {"Hx", "Hy", "Hz", "Ex", "Ey", "Ez"};

// Both '/' and '\' end a folder part, so names written on either system give their last part.
std::string NamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ThreeDecimalsText(double v) {
    std::string s = FixedDot(v, 1, 3);
    if (!std::isfinite(v)) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A small negative value such as -0.0004 prints as "-0.000" and trims to "-0", which is shown
    // as "0".
    return s == "-0" ? "0" : s;
}

std::string ScientificField16(double v) {
    if (!std::isfinite(v)) return FixedDot(v, 16, 0);
    char buf[64];
    // Seven digits after the point give the form d.ddddddde+xx for the absolute value; the sign is
    // added separately, with a space standing for plus.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 7);
    const std::string s(buf, res.ptr);  // d.ddddddde+xx
    const std::size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = std::to_string(std::abs(exponent));
    // The exponent is padded to four digits, so -0.00123 gives "-1.2300000E-0003", which is 16
    // characters wide.
    digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
    return std::string(v < 0 ? "-" : " ") + s.substr(0, e) + "E" + (exponent < 0 ? "-" : "+") + digits;
}

std::string ScanXmlFileName(const std::string& chosen) { return ReplaceExtension(chosen, ".xml"); }

std::string ScanXmlPicturePath(const std::string& xmlPath, const std::string& schematicName) {
    // The picture takes the schematic's name part with the extension .bmp and sits in the XML
    // file's folder. When that folder is empty, the bare name is used.
    const std::string picture = NamePart(ReplaceExtension(NamePart(NormalizeSeparators(schematicName)), ".bmp"));
    const std::filesystem::path folder = std::filesystem::path(NormalizeSeparators(xmlPath)).parent_path();
    return folder.empty() ? picture : JoinPath(folder.string(), picture);
}

std::string ScanXmlRefusal() {
    const ScanState& s = Scan();
    const int count = std::clamp(s.FreqCount, 1, ScanFreqMax);
    // This is tested before SimulatedMaps is called, because that call would build the maps just
    // to refuse.
    if (!SimulatedMapsAllocated()) return "No simulated scan to save.";
    for (int k = 1; k <= count; ++k)
        if (!SimulatedMaps().Computed[static_cast<std::size_t>(k)])
            return "The simulated scan is not computed at " + FixedDot((s.FreqMin + (k - 1) * s.FreqStep) * 1e-6, 4, 3) +
                   " MHz: run \"Simul. scan\" before saving.";
    return {};
}

std::string WriteEmissionScanXml(const std::string& xmlPath, const ScanXmlWriteOptions& o,
                                 const std::function<void(const std::string&)>& savePicture) {
    // An empty string means the file was written; any other text is the refusal, and in that case
    // no writer is created.
    if (std::string refusal = ScanXmlRefusal(); !refusal.empty()) return refusal;
    const ScanState& s = Scan();
    const ScanMaps& maps = SimulatedMaps();
    const int c = std::clamp(o.Component, 0, 5);
    const bool ri = o.Format == ScanXmlFormat::RealImaginary;
    // Components 3..5 are the E fields, which choose the V/m or dBV/m unit.
    const bool electric = c >= 3;
    const std::string picture = ScanXmlPicturePath(xmlPath, o.SchematicName);
    // When no date is given, the first 10 characters of the current date-time text are used.
    const std::string date = o.DateText.empty() ? NowDateTimeText().substr(0, 10) : o.DateText;

    AtomicTextWriter w(xmlPath);
    auto line = [&w](const std::string& text) {
        w.Append(text);
        w.Append("\r\n");
    };
    line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    line("<EmissionScan>");
    line("\t<Nfs_ver>1.0</Nfs_ver>");
    line("\t<Filename>" + XmlEscape(NamePart(xmlPath)) + "</Filename>");
    line("\t<File_ver>1</File_ver>");
    line("\t<Date>" + XmlEscape(date) + "</Date>");
    line("\t<Source>Dremont</Source>");
    line("\t<Disclaimer></Disclaimer>");
    line("\t<Copyright></Copyright>");
    line("\t<Component>");
    line("\t \t<Notes>Created by Rudevi</Notes>");
    line("    <Documentation></Documentation>");
    line("\t \t<Name>" + XmlEscape(NamePart(NormalizeSeparators(o.SchematicName))) + "</Name>");
    line("\t \t<Manufacturer></Manufacturer>");
    line("\t \t<Status></Status>");
    line("\t \t<Image>");
    // The picture is saved under its full path, while the file records only its name, which the
    // reader resolves in the XML file's folder.
    if (savePicture) savePicture(picture);
    line("\t \t  <Path>" + XmlEscape(NamePart(picture)) + "</Path>");
    line("\t \t  <Unit>mm</Unit>");
    line("\t \t  <Xsize>" + XmlEscape(o.ImageXSize) + "</Xsize>");
    line("\t \t  <Ysize>" + XmlEscape(o.ImageYSize) + "</Ysize>");
    line("\t \t  <Xoffset>" + XmlEscape(o.ImageXOffset) + "</Xoffset>");
    line("\t \t  <Yoffset>" + XmlEscape(o.ImageYOffset) + "</Yoffset>");
    line("\t \t  <Zoffset>0</Zoffset>");
    line("\t \t</Image>");
    line("\t</Component>");
    line("\t<Setup>");
    line("\t</Setup>");
    line("\t<Probe>");
    line(std::string("\t<Field>") + FieldNames[c] + "</Field>");
    line("\t  <Perf_factor>");
    line("       <Unit>ohm.m</Unit>");
    line("\t  </Perf_factor>");
    line("\t</Probe>");
    line("  \t<Data>");
    line("     <Coordinates>-xyz</Coordinates>");
    // The maps are computed at i x step from the grid's corner, whatever
    // origin a measured file gave the display.
    line("     <X0>0</X0>");
    line("     <Y0>0</Y0>");
    line("     <Z0>" + FloatToStrDot(s.ScanAltitude) + "</Z0>");
    line("     <Xstep>" + FloatToStrDot(s.ScanStep) + "</Xstep>");
    line("     <Ystep>" + FloatToStrDot(s.ScanStep) + "</Ystep>");
    line("     <Frequencies>");
    line("       <Unit>MHz</Unit>");
    const int count = std::clamp(s.FreqCount, 1, ScanFreqMax);
    std::string list;
    // The list holds count - 1 stepped values and then FreqMax. With count 3, a 100 MHz start, a
    // 50 MHz step and FreqMax 200 MHz, it writes "100 150 200"; with count 1 only FreqMax is
    // written.
    for (int k = 1; k < count; ++k) list += FloatToStrDot((s.FreqMin + (k - 1) * s.FreqStep) * 1e-6) + " ";
    list += FloatToStrDot(s.FreqMax * 1e-6);
    line("       <List>" + list + "</List>");
    line("     </Frequencies>");
    line("    <Measurement>");
    line(ri ? "    <Format>ri</Format>" : "    <Format>ma</Format>");
    line(ri ? (electric ? "    <Unit>V/m</Unit>" : "    <Unit>A/m</Unit>")
            : (electric ? "    <Unit>dBV/m</Unit>" : "    <Unit>dBA/m</Unit>"));
    line("    <Unit_x>mm</Unit_x>");
    line("    <Unit_y>mm</Unit_y>");
    line("    <Unit_z>mm</Unit_z>");
    line("    <List>");
    // A given altitude text replaces the scan altitude in mm on every point line.
    const std::string z = o.AltitudeText.empty() ? FixedDot(s.ScanAltitude * 1000, 4, 2) : XmlEscape(o.AltitudeText);
    std::string point;
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) {
            // Each of the 22801 point lines gives x and y in mm from the grid's corner, then z,
            // then two values per frequency.
            point = FixedDot(ix * s.ScanStep * 1000, 5, 3) + " " + FixedDot(iy * s.ScanStep * 1000, 5, 3) + " " + z;
            for (int k = 1; k <= count; ++k) {
                point += ' ';
                // The "ri" format writes the real and imaginary parts in 16-character scientific
                // fields. The "ma" format writes 20 log10 of the magnitude and the phase, each
                // trimmed to at most three decimals.
                if (ri) {
                    point += ScientificField16(maps[RealMaps[c]].At(ix, iy, k)) + " " +
                             ScientificField16(maps[ImagMaps[c]].At(ix, iy, k));
                } else {
                    point += ThreeDecimalsText(TwentyLog10(maps[MagnitudeMaps[c]].At(ix, iy, k))) + " " +
                             ThreeDecimalsText(maps[PhaseMaps[c]].At(ix, iy, k));
                }
            }
            line(point);
        }
    line("      \t\t</List>");
    line("    \t\t</Measurement>");
    line("  \t</Data>");
    line("</EmissionScan>");
    // Commit is called only after the closing tag has been appended.
    w.Commit();
    return {};
}
