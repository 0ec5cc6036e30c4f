#include "platform.h"

// A program started from a terminal has it already; one started from a
// desktop launcher has nowhere better to report.
void ConnectTerminal() {}

void ReportStartFailure() {}
