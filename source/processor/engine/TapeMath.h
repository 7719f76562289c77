#pragma once

#include <cstdint>

#include <xsimd/xsimd.hpp>

/** Branch-free double-precision transcendentals for the tape stage's per-sample work, on xsimd's
    vector types, for any instruction set xsimd builds for. All rest on one exp (x) - 1 for x <= 0
    with an error of a few units in the last place, so they agree with the standard library to far
    better than the 1e-7 the audio path allows. xsimd's own exp, expm1, log1p and tanh are as
    accurate but take one to three divisions each; these take at most one, and run the tape stage's
    kernels about twice as fast.
*/
// Always inlined: a vector never crosses a call, and nothing built for one instruction set is
// shared with another.
#if defined(_MSC_VER) && ! defined(__clang__)
#define TAPE_MATH_INLINE __forceinline
#else
#define TAPE_MATH_INLINE inline __attribute__ ((always_inline))
#endif

namespace tape_math
{
constexpr double ln2 = 0.693147180559945309417232121458;

/** exp (x) - 1 for x <= 0, accurate relative to the result also for tiny |x|; x below -700 counts as -700. */
template <class Arch>
TAPE_MATH_INLINE xsimd::batch<double, Arch> expm1Negative (xsimd::batch<double, Arch> x) noexcept
{
    using V = xsimd::batch<double, Arch>;
    using Bits = xsimd::batch<std::int64_t, Arch>;
    constexpr double log2e = 1.4426950408889634073599;
    constexpr double ln2High = 6.93147180369123816490e-01; // trailing zero bits: n * ln2High is exact
    constexpr double ln2Low = 1.90821492927058770002e-10;
    constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
    constexpr std::int64_t shifterBits = 0x4338000000000000;

    x = xsimd::select (x < V (-700.0), V (-700.0), x);

    const V t = x * V (log2e) + V (shifter);
    const V n = t - V (shifter);
    const V r = (x - n * V (ln2High)) - n * V (ln2Low); // |r| <= ln 2 / 2

    // Taylor series of exp (r) - 1 to the 13th power: the next term is below 2e-17 of the result.
    // Evaluated in Estrin's scheme, so that the terms do not wait for one another.
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V r8 = r4 * r4;
    const V q0 = (r * V (1.0 / 6.0) + V (0.5)) + r2 * (r * V (1.0 / 120.0) + V (1.0 / 24.0));
    const V q1 = (r * V (1.0 / 5040.0) + V (1.0 / 720.0)) + r2 * (r * V (1.0 / 362880.0) + V (1.0 / 40320.0));
    const V q2 = (r * V (1.0 / 39916800.0) + V (1.0 / 3628800.0)) + r2 * (r * V (1.0 / 6227020800.0) + V (1.0 / 479001600.0));
    const V em = r + r2 * ((q0 + r4 * q1) + r8 * q2);

    // 2^n from the integer that the shifter left in the low bits of t
    const V scale = xsimd::bitwise_cast<V> ((xsimd::bitwise_cast<Bits> (t) - Bits (shifterBits - 1023)) << 52);
    return scale * em + (scale - V (1.0));
}

/** ln (1 + e) for 0 <= e <= 1, from the series of 2 atanh (s), |s| <= 0.1716 on either side of sqrt 2. */
template <class Arch>
TAPE_MATH_INLINE xsimd::batch<double, Arch> log1pUnit (xsimd::batch<double, Arch> e) noexcept
{
    using V = xsimd::batch<double, Arch>;
    const auto upper = e > V (0.41421356237309503);
    const V s = xsimd::select (upper, e - V (1.0), e) / xsimd::select (upper, e + V (3.0), e + V (2.0)); // (1 + e) / 2 above sqrt 2
    const V s2 = s * s;

    // 1 + s2 / 3 + s2^2 / 5 + ... + s2^10 / 21, in Estrin's scheme
    const V s4 = s2 * s2;
    const V s8 = s4 * s4;
    const V t0 = (s2 * V (1.0 / 3.0) + V (1.0)) + s4 * (s2 * V (1.0 / 7.0) + V (1.0 / 5.0));
    const V t1 = (s2 * V (1.0 / 11.0) + V (1.0 / 9.0)) + s4 * (s2 * V (1.0 / 15.0) + V (1.0 / 13.0));
    const V t2 = (s2 * V (1.0 / 19.0) + V (1.0 / 17.0)) + s4 * V (1.0 / 21.0);
    const V p = t0 + s8 * (t1 + s8 * t2);

    return V (2.0) * s * p + xsimd::select (upper, V (ln2), V (0.0));
}

/** ln (2 cosh v) - ln 2 = |v| + ln (1 + exp (-2 |v|)) - ln 2, without overflow for large |v|. */
template <class Arch>
TAPE_MATH_INLINE xsimd::batch<double, Arch> logCosh (xsimd::batch<double, Arch> v) noexcept
{
    using V = xsimd::batch<double, Arch>;
    const V a = xsimd::abs (v);
    return a + log1pUnit (expm1Negative (a * V (-2.0)) + V (1.0)) - V (ln2);
}

/** tanh (x) = -(exp (-2|x|) - 1) / (exp (-2|x|) + 1) with the sign of x, accurate near 0 as well. */
template <class Arch>
TAPE_MATH_INLINE xsimd::batch<double, Arch> tanh (xsimd::batch<double, Arch> x) noexcept
{
    using V = xsimd::batch<double, Arch>;
    const V magnitude = xsimd::abs (x);
    const V a = xsimd::select (magnitude < V (20.0), magnitude, V (20.0)); // tanh (20) is 1 in double
    const V e = expm1Negative (a * V (-2.0));
    return xsimd::copysign (-e / (e + V (2.0)), x);
}

/** 1 - exp (-x) for x >= 0: a one-pole coefficient. */
template <class Arch>
TAPE_MATH_INLINE xsimd::batch<double, Arch> oneMinusExp (xsimd::batch<double, Arch> x) noexcept
{
    return -expm1Negative (-x);
}
} // namespace tape_math
