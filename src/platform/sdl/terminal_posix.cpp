#include "platform.h"
#include "platform/core/standard_streams.h"

// A program started from a terminal has it already; one started from a
// desktop launcher has nowhere better to report. A closed stream is filled
// before SDL or the window system open anything.
void ConnectTerminal() {
    FillClosedStandardStreams();
}

void ReportStartFailure() {}
