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

template <class Arch>
void SincRead::operator() (Arch, const float* kernels, const int* firsts, float* ring, int mask, int writePosition, float* io, int n) const noexcept
{
    using Floats = xsimd::batch<float, Arch>;
    using Doubles = xsimd::batch<double, Arch>;
    constexpr std::size_t partials = 4;
    constexpr auto accumulators = partials / Doubles::size;
    static_assert (partials % Doubles::size == 0 && Floats::size % partials == 0 && (std::size_t) sincTaps % Floats::size == 0,
                   "a vector of products must feed whole partial sums");

    for (int i = 0; i < n; ++i)
    {
        ring[(writePosition + i) & mask] = io[i];

        const auto* kernel = kernels + sincTaps * i;
        const auto first = firsts[i];
        const float* window = ring + first;

        // a window across the end of the ring is gathered first, so that both cases add alike
        float wrapped[sincTaps];

        if (first + sincTaps > mask + 1)
        {
            for (int k = 0; k < sincTaps; ++k)
                wrapped[k] = ring[(first + k) & mask];

            window = wrapped;
        }

        Doubles sum[accumulators];

        for (auto& s : sum)
            s = Doubles (0.0);

        for (int k = 0; k < sincTaps; k += (int) Floats::size)
        {
            // xsimd widens floats to doubles only as it loads them: the products pass through memory
            float products[Floats::size];
            (Floats::load_unaligned (kernel + k) * Floats::load_unaligned (window + k)).store_unaligned (products);

            for (std::size_t j = 0; j < Floats::size; j += Doubles::size)
                sum[j % partials / Doubles::size] += Doubles::load_unaligned (products + j);
        }

        double partial[partials];

        for (std::size_t a = 0; a < accumulators; ++a)
            sum[a].store_unaligned (partial + a * Doubles::size);

        io[i] = (float) ((partial[0] + partial[1]) + (partial[2] + partial[3]));
    }
}
} // namespace tape_kernels
