#pragma once
// An owned 32-bit picture with its own canvas. A new bitmap is empty (0 x 0);
// SetSize keeps the old pixels where they overlap and fills the rest.
#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <string>

class QImage;

namespace plat {

enum class ImageFormat { Bmp, Png, Jpeg };

class Bitmap {
public:
    Bitmap();
    Bitmap(int width, int height, TColor fill = clWhite);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    plat::Canvas& Canvas() { return *canvas_; }
    const plat::Canvas& Canvas() const { return *canvas_; }

    int Width() const;
    int Height() const;
    void SetSize(int width, int height, TColor fill = clWhite);
    void Fill(TColor c);

    // Reads any picture Qt can read (BMP above all). A missing file raises
    // InOutError 2, a file that is no readable picture InOutError 100; the
    // bitmap is then left as it was.
    void LoadFromFile(const std::string& path);
    // Writes the picture whole or not at all (InOutError on failure); BMP unless
    // another format is asked for.
    void SaveToFile(const std::string& path, ImageFormat format = ImageFormat::Bmp) const;

    // The pixels, with all drawing finished.
    const QImage& Image() const;
    // Replaces the picture by a copy of an image (converted to 32 bits).
    void Assign(const QImage& image);

private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<plat::Canvas> canvas_;
};

// The image bytes of a picture in the given format (empty when Qt cannot write it).
std::string EncodeImage(const QImage& image, ImageFormat format);
// Writes an image whole or not at all; throws InOutError on failure.
void SaveImageFile(const QImage& image, const std::string& path, ImageFormat format);

// A picture file decoded no further than its top-left corner. The size the
// file declares is read first: a file that is no picture, or that declares a
// side of 0 or beyond `absurdSide`, is refused (Ok false) without decoding;
// otherwise only the top-left min(width, maxSide) x min(height, maxSide)
// pixels are kept. Where the format's reader cannot decode a part alone, the
// picture is decoded whole, and refused when it holds more than absurdSide x
// 1024 pixels. DeclaredWidth and DeclaredHeight give the full size.
struct ClippedImage {
    bool Ok = false;
    int DeclaredWidth = 0, DeclaredHeight = 0;
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;  // row by row, 0x00RRGGBB
};
ClippedImage DecodeImageTopLeft(const std::string& path, int maxSide, int absurdSide = 16384);

}  // namespace plat
