/*
 * Wraps a QImage in a Bitmap that owns a Canvas drawing on it, and adds reading, encoding and
 * saving of image files. The Canvas holds the image's address, so each method that reads, resizes
 * or replaces the pixels flushes it first, and the destructor closes it. Stored images are always
 * in RGB32 format. DecodeImageTopLeft reads at most a maxSide square from the top-left corner of a
 * file. It refuses declared sizes above absurdSide and returns the pixels row by row as 0xRRGGBB
 * values.
 */
#include "platform/bitmap.h"

#include "util/errors.h"
#include "util/file_io.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace plat {

// The canvas keeps the image's address, so later methods assign into *image_ instead of replacing
// the object.
Bitmap::Bitmap() : image_(std::make_unique<QImage>()), canvas_(std::make_unique<plat::Canvas>(image_.get())) {}

Bitmap::Bitmap(int width, int height, TColor fill) : Bitmap() { SetSize(width, height, fill); }

Bitmap::~Bitmap() { canvas_->Close(); }

int Bitmap::Width() const { return image_->width(); }
int Bitmap::Height() const { return image_->height(); }

void Bitmap::SetSize(int width, int height, TColor fill) {
    // Negative sizes are clamped to 0. If the size is unchanged, the method returns without
    // touching the pixels.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == image_->width() && height == image_->height()) return;
    canvas_->Flush();
    // A zero width or height leaves a null image.
    if (width == 0 || height == 0) {
        *image_ = QImage();
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(TColorToRgb(fill));
    // Old pixels are drawn at the origin in Source mode, so they overwrite the fill exactly. Going
    // from 10x10 to 20x5, for example, keeps the top 5 rows of the old picture and fills the right
    // half.
    if (!image_->isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, *image_);
    }
    *image_ = std::move(next);
}

void Bitmap::Fill(TColor c) {
    canvas_->Flush();
    if (!image_->isNull()) image_->fill(TColorToRgb(c));
}

const QImage& Bitmap::Image() const {
    canvas_->Flush();
    return *image_;
}

void Bitmap::Assign(const QImage& image) {
    canvas_->Flush();
    *image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

void Bitmap::LoadFromFile(const std::string& path) {
    const std::string found = FindExistingFile(NormalizeSeparators(path));
    // A missing file, a file that cannot be opened and data that cannot be decoded each raise
    // InOutError with its own code.
    if (found.empty()) throw InOutError(2, path);
    std::ifstream in(found, std::ios::binary);
    if (!in) throw InOutError(5, path);
    // The whole file is read into memory and decoded from the bytes. fromRawData does not copy, so
    // bytes must outlive the loadFromData call.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QImage img;
    if (!img.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))) || img.isNull())
        throw InOutError(100, path);
    Assign(img);
}

std::string EncodeImage(const QImage& image, ImageFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const char* name = format == ImageFormat::Png ? "PNG" : format == ImageFormat::Jpeg ? "JPG" : "BMP";
    // A failed encoding returns an empty string, which SaveImageFile treats as an error.
    if (!image.save(&buffer, name)) return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void SaveImageFile(const QImage& image, const std::string& path, ImageFormat format) {
    const std::string bytes = EncodeImage(image, format);
    if (bytes.empty()) throw InOutError(101, path);
    WriteTextFileAtomic(path, bytes);
}

void Bitmap::SaveToFile(const std::string& path, ImageFormat format) const { SaveImageFile(Image(), path, format); }

}  // namespace plat

namespace plat {

ClippedImage DecodeImageTopLeft(const std::string& path, int maxSide, int absurdSide) {
    ClippedImage out;
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    // An unreadable size, or a side that is zero or above absurdSide, returns out without any
    // pixels.
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > absurdSide ||
        size.height() > absurdSide)
        return out;
    // A reader that cannot clip decodes the whole picture: bound what that takes.
    if (!reader.supportsOption(QImageIOHandler::ClipRect) &&
        static_cast<double>(size.width()) * size.height() > static_cast<double>(absurdSide) * 1024)
        return out;
    out.DeclaredWidth = size.width();
    out.DeclaredHeight = size.height();
    // Each side is cut to maxSide: a 5000x300 picture with maxSide 1024 keeps 1024x300.
    const QRect kept(0, 0, std::min(size.width(), maxSide), std::min(size.height(), maxSide));
    if (reader.supportsOption(QImageIOHandler::ClipRect)) reader.setClipRect(kept);
    QImage image = reader.read();
    if (image.isNull()) return out;
    // A reader that could not clip returns the whole picture, so the copy crops it to kept; after
    // a clipped read the copy is the same size.
    image = image.copy(kept).convertToFormat(QImage::Format_RGB32);
    out.Width = image.width();
    out.Height = image.height();
    out.Pixels.reserve(static_cast<std::size_t>(out.Width) * out.Height);
    for (int y = 0; y < out.Height; ++y) {
        // Each RGB32 pixel is one 32-bit word, and the mask drops its top byte to leave 0xRRGGBB.
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < out.Width; ++x) out.Pixels.push_back(line[x] & 0x00FFFFFFu);
    }
    out.Ok = true;
    return out;
}

}  // namespace plat
