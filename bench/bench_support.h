// What both benchmarks need: the toolkit started once, in a scratch working directory
// and home of their own, and the process's memory figures.
#pragma once

#include <string>

// Starts the toolkit and moves into a fresh working directory with an empty "vexo.ini"
// (so no first-start dialog comes); gives that directory, or the empty string, with a
// message, when there is no display.
std::string StartBenchmarkToolkit(char* programName);

// Leaves and removes the working directory StartBenchmarkToolkit made, and shuts the
// toolkit down; false when the directory could not be left.
bool StopBenchmarkToolkit(const std::string& workDir);

// A field of /proc/self/status in kilobytes ("VmHWM", "VmRSS"), or -1.
long StatusKilobytes(const char* field);

// The mark a figure's line ends with: "" when its target was met, else "  MISSED", and
// the miss is remembered for the exit status, so that a script running the benchmark
// sees the miss without reading the table.
const char* Verdict(bool met);

// What main returns: 2 when StopBenchmarkToolkit failed, 1 when a target was missed,
// else 0.
int BenchmarkExitStatus(bool stopped);
