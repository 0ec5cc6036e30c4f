/*
 * Writes one frame's line with exactly the length the formatter returned.
 */
#include "sim/trace.h"

#include "replay/trace_line.h"

void WriteTraceLine(FILE* out, int frame) {
    char line[TraceLineBytes];
    std::fwrite(line, 1, FormatTraceLine(line, frame), out);
}
