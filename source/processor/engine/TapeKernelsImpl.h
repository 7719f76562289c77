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

    const auto each = [values, n] (auto&& f)
    {
        for (int i = 0; i < n; i += (int) Vector::size)
            f (Vector::load_unaligned (values + i)).store_unaligned (values + i);
    };

    switch (function)
    {
        case Function::oneMinusExp:
            each ([] (Vector x)
                  { return tape_math::oneMinusExp (x); });
            break;
        case Function::tanh:
            each ([] (Vector x)
                  { return tape_math::tanh (x); });
            break;
        case Function::logCosh:
            each ([] (Vector x)
                  { return tape_math::logCosh (x); });
            break;
    }
}
} // namespace tape_kernels
