// The figures the benchmarks measure, printed after the benchmark table as
// one `figure NAME VALUE` line each.
#pragma once

// Keeps the latest value of a figure; figures never set are not printed.
void SetFigure(const char* name, double value);
void PrintFigures();
