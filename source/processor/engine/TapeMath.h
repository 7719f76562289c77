#pragma once

#include <cstdint>
#include <cstring>

/** Branch-free double-precision transcendentals for the tape stage's per-sample work. Each is one
    template for a plain double and for a pack of four (a compiler vector, so the same operations
    run per lane, and a lane gives exactly what the plain double gives). All rest on one
    exp (x) - 1 for x <= 0 with an error of a few units in the last place, so they agree with the
    standard library to far better than the 1e-7 the audio path allows.
*/
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // packs are only passed inside always-inlined code
#endif

namespace tape_math
{
#if defined(__GNUC__)
typedef double Pack __attribute__ ((vector_size (32)));
typedef std::int64_t PackBits __attribute__ ((vector_size (32)));
typedef double Pair __attribute__ ((vector_size (16)));
typedef std::int64_t PairBits __attribute__ ((vector_size (16)));
#endif

constexpr int packSize = 4;

// Always inlined: a pack must never cross a call between code built for different instruction sets.
#if defined(__GNUC__)
#define TAPE_MATH_INLINE inline __attribute__ ((always_inline))
#else
#define TAPE_MATH_INLINE inline
#endif
constexpr double ln2 = 0.693147180559945309417232121458;

TAPE_MATH_INLINE std::int64_t bitsOf (double x) noexcept
{
    std::int64_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

TAPE_MATH_INLINE double fromBits (std::int64_t b) noexcept
{
    double x;
    std::memcpy (&x, &b, sizeof (x));
    return x;
}

TAPE_MATH_INLINE double choose (bool condition, double a, double b) noexcept { return condition ? a : b; }

#if defined(__GNUC__)
TAPE_MATH_INLINE PackBits bitsOf (Pack x) noexcept
{
    return (PackBits) x;
}
TAPE_MATH_INLINE Pack fromBits (PackBits b) noexcept { return (Pack) b; }
TAPE_MATH_INLINE Pack choose (PackBits condition, Pack a, Pack b) noexcept { return condition ? a : b; }
TAPE_MATH_INLINE PairBits bitsOf (Pair x) noexcept { return (PairBits) x; }
TAPE_MATH_INLINE Pair fromBits (PairBits b) noexcept { return (Pair) b; }
TAPE_MATH_INLINE Pair choose (PairBits condition, Pair a, Pair b) noexcept { return condition ? a : b; }
#endif

template <typename T>
TAPE_MATH_INLINE T absolute (T x) noexcept
{
    return fromBits (bitsOf (x) & 0x7fffffffffffffffLL);
}

/** The magnitude of `magnitude` with the sign of `sign`. */
template <typename T>
TAPE_MATH_INLINE T withSignOf (T magnitude, T sign) noexcept
{
    return fromBits ((bitsOf (magnitude) & 0x7fffffffffffffffLL) | (bitsOf (sign) & (std::int64_t) 0x8000000000000000ULL));
}

/** exp (x) - 1 for x <= 0, accurate relative to the result also for tiny |x|; x below -700 counts as -700. */
template <typename T>
TAPE_MATH_INLINE T expm1Negative (T x) noexcept
{
    constexpr double log2e = 1.4426950408889634073599;
    constexpr double ln2High = 6.93147180369123816490e-01; // trailing zero bits: n * ln2High is exact
    constexpr double ln2Low = 1.90821492927058770002e-10;
    constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
    constexpr std::int64_t shifterBits = 0x4338000000000000;

    x = choose (x < -700.0, T {} - 700.0, x);

    const T t = x * log2e + shifter;
    const T n = t - shifter;
    const T r = (x - n * ln2High) - n * ln2Low; // |r| <= ln 2 / 2

    // Taylor series of exp (r) - 1 to the 13th power: the next term is below 2e-17 of the result.
    // Evaluated in Estrin's scheme, so that the terms do not wait for one another.
    const T r2 = r * r;
    const T r4 = r2 * r2;
    const T r8 = r4 * r4;
    const T q0 = (r * (1.0 / 6.0) + 0.5) + r2 * (r * (1.0 / 120.0) + 1.0 / 24.0);
    const T q1 = (r * (1.0 / 5040.0) + 1.0 / 720.0) + r2 * (r * (1.0 / 362880.0) + 1.0 / 40320.0);
    const T q2 = (r * (1.0 / 39916800.0) + 1.0 / 3628800.0) + r2 * (r * (1.0 / 6227020800.0) + 1.0 / 479001600.0);
    const T em = r + r2 * ((q0 + r4 * q1) + r8 * q2);

    // 2^n from the integer that the shifter left in the low bits of t
    const T scale = fromBits ((bitsOf (t) - shifterBits + 1023) << 52);
    return scale * em + (scale - 1.0);
}

/** ln (1 + e) for 0 <= e <= 1, from the series of 2 atanh (s), |s| <= 0.1716 on either side of sqrt 2. */
template <typename T>
TAPE_MATH_INLINE T log1pUnit (T e) noexcept
{
    const auto upper = e > 0.41421356237309503;
    const T s = choose (upper, e - 1.0, e) / choose (upper, e + 3.0, e + 2.0); // (1 + e) / 2 above sqrt 2
    const T s2 = s * s;

    // 1 + s2 / 3 + s2^2 / 5 + ... + s2^10 / 21, in Estrin's scheme
    const T s4 = s2 * s2;
    const T s8 = s4 * s4;
    const T t0 = (s2 * (1.0 / 3.0) + 1.0) + s4 * (s2 * (1.0 / 7.0) + 1.0 / 5.0);
    const T t1 = (s2 * (1.0 / 11.0) + 1.0 / 9.0) + s4 * (s2 * (1.0 / 15.0) + 1.0 / 13.0);
    const T t2 = (s2 * (1.0 / 19.0) + 1.0 / 17.0) + s4 * (1.0 / 21.0);
    const T p = t0 + s8 * (t1 + s8 * t2);

    return 2.0 * s * p + choose (upper, T {} + ln2, T {});
}

/** ln (2 cosh v) - ln 2 = |v| + ln (1 + exp (-2 |v|)) - ln 2, without overflow for large |v|. */
template <typename T>
TAPE_MATH_INLINE T logCosh (T v) noexcept
{
    const T a = absolute (v);
    return a + log1pUnit (expm1Negative (a * -2.0) + 1.0) - ln2;
}

/** tanh (x) = -(exp (-2|x|) - 1) / (exp (-2|x|) + 1) with the sign of x, accurate near 0 as well. */
template <typename T>
TAPE_MATH_INLINE T tanh (T x) noexcept
{
    const T magnitude = absolute (x);
    const T a = choose (magnitude < 20.0, magnitude, T {} + 20.0); // tanh (20) is 1 in double
    const T e = expm1Negative (a * -2.0);
    return withSignOf (-e / (e + 2.0), x);
}

/** 1 - exp (-x) for x >= 0: a one-pole coefficient. */
template <typename T>
TAPE_MATH_INLINE T oneMinusExp (T x) noexcept
{
    return -expm1Negative (-x);
}
} // namespace tape_math

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
