// Start-up to the first frame ready to present, measured in a fresh process
// each time: the bench starts itself with --startup-child, which runs the
// real start-up on the window backend and reports the moment its first frame
// is drawn.
#pragma once

constexpr const char* StartupChildOption = "--startup-child";

// SDL's offscreen video and dummy audio drivers, asked for by name: the
// window backend accepts a driver the user chose.
void ChooseHeadlessDrivers();
// The child's whole run; its exit code.
int RunStartupChild();
