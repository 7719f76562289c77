#pragma once

#include <xsimd/xsimd.hpp>

/** The engine's vector kernels, on xsimd's vector types: the tape stage's transcendentals
    (TapeMath.h) over arrays of doubles, the oversampler's half-band sums over arrays of floats and
    wow and flutter's read-out of its delay line.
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

/** The float kernels work on whole groups of vectors: arrays are padded to a multiple of this. */
constexpr int floatPadding = 16;

/** The even-tap sum of a symmetric half-band filter whose taps[j] is its tap 2j:
    sums[i] = sum for j = 0 .. numTaps - 1 of (x[i - span + j] + x[i - j]) * taps[j], added in the
    order of j, starting from zero, for i = 0 .. n - 1 (n padded to `floatPadding`). x must be
    readable from x[-span] to x[n + floatPadding - 1]. Every sum is the plain scalar sum, the
    vectors only working on neighbouring sums at once.
*/
struct HalfBandSum
{
    template <class Arch>
    void operator() (Arch, const float* x, const float* taps, int numTaps, int span, float* sums, int n) const noexcept;
};

extern template void HalfBandSum::operator()<xsimd::sse2> (xsimd::sse2, const float*, const float*, int, int, float*, int) const noexcept;
extern template void HalfBandSum::operator()<xsimd::avx2> (xsimd::avx2, const float*, const float*, int, int, float*, int) const noexcept;

/** HalfBandSum on the best path this processor has. */
void halfBandSum (const float* x, const float* taps, int numTaps, int span, float* sums, int n) noexcept;

/** The length of wow and flutter's interpolation kernel. */
constexpr int sincTaps = 32;

/** Wow and flutter's read-out of one channel's delay line, for i = 0 .. n - 1 in order: first
    ring[(writePosition + i) & mask] = io[i]; then io[i] becomes the sum for k = 0 .. sincTaps - 1 of
    kernels[sincTaps i + k] * ring[(firsts[i] + k) & mask], each product in single precision, added
    in double as four partial sums p0 .. p3 (p_j over the k with k mod 4 = j, in the order of k,
    starting from zero) and rounded to float from (p0 + p1) + (p2 + p3). The ring holds mask + 1
    samples, a power of two, and 0 <= firsts[i] <= mask. Every path gives the bits of that scalar sum.
*/
struct SincRead
{
    template <class Arch>
    void operator() (Arch, const float* kernels, const int* firsts, float* ring, int mask, int writePosition, float* io, int n) const noexcept;
};

extern template void SincRead::operator()<xsimd::sse2> (xsimd::sse2, const float*, const int*, float*, int, int, float*, int) const noexcept;
extern template void SincRead::operator()<xsimd::avx2> (xsimd::avx2, const float*, const int*, float*, int, int, float*, int) const noexcept;

/** SincRead on the best path this processor has. */
void sincRead (const float* kernels, const int* firsts, float* ring, int mask, int writePosition, float* io, int n) noexcept;
} // namespace tape_kernels
