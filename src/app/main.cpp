// Program entry: the application object and the main window.
#include "platform/application.h"
#include "platform/forms.h"

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    app.SetTitle("rudevi");
    auto* main = app.CreateForm<plat::Form>(nullptr, "mdiframe");
    main->SetCaption("rudevi - example.SCH");
    main->SetBounds(0, 0, 640, 480);
    return app.Run();
}
