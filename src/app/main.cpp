// Program entry: the program block of the main window's subsystem.
#include "mainwindow/FrameStartup.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
