// Printing a document to a PDF file through the page's canvas.
#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace plat;

namespace {

QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void DrawPage(Canvas& c, int w, int h, const std::string& text) {
    c.Pen.Width = 5;
    c.Brush.Style = bsClear;
    c.Rectangle(100, 100, w - 100, h - 100);
    c.MoveTo(100, 100);
    c.LineTo(w - 100, h - 100);
    c.Font.Name = "Arial";
    c.Font.Size = 24;
    c.TextOut(200, 200, text);
}

}  // namespace

TEST(PrinterPdf, PagesGoToTheFileOnlyWhenTheDocumentEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("print.pdf").toStdString();

    Printer printer;  // one printer serves document after document
    for (auto orientation : {PrinterOrientation::Portrait, PrinterOrientation::Landscape}) {
        printer.SetOutputFile(path);
        printer.SetOrientation(orientation);
        ASSERT_TRUE(printer.BeginDoc("Schematic"));
        EXPECT_FALSE(printer.BeginDoc("again"));
        EXPECT_TRUE(printer.Printing());
        const int w = printer.PageWidth(), h = printer.PageHeight();
        EXPECT_EQ(w > h, orientation == PrinterOrientation::Landscape);
        EXPECT_GT(std::min(w, h), 3000);  // device pixels at the printer's resolution
        // Fonts are sized at the printer's resolution.
        printer.Canvas().Font.Size = 10;
        EXPECT_GT(printer.Canvas().TextHeight("X"), 10 * printer.PixelsPerInch() / 72 * 9 / 10);
        DrawPage(printer.Canvas(), w, h, "Page 1");
        printer.NewPage();
        EXPECT_EQ(printer.PageNumber(), 2);
        DrawPage(printer.Canvas(), w, h, "Page 2");
        if (orientation == PrinterOrientation::Portrait) {
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        }
        EXPECT_TRUE(printer.EndDoc());
        EXPECT_FALSE(printer.Printing());
        const QByteArray pdf = ReadAll(path);
        EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(8).toStdString();
        EXPECT_GT(pdf.size(), 1000);
        EXPECT_GE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
    }
    // Drawing outside a document does nothing and does not start one.
    Printer idle;
    idle.SetOutputFile(dir.filePath("idle.pdf").toStdString());
    DrawPage(idle.Canvas(), 1000, 1000, "nothing");
    EXPECT_FALSE(idle.Printing());
    EXPECT_FALSE(QFile::exists(dir.filePath("idle.pdf")));
}

TEST(PrinterPdf, AbortKeepsTheOlderFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("kept.pdf").toStdString();
    QFile old(QString::fromStdString(path));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older document");
    old.close();

    Printer printer;
    printer.SetOutputFile(path);
    ASSERT_TRUE(printer.BeginDoc("Aborted"));
    DrawPage(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), "never printed");
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(ReadAll(path), QByteArray("older document"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // temporary names are hidden
    EXPECT_FALSE(printer.EndDoc());
}

// A page drawn in screen pixels at 300 dpi: the canvas measures the page in its
// drawing units, and the next document starts in device pixels again.
TEST(PrinterPdf, ResolutionAndDrawingScaleOfThePage) {
    QTemporaryDir dir;
    Printer printer;
    printer.SetOutputFile(dir.filePath("scaled.pdf").toStdString());
    printer.SetResolution(300);
    ASSERT_TRUE(printer.BeginDoc("Scaled"));
    EXPECT_EQ(printer.PixelsPerInch(), 300);
    EXPECT_NEAR(printer.PageWidth(), 2480, 250);  // A4, less the margins
    Canvas& page = printer.Canvas();
    page.SetScale(300.0 / 96.0);
    EXPECT_NEAR(page.Width(), printer.PageWidth() * 96 / 300, 1);
    EXPECT_NEAR(page.Height(), printer.PageHeight() * 96 / 300, 1);
    DrawPage(page, page.Width(), page.Height(), "scaled");
    EXPECT_TRUE(printer.EndDoc());
    ASSERT_TRUE(printer.BeginDoc("Next"));
    EXPECT_EQ(page.Width(), printer.PageWidth());
    printer.Abort();
}

// A PDF saved under a symbolic link goes to the file the link leads to, which
// keeps its permissions; a link that leads nowhere is refused at the start.
TEST(PrinterPdf, APdfSavedThroughALinkLandsInItsTargetWithItsPermissions) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directories(folder / "shared");
    std::ofstream(folder / "shared" / "print.pdf") << "older document";
    std::filesystem::permissions(folder / "shared" / "print.pdf", std::filesystem::perms(0640));
    std::filesystem::create_symlink("shared/print.pdf", folder / "print.pdf");

    Printer printer;
    printer.SetOutputFile((folder / "print.pdf").string());
    ASSERT_TRUE(printer.BeginDoc("Linked"));
    DrawPage(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), "through a link");
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "print.pdf"));
    EXPECT_TRUE(ReadAll((folder / "shared" / "print.pdf").string()).startsWith("%PDF"));
    EXPECT_EQ(std::filesystem::status(folder / "shared" / "print.pdf").permissions() & std::filesystem::perms::mask,
              std::filesystem::perms(0640));

    std::filesystem::create_symlink("missing.pdf", folder / "dangling.pdf");
    printer.SetOutputFile((folder / "dangling.pdf").string());
    EXPECT_FALSE(printer.BeginDoc("Nowhere"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.pdf"));
    EXPECT_NE(printer.Why().find("dangling.pdf\" is not saved: "), std::string::npos) << printer.Why();

    // A PDF under a file says why it cannot be written; a success clears it.
    const std::string under = (folder / "print.pdf" / "x.pdf").string();
    printer.SetOutputFile(under);
    EXPECT_FALSE(printer.BeginDoc("Under a file"));
    EXPECT_EQ(printer.Why(), "\"" + under + "\" is not saved: \"" + (folder / "print.pdf").string() +
                                 "\" is a file, not a folder.");
    printer.SetOutputFile((folder / "print.pdf").string());
    ASSERT_TRUE(printer.BeginDoc("Again"));
    EXPECT_TRUE(printer.Why().empty());
    printer.Abort();
}
