#pragma once
// Printing: a document of pages drawn on the same Canvas as the screen, in the
// printer's device pixels. The output goes to a named printer, or to a PDF file
// when an output file is set (the tests print this way).
#include "platform/canvas.h"

#include <memory>
#include <string>

class QPrinter;
class TemporaryFileBeside;

namespace plat {

enum class PrinterOrientation { Portrait, Landscape };

class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // A PDF file receives the document; an empty name prints to the printer.
    void SetOutputFile(const std::string& path);
    const std::string& OutputFile() const { return outputFile_; }
    // The printer to use; empty: the system's default printer.
    void SetPrinterName(const std::string& name);
    std::string PrinterName() const;

    // The resolution of the next document in dots per inch; 0 (at start): the
    // printer's own, or 600 for a PDF file.
    void SetResolution(int dotsPerInch) { resolution_ = dotsPerInch > 0 ? dotsPerInch : 0; }

    PrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(PrinterOrientation o);

    // Starts a document; false when the output cannot be opened.
    bool BeginDoc(const std::string& title = {});
    void NewPage();
    // Ends the document and sends it out; false when the output could not be written.
    bool EndDoc();
    // Ends the document and throws it away.
    void Abort();
    // Why the last BeginDoc or EndDoc failed to write its PDF file, as a
    // sentence ("\"a.pdf\" is not saved: the file is read-only."); empty
    // after a success or when the output gives no reason.
    const std::string& Why() const { return why_; }
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return pageNumber_; }

    // The page in device pixels and the device's resolution.
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInch() const;

    // The page's canvas; drawing on it outside BeginDoc..EndDoc does nothing.
    plat::Canvas& Canvas() { return *canvas_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<plat::Canvas> canvas_;
    std::string outputFile_;
    std::string why_;
    std::unique_ptr<TemporaryFileBeside> tempFile_;  // the PDF being written
    PrinterOrientation orientation_ = PrinterOrientation::Portrait;
    int resolution_ = 0;
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
};

// The program's printer.
Printer& ThePrinter();

}  // namespace plat
