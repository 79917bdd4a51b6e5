/*
 * Prints documents by drawing on a Canvas bound to a QPrinter. BeginDoc chooses the output, either
 * a PDF written to a temporary file beside the target or the named printer, and opens the canvas;
 * NewPage moves on, EndDoc closes and renames the PDF into place, and Abort throws the document
 * away. The printing_ flag keeps that order: NewPage, EndDoc and Abort do nothing outside
 * BeginDoc..EndDoc. ThePrinter gives one shared instance.
 */
#include "platform/printer.h"

#include "util/errors.h"
#include "util/file_io.h"

#include <QPageLayout>
#include <QPrinter>


namespace plat {

namespace {
// Resolution of the PDF output, a common printer resolution.
constexpr int kPdfResolution = 600;
}  // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The resolution given here is replaced in BeginDoc once the document's own resolution is set.
    canvas_ = std::make_unique<plat::Canvas>(printer_.get(), printer_->resolution());
}

Printer::~Printer() {
    // An unfinished document is aborted, which removes its temporary PDF.
    if (printing_) Abort();
}

void Printer::SetOutputFile(const std::string& path) { outputFile_ = NormalizeSeparators(path); }

void Printer::SetPrinterName(const std::string& name) {
    // Clearing the output file makes the next BeginDoc print instead of writing a PDF.
    outputFile_.clear();
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(QString::fromStdString(name));
}

std::string Printer::PrinterName() const { return printer_->printerName().toStdString(); }

void Printer::SetOrientation(PrinterOrientation o) {
    orientation_ = o;
    printer_->setPageOrientation(o == PrinterOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool Printer::BeginDoc(const std::string& title) {
    // A second BeginDoc during a document fails and leaves the running one untouched.
    if (printing_) return false;
    why_.clear();
    if (!outputFile_.empty()) {
        // The PDF is written beside the target (through a symbolic link, with
        // the target's permissions) and renamed at the end, so an aborted or
        // failed document never replaces an older file.
        try {
            tempFile_ = std::make_unique<TemporaryFileBeside>(outputFile_);
        } catch (const InOutError& e) {
            why_ = NotSavedSentence(e);
            return false;
        }
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // With resolution_ 0 the PDF gets 600 dpi; after SetResolution(300) it gets 300.
        printer_->setResolution(resolution_ > 0 ? resolution_ : kPdfResolution);
        printer_->setOutputFileName(QString::fromStdString(tempFile_->TemporaryName()));
    } else if (resolution_ > 0) {
        printer_->setResolution(resolution_);
    }
    printer_->setDocName(QString::fromStdString(title));
    SetOrientation(orientation_);
    canvas_->SetPixelsPerInch(printer_->resolution());
    canvas_->SetScale(1.0);  // each document starts in device pixels
    // The temporary file is dropped on failure, and why_ stays empty.
    if (!canvas_->Open()) {
        tempFile_.reset();
        return false;
    }
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    canvas_->MoveTo(0, 0);
    return true;
}

void Printer::NewPage() {
    if (!printing_) return;
    printer_->newPage();
    ++pageNumber_;
    canvas_->MoveTo(0, 0);
}

bool Printer::EndDoc() {
    if (!printing_) return false;
    canvas_->Close();
    printing_ = false;
    // Commit runs only when the printer reports no error; a failing commit puts its sentence in
    // why_ and turns the result false.
    bool ok = printer_->printerState() != QPrinter::Error;
    if (tempFile_) {
        try {
            if (ok) tempFile_->Commit();
        } catch (const InOutError& e) {
            why_ = NotSavedSentence(e);
            ok = false;
        }
        tempFile_.reset();  // removes it when not renamed
    }
    return ok;
}

void Printer::Abort() {
    if (!printing_) return;
    printer_->abort();
    canvas_->Close();
    printing_ = false;
    // Resetting tempFile_ removes the unfinished PDF, so an older file at the target stays as it
    // was.
    aborted_ = true;
    tempFile_.reset();
}

int Printer::PageWidth() const { return printer_->width(); }
int Printer::PageHeight() const { return printer_->height(); }
int Printer::PixelsPerInch() const { return printer_->resolution(); }

Printer& ThePrinter() {
    // Created on first call and kept until the program ends.
    static Printer printer;
    return printer;
}

}  // namespace plat
