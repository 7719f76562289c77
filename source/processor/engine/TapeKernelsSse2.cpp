// The kernels for every x86-64 processor.
#include "processor/engine/TapeKernelsImpl.h"

namespace tape_kernels
{
template void Apply::operator()<xsimd::sse2> (xsimd::sse2, Function, double*, int) const noexcept;
template void HalfBandSum::operator()<xsimd::sse2> (xsimd::sse2, const float*, const float*, int, int, float*, int) const noexcept;
template void SincRead::operator()<xsimd::sse2> (xsimd::sse2, const float*, const int*, float*, int, int, float*, int) const noexcept;

namespace
{
    // xsimd looks the processor up when the dispatcher is made: once, while the library loads
    auto best = xsimd::dispatch<Paths> (Apply {});
    auto bestHalfBandSum = xsimd::dispatch<Paths> (HalfBandSum {});
    auto bestSincRead = xsimd::dispatch<Paths> (SincRead {});
} // namespace

void apply (Function function, double* values, int n) noexcept
{
    best (function, values, n);
}

void halfBandSum (const float* x, const float* taps, int numTaps, int span, float* sums, int n) noexcept
{
    bestHalfBandSum (x, taps, numTaps, span, sums, n);
}

void sincRead (const float* kernels, const int* firsts, float* ring, int mask, int writePosition, float* io, int n) noexcept
{
    bestSincRead (kernels, firsts, ring, mask, writePosition, io, n);
}
} // namespace tape_kernels
