#pragma once

#include <xsimd/xsimd.hpp>

/** The tape stage's transcendentals (TapeMath.h) over arrays of doubles, on xsimd's vector types.
    They are built once for each instruction set in `Paths` (each in a translation unit of its own,
    compiled for that set) and picked at run time for the processor at hand. No build contracts
    multiplications and additions into fused ones, so every path gives the same results.
*/
namespace tape_kernels
{
/** The instruction sets there is a build for, best first. */
using Paths = xsimd::arch_list<xsimd::avx2, xsimd::sse2>;

/** Every path works on whole vectors: arrays are padded to a multiple of this many values. */
constexpr int padding = 4;

enum class Function
{
    oneMinusExp, // 1 - exp (-x): a one-pole coefficient
    tanh,
    logCosh // ln (cosh v): |v| + ln (1 + exp (-2 |v|)) - ln 2, without overflow for large |v|
};

/** Replaces each of the n values (n padded to `padding`) by the function of it. */
struct Apply
{
    template <class Arch>
    void operator() (Arch, Function function, double* values, int n) const noexcept;
};

extern template void Apply::operator()<xsimd::sse2> (xsimd::sse2, Function, double*, int) const noexcept;
extern template void Apply::operator()<xsimd::avx2> (xsimd::avx2, Function, double*, int) const noexcept;

/** The functions on the best path this processor has; chosen once, when the library loads. */
void apply (Function function, double* values, int n) noexcept;
} // namespace tape_kernels
