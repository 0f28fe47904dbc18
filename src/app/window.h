// The window side of the program: the main window with its companions, until it is closed.
#pragma once

namespace knight {

// Opens the main window, wires its companions to it and runs the event loop until the window is
// closed; returns the exit status. Call once per process, with main()'s arguments, once
// WindowCanOpen has said yes and before any Qt application object exists.
int RunWindow(int argc, char* argv[]);

} // namespace knight
