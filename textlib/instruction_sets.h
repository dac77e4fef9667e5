#pragma once
// The instruction sets textlib's vector scans are built for, and which of
// them this processor runs: one answer for every scan that picks its build
// at run time. Any thread.
//
// Setting the environment variable QZU_NO_AVX2 (to anything but "" or "0")
// before the first scan makes AVX2 count as missing, so that the whole
// program, its tests and its benchmarks run as on a processor without it.

// The baseline build runs everywhere: SSE2 on x86-64, byte by byte elsewhere.
inline constexpr int kBaselineInstructions = 0;
// The AVX2 build, made by GCC for x86-64.
inline constexpr int kAvx2Instructions = 1;

// Whether the builds of `instructionSet` may run here; the baseline always
// may. Asked once, then remembered.
bool InstructionsAvailable(int instructionSet);
