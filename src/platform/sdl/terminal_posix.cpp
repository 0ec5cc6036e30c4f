#include "platform/core/standard_streams.h"
#include "platform/window_api/window_api.h"

// A program started from a terminal has it already; one started from a
// desktop launcher has nowhere better to report. A closed stream is filled
// before SDL or the window system open anything.
void ConnectTerminal() {
    FillClosedStandardStreams();
}

void ReportStartFailure() {}
