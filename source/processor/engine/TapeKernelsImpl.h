#pragma once

// The body of the tape stage's kernels, included once per instruction set by the translation unit
// built for it. Nothing else may include it.

#include "processor/engine/TapeKernels.h"
#include "processor/engine/TapeMath.h"

namespace tape_kernels
{
template <class Arch>
void Apply::operator() (Arch, Function function, double* values, int n) const noexcept
{
    using Vector = xsimd::batch<double, Arch>;
    static_assert (padding % Vector::size == 0, "the padding must hold whole vectors");

    // one loop per function, each with the whole function built into it
    switch (function)
    {
        case Function::oneMinusExp:
            for (int i = 0; i < n; i += (int) Vector::size)
                tape_math::oneMinusExp (Vector::load_unaligned (values + i)).store_unaligned (values + i);
            break;
        case Function::tanh:
            for (int i = 0; i < n; i += (int) Vector::size)
                tape_math::tanh (Vector::load_unaligned (values + i)).store_unaligned (values + i);
            break;
        case Function::logCosh:
            for (int i = 0; i < n; i += (int) Vector::size)
                tape_math::logCosh (Vector::load_unaligned (values + i)).store_unaligned (values + i);
            break;
    }
}
} // namespace tape_kernels
