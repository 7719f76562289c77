#pragma once

// The body of the engine's kernels, included once per instruction set by the translation unit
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

template <class Arch>
void HalfBandSum::operator() (Arch, const float* x, const float* taps, int numTaps, int span, float* sums, int n) const noexcept
{
    using Vector = xsimd::batch<float, Arch>;
    constexpr auto width = Vector::size;
    constexpr auto group = (std::size_t) floatPadding / width;
    static_assert ((std::size_t) floatPadding % width == 0, "the padding must hold whole vectors");

    // a group of independent sums in flight hides the latency of the additions
    for (int i = 0; i < n; i += floatPadding)
    {
        Vector sum[group];

        for (auto& s : sum)
            s = Vector (0.0f);

        for (int j = 0; j < numTaps; ++j)
        {
            const Vector tap (taps[j]);
            const auto* older = x + i - span + j;
            const auto* newer = x + i - j;

            for (std::size_t g = 0; g < group; ++g)
                sum[g] += (Vector::load_unaligned (older + g * width) + Vector::load_unaligned (newer + g * width)) * tap;
        }

        for (std::size_t g = 0; g < group; ++g)
            sum[g].store_unaligned (sums + i + g * width);
    }
}
} // namespace tape_kernels
