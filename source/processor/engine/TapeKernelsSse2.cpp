// The kernels for every x86-64 processor.
#include "processor/engine/TapeKernelsImpl.h"

namespace tape_kernels
{
template void Apply::operator()<xsimd::sse2> (xsimd::sse2, Function, double*, int) const noexcept;

namespace
{
    // xsimd looks the processor up when the dispatcher is made: once, while the library loads
    auto best = xsimd::dispatch<Paths> (Apply {});
} // namespace

void apply (Function function, double* values, int n) noexcept
{
    best (function, values, n);
}
} // namespace tape_kernels
