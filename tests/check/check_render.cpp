// rudevi-check sch render IN.sch OUT.png [WIDTH HEIGHT]
#include "check.h"

#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/ui_port.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

// Text rendering needs an application object; without a display the offscreen
// platform serves.
void EnsureGuiApplication() {
    // An existing application object is reused, so repeated renders in one process create only
    // one.
    if (QGuiApplication::instance()) return;
    // The offscreen platform is set only when the environment has not already chosen one.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // argc and argv are static because QGuiApplication keeps references to them for its whole
    // life; the static unique_ptr keeps the application alive until exit.
    static int argc = 1;
    static char name[] = "rudevi-check";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

bool ReadSize(const std::string& text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a base-10 integer from 16 to 8000: "800x", an empty string and 9000
    // are all refused.
    if (text.empty() || *end != '\0' || v < 16 || v > 8000) return false;
    value = static_cast<int>(v);
    return true;
}

// Reads the schematic, fits it to a canvas of the given size, draws it as the main
// window does and saves the picture.
int Render(const std::string& in, const std::string& out, int width, int height) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    ParseSchematicFile(in, rmOpen);
    SetUi(previous);
    for (const auto& box : port.boxes) std::cerr << "rudevi-check: " << box.text << "\n";
    // This is the last status line of panel 0, or empty when loading set none.
    const std::string& status = port.status[0].empty() ? std::string() : port.status[0].back();
    // A load counts as failed when it raised any message box or its status starts with "Error
    // loading "; no picture is written then.
    if (!port.boxes.empty() || status.rfind("Error loading ", 0) == 0) {
        if (!status.empty()) std::cerr << "rudevi-check: " << status << "\n";
        return 1;
    }
    // The application is created only after a successful load, and before the bitmap and fonts
    // that need it.
    EnsureGuiApplication();
    plat::Bitmap picture(width, height, plat::clBlack);
    plat::CanvasPortAdapter canvas(picture.Canvas());
    canvas.SetFontName("Arial");
    canvas.SetFontSize(10);
    canvas.SetFontColor(plat::clWhite);
    DrawingCanvasScope drawing(&canvas);
    // The canvas rectangle leaves a one-pixel margin, and ZoomToFit fits the schematic to it while
    // the drawing scope sends output to the bitmap.
    Sch().CanvasRect = {1, 1, width - 1, height - 1};
    ZoomToFit();
    picture.SaveToFile(out, plat::ImageFormat::Png);
    std::cout << status << "\n" << out << " " << width << "x" << height << "\n";
    return 0;
}

const CheckRegistrar registrar("sch render", "sch render IN.sch OUT.png [WIDTH HEIGHT]", [](const CheckArgs& args) {
    // 800 by 600 is used when no sizes are given.
    int width = 800, height = 600;
    if ((args.size() != 2 && args.size() != 4) ||
        (args.size() == 4 && !(ReadSize(args[2], width) && ReadSize(args[3], height))))
        return CheckUsageError("usage: sch render IN.sch OUT.png [WIDTH HEIGHT] (sizes 16 to 8000)");
    return Render(args[0], args[1], width, height);
});

}  // namespace
