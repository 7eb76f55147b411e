// HardwareBits holds the one switch that lets the rules' hot searches count bits with the CPU's
// own instruction. The baseline x86-64 that Debian builds for has no POPCNT, so std::popcount
// there is a call into the compiler's library; a build for a CPU that has one (or for
// WebAssembly, whose i64.popcnt is native) needs nothing.
//
// QUARN_POPCNT_CLONES on a function makes the compiler build it twice, with and without POPCNT,
// and pick one when the program is loaded (GCC's function multi-versioning, through an ifunc),
// so the game still starts on every x86-64 processor. Put it on the few entry points whose
// loops count bits: what they inline counts in hardware. Code outside them keeps the baseline.
#pragma once

#if defined(__x86_64__) && !defined(__POPCNT__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
#define QUARN_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUARN_POPCNT_CLONES
#endif
