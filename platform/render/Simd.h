#pragma once
// The vector routines are written once, with SSE2 intrinsics. x86-64 compiles them as they
// stand; on ARM, SIMDe maps the same calls onto NEON with the same results bit for bit. Any
// other CPU takes the plain C++ routines (SW_SIMD 0).
#if defined(__SSE2__)
#include <emmintrin.h>
#define SW_SIMD 1
#elif defined(__ARM_NEON)
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/sse2.h>
#define SW_SIMD 1
#else
#define SW_SIMD 0
#endif
