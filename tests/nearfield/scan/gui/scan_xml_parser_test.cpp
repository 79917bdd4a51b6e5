// The scan XML file read by a standard XML parser (Qt's): names and field texts
// holding markup characters are escaped, and the parser finds them intact.
#include "common/test_folder.h"

#include "nearfield/scan/scan_store.h"
#include "nearfield/scan/scan_xml_writer.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(ScanXmlParser, AStandardParserReadsNamesWithMarkupIntact) {
    TestFolder dir("scanxmlqt", false);
    ScanState& s = Scan();
    s.FreqCount = 1;
    s.FreqMin = s.FreqMax = 100e6;
    SimulatedMaps().Computed[1] = true;
    ScanXmlWriteOptions o;
    o.SchematicName = "/some/where/a<b>&c\"d'.sch";
    o.DateText = "14&12<2026";
    o.ImageXSize = "<10>";
    o.ImageYOffset = "1 & 2";
    // The file name itself holds &, < and >, so the Filename text checked below has to survive
    // escaping too.
    const std::string xml = JoinPath(dir.Path(), "x&y<z>.xml");
    ASSERT_EQ(WriteEmissionScanXml(xml, o), "");

    QFile file(QString::fromStdString(xml));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    std::map<std::string, std::string> texts;
    int points = 0;
    while (!reader.atEnd()) {
        // Only start elements matter; text, end and other tokens are passed over.
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const std::string name = reader.name().toString().toStdString();
        if (name == "List" && texts.count("Format")) {  // the point list: read line by line below
            // Once a Format element has been read, the List text holds one point per line;
            // trimming drops the outer newlines, so an N by N grid counts N*N lines.
            points = static_cast<int>(reader.readElementText().trimmed().split('\n').size());
            continue;
        }
        // Container elements are stepped into rather than read, since readElementText on an
        // element with children would stop with an error.
        if (name == "Component" || name == "Image" || name == "Probe" || name == "Data" || name == "Frequencies" ||
            name == "Measurement" || name == "Setup" || name == "EmissionScan" || name == "Perf_factor")
            continue;
        // A later element of the same name overwrites the earlier text.
        texts[name] = reader.readElementText().toStdString();
    }
    // An unescaped markup character in any text would show up here as a parse error, reported with
    // its line.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    EXPECT_EQ(texts["Filename"], "x&y<z>.xml");
    EXPECT_EQ(texts["Name"], "a<b>&c\"d'.sch");
    // The image path is expected to be the schematic's base name with a .bmp suffix and no
    // directory.
    EXPECT_EQ(texts["Path"], "a<b>&c\"d'.bmp");
    EXPECT_EQ(texts["Date"], "14&12<2026");
    EXPECT_EQ(texts["Xsize"], "<10>");
    EXPECT_EQ(texts["Yoffset"], "1 & 2");
    EXPECT_EQ(texts["Field"], "Hx");
    EXPECT_EQ(points, ScanGridSize * ScanGridSize);
}

}  // namespace
