#include "processor/engine/SaturationStage.h"

#include <cmath>
#include <cstring>

#include "processor/engine/TapeMath.h"

#if defined(__GNUC__)
// packs only travel between always-inlined functions, never across a call
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// The array kernels and the two-channel path (with everything it calls built into it) get a
// second, AVX2 build that is picked at load time where the processor has it. Neither build uses
// fused multiply-adds, so both give the same results.
// Not in sanitizer builds: they instrument the clones' resolver, which the loader runs before the
// sanitizer's runtime is up.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
#define QUILLON_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#define QUILLON_PAIR_CLONES __attribute__ ((target_clones ("avx2", "default"), flatten))
#else
#define QUILLON_VECTOR_CLONES
#define QUILLON_PAIR_CLONES
#endif

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr double ln2 = 0.693147180559945309417232121458;

// The exact double results of 1.2 - 1.0, 1.3 - 1.0 and 1.4 - 0.9: the character blends and the
// soft clip's knee are defined by these differences, not by the decimal values.
constexpr double vintageGainBlend = 0.19999999999999996;
constexpr double vintageEmphasisBlend = 0.30000000000000004;
constexpr double softClipRange = 0.4999999999999999;

double clamp01 (double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
double smoothstep (double t) { return t * t * (3.0 - 2.0 * t); }

// above 0.9 the output bends smoothly towards 1.4, which it never reaches
double softClip (double out) noexcept
{
    if (std::abs (out) > 0.9)
        return std::copysign (0.9 + softClipRange * std::tanh ((std::abs (out) - 0.9) / softClipRange), out);

    return out;
}

// 1 - exp (-2 pi f / fs) without the cancellation of the plain form
double onePoleCoefficient (double frequency, double rate) { return -std::expm1 (-twoPi * frequency / rate); }

// Applies one of the tape_math functions in place to n values, four at a time where the compiler
// has packs; the caller pads the array to a multiple of four.
#if defined(__GNUC__)
#define QUILLON_PACKED_KERNEL(name, function)               \
    QUILLON_VECTOR_CLONES void name (double* values, int n) \
    {                                                       \
        for (int i = 0; i < n; i += tape_math::packSize)    \
        {                                                   \
            tape_math::Pack p;                              \
            std::memcpy (&p, values + i, sizeof (p));       \
            p = function (p);                               \
            std::memcpy (values + i, &p, sizeof (p));       \
        }                                                   \
    }
#else
#define QUILLON_PACKED_KERNEL(name, function) \
    void name (double* values, int n)         \
    {                                         \
        for (int i = 0; i < n; ++i)           \
            values[i] = function (values[i]); \
    }
#endif

QUILLON_PACKED_KERNEL (oneMinusExpOf, tape_math::oneMinusExp)
QUILLON_PACKED_KERNEL (tanhOf, tape_math::tanh)
QUILLON_PACKED_KERNEL (logCoshOf, tape_math::logCosh)

/** Zeroes the values after the first n up to the next multiple of the pack size. */
void padToPack (double* values, int n)
{
    for (int i = n; i % tape_math::packSize != 0; ++i)
        values[i] = 0.0;
}
} // namespace

void SaturationStage::prepare (double oversampledRate)
{
    driveTermsValid = false;
    sampleRate = oversampledRate;

    dcPole = std::exp (-twoPi * 10.0 / sampleRate);
    preEmphasisCoefficient = onePoleCoefficient (3180.0, sampleRate);
    detectorCoefficient = onePoleCoefficient (1200.0, sampleRate);
    attack = std::exp (-1.0 / (0.002 * sampleRate));
    release = std::exp (-1.0 / (0.06 * sampleRate));

    setDrive (drive);
    updateFilters();
    updateHeadBump();
    reset();
}

void SaturationStage::reset()
{
    preEmphasisState = previousInput = 0.0;
    deEmphasisInputState = deEmphasisOutputState = 0.0;
    dcInputState = dcOutputState = 0.0;
    dynamicState = detectorState = envelope = 0.0;
    staticState = 0.0;
    bumpState1 = bumpState2 = 0.0;
}

void SaturationStage::setDrive (float newDrive)
{
    const auto d = juce::jlimit (0.0f, 1.0f, newDrive);

    if (driveTermsValid && d == drive)
        return;

    driveTermsValid = true;
    drive = d;

    const auto dd = (double) d;
    const auto c = character;

    saturatorGain = std::pow (dd, 1.25) * 4.5 * (c * vintageGainBlend + 1.0);
    bias = 0.3 * std::sqrt (dd);
    tanhBias = std::tanh (bias);

    double smallSignalGain = 1.0;
    normalisation = 1.0;

    if (saturatorGain > 0.001)
    {
        normalisation = 2.0 / (std::tanh (bias + saturatorGain) - std::tanh (bias - saturatorGain));
        smallSignalGain = (1.0 - tanhBias * tanhBias) * saturatorGain * normalisation;
    }

    makeup = std::fmin (2.0, smallSignalGain);
    preEmphasisGain = 2.0 * dd * (c * vintageEmphasisBlend + 1.0) + 1.0;

    updateFilters();
}

void SaturationStage::setCharacter (float newCharacter)
{
    const auto c = clamp01 ((double) newCharacter);

    if (c == character)
        return;

    character = c;
    driveTermsValid = false;
    setDrive (drive);
    updateHeadBump();
}

void SaturationStage::updateFilters()
{
    const auto c = character;
    const auto d = (double) drive;
    const auto limit = 0.45 * sampleRate;

    const auto a = 40000.0 - 24000.0 * c;
    const auto b = 20000.0 - 11000.0 * c;
    staticCoefficient = onePoleCoefficient (std::fmin (limit, a + (b - a) * d), sampleRate);

    dynamicLow = 40000.0 - 16000.0 * c;
    dynamicHigh = dynamicLow + ((7000.0 - 3000.0 * c) - dynamicLow) * d;
}

void SaturationStage::updateHeadBump()
{
    constexpr double q = 0.7;
    const auto f0 = 90.0 * std::pow (0.5, character);
    const auto k = std::tan (juce::MathConstants<double>::pi * f0 / sampleRate);
    const auto n = 1.0 / (1.0 + k / q + k * k);

    bumpB0 = (k / q) * n;
    bumpB2 = -bumpB0;
    bumpA1 = 2.0 * (k * k - 1.0) * n;
    bumpA2 = (1.0 - k / q + k * k) * n;
    bumpGain = character * vintageGainBlend + 0.8;
}

double SaturationStage::logCoshIntegral (double u) const
{
    const auto v = std::abs (saturatorGain * u + bias);
    return ((v + std::log1p (std::exp (-2.0 * v)) - ln2) / saturatorGain - u * tanhBias)
           * normalisation;
}

float SaturationStage::processSample (float sample)
{
    const auto x = (double) sample;
    const auto s = smoothstep (clamp01 ((double) drive / 0.04));
    const auto g = saturatorGain;

    // pre-emphasis: the part above the 3180 Hz shelf is lifted by the gain
    preEmphasisState += (x - preEmphasisState) * preEmphasisCoefficient;
    const auto u = preEmphasisState + (x - preEmphasisState) * preEmphasisGain;

    // saturator with first-order anti-derivative anti-aliasing
    double y = u;

    if (g < 0.001)
    {
        previousInput = u;
    }
    else
    {
        const auto u1 = previousInput;
        const auto du = u - u1;
        double ys;

        if (std::abs (g * du) < 0.001)
            ys = (std::tanh (0.5 * (u1 + u) * g + bias) - tanhBias) * normalisation;
        else
            ys = (logCoshIntegral (u) - logCoshIntegral (u1)) / du;

        previousInput = u;
        y = u + s * (ys - u);
    }

    // high-frequency envelope of the emphasised input
    detectorState += (u - detectorState) * detectorCoefficient;
    const auto e = std::abs (u - 0.85 * detectorState);
    const auto r = e > envelope ? attack : release;
    envelope = (1.0 - r) * e + r * envelope;

    // the low-pass closes as the high-frequency level rises
    const auto fc = juce::jmin (0.45 * sampleRate, dynamicLow + (dynamicHigh - dynamicLow) * clamp01 (1.4 * envelope));
    dynamicCoefficient = onePoleCoefficient (fc, sampleRate);
    dynamicState += (y - dynamicState) * dynamicCoefficient;
    const auto z = y + s * (dynamicState - y);

    // de-emphasis: the exact inverse of the pre-emphasis
    const auto a = preEmphasisCoefficient;
    const auto gain = preEmphasisGain;
    const auto w = (z - (1.0 - a) * deEmphasisInputState + gain * (1.0 - a) * deEmphasisOutputState) / ((1.0 - gain) * a + gain);
    deEmphasisInputState = z;
    deEmphasisOutputState = w;

    staticState += (w - staticState) * staticCoefficient;
    const auto v = staticState;

    // head bump from the stage input, transposed direct form II
    const auto p = x * bumpB0 + bumpState1;
    bumpState1 = bumpState2 - p * bumpA1;
    bumpState2 = x * bumpB2 - p * bumpA2;
    const auto h = std::tanh (p) * (double) warmth * bumpGain * makeup;

    const auto q = h + v;

    const auto dcOut = dcPole * dcOutputState + (q - dcInputState);
    dcInputState = q;
    dcOutputState = dcOut;
    auto out = q + s * (dcOut - q);

    return (float) softClip (out);
}

void SaturationStage::processBlock (float* samples, int numSamples)
{
    SaturationStage* stages[] { this };

    for (int start = 0; start < numSamples; start += maxRun)
    {
        float* run[] { samples + start };
        processRun<double> (stages, run, juce::jmin (maxRun, numSamples - start));
    }
}

QUILLON_PAIR_CLONES void SaturationStage::processPair (SaturationStage& left, SaturationStage& right, float* leftSamples, float* rightSamples, int numSamples)
{
#if defined(__GNUC__)
    SaturationStage* stages[] { &left, &right };

    for (int start = 0; start < numSamples; start += maxRun)
    {
        float* run[] { leftSamples + start, rightSamples + start };
        processRun<tape_math::Pair> (stages, run, juce::jmin (maxRun, numSamples - start));
    }
#else
    left.processBlock (leftSamples, numSamples);
    right.processBlock (rightSamples, numSamples);
#endif
}

namespace
{
/** One value per channel: a plain double for one channel, a pair for two. */
template <typename Lanes>
struct LaneAccess
{
    static constexpr int count = sizeof (Lanes) / sizeof (double);

    template <typename Member>
    static Lanes load (SaturationStage* const* stages, Member member)
    {
        Lanes v {};

        for (int k = 0; k < count; ++k)
            set (v, k, stages[k]->*member);

        return v;
    }

    template <typename Member>
    static void store (SaturationStage* const* stages, Member member, Lanes v)
    {
        for (int k = 0; k < count; ++k)
            stages[k]->*member = get (v, k);
    }

    static double get (const Lanes& v, int k)
    {
        if constexpr (count == 1)
            return juce::ignoreUnused (k), v;
        else
            return v[k];
    }

    static void set (Lanes& v, int k, double x)
    {
        if constexpr (count == 1)
            juce::ignoreUnused (k), v = x;
        else
            v[k] = x;
    }
};

template <typename T>
T smaller (T a, T b) noexcept
{
    return tape_math::choose (a < b, a, b);
}

template <typename T>
T clampUnit (T v) noexcept
{
    return tape_math::choose (v < 0.0, T {}, tape_math::choose (v > 1.0, T {} + 1.0, v));
}
} // namespace

// processSample in three passes over a run of samples: the recursions that do not depend on the
// saturator (emphasis, envelope, head bump), then the transcendentals of the whole run at once,
// then the recursions that do. Every sample sees the operations processSample applies to it, up to
// the rounding of the faster transcendentals and of a multiplication or two for divisions. With two
// lanes, the two channels run side by side, interleaved in every array.
template <typename Lanes>
void SaturationStage::processRun (SaturationStage* const* stages, float* const* samples, int n)
{
    using L = LaneAccess<Lanes>;
    constexpr int lanes = L::count;
    constexpr auto length = (size_t) (maxRun + 1 + tape_math::packSize);

    // sample i of the run at [i + 1]; [0] holds the saturator input from before the run
    Lanes u[length], antiderivative[length], y[length];
    Lanes cutoff[length], bump[length];
    double midpoint[(size_t) (lanes * maxRun + tape_math::packSize)];
    int midpointIndex[(size_t) (lanes * maxRun + 1)];

    {
        auto pre = L::load (stages, &SaturationStage::preEmphasisState);
        auto detector = L::load (stages, &SaturationStage::detectorState);
        auto env = L::load (stages, &SaturationStage::envelope);
        auto b1 = L::load (stages, &SaturationStage::bumpState1);
        auto b2 = L::load (stages, &SaturationStage::bumpState2);
        const auto preCoefficient = L::load (stages, &SaturationStage::preEmphasisCoefficient);
        const auto preGain = L::load (stages, &SaturationStage::preEmphasisGain);
        const auto detectorCoeff = L::load (stages, &SaturationStage::detectorCoefficient);
        const auto attackCoeff = L::load (stages, &SaturationStage::attack);
        const auto releaseCoeff = L::load (stages, &SaturationStage::release);
        const auto rate = L::load (stages, &SaturationStage::sampleRate);
        const auto low = L::load (stages, &SaturationStage::dynamicLow);
        const auto range = L::load (stages, &SaturationStage::dynamicHigh) - low;
        const auto b0 = L::load (stages, &SaturationStage::bumpB0);
        const auto b2Coeff = L::load (stages, &SaturationStage::bumpB2);
        const auto a1 = L::load (stages, &SaturationStage::bumpA1);
        const auto a2 = L::load (stages, &SaturationStage::bumpA2);
        const auto limit = rate * 0.45;
        const auto radiansPerHertz = twoPi / rate; // one rounding from 2 pi fc / fs

        // The one-pole recursions as y * (1 - c) + x * c: a multiplication and an addition on each
        // feedback path instead of three steps, a rounding or two from the form processSample uses.
        const auto preKeep = 1.0 - preCoefficient;
        const auto detectorKeep = 1.0 - detectorCoeff;
        const auto attackKeep = 1.0 - attackCoeff;
        const auto releaseKeep = 1.0 - releaseCoeff;

        u[0] = L::load (stages, &SaturationStage::previousInput);

        for (int i = 0; i < n; ++i)
        {
            Lanes x {};

            for (int k = 0; k < lanes; ++k)
                L::set (x, k, (double) samples[k][i]);

            pre = pre * preKeep + x * preCoefficient;
            const auto ui = pre + (x - pre) * preGain;
            u[i + 1] = ui;

            detector = detector * detectorKeep + ui * detectorCoeff;
            const auto e = tape_math::absolute (ui - detector * 0.85);
            env = tape_math::choose (e > env, e * attackKeep + attackCoeff * env, e * releaseKeep + releaseCoeff * env);
            cutoff[i] = smaller (low + range * clampUnit (env * 1.4), limit) * radiansPerHertz;

            // the head bump's transposed direct form II in processSample's own order: the states
            // carry exactly what they would between two runs, wherever a run starts
            const auto p = x * b0 + b1;
            b1 = b2 - p * a1;
            b2 = x * b2Coeff - p * a2;
            bump[i] = p;
        }

        L::store (stages, &SaturationStage::preEmphasisState, pre);
        L::store (stages, &SaturationStage::detectorState, detector);
        L::store (stages, &SaturationStage::envelope, env);
        L::store (stages, &SaturationStage::bumpState1, b1);
        L::store (stages, &SaturationStage::bumpState2, b2);
    }

    const auto g = L::load (stages, &SaturationStage::saturatorGain);
    const auto biasValue = L::load (stages, &SaturationStage::bias);

    for (int i = 0; i <= n; ++i)
        antiderivative[i] = g * u[i] + biasValue;

    padToPack ((double*) cutoff, lanes * n);
    padToPack ((double*) bump, lanes * n);
    padToPack ((double*) antiderivative, lanes * (n + 1));
    oneMinusExpOf ((double*) cutoff, lanes * n);
    tanhOf ((double*) bump, lanes * n);
    logCoshOf ((double*) antiderivative, lanes * (n + 1));

    // The saturator: the anti-derivative form for every step at once, then the midpoint form for
    // the steps too small to divide by. Lanes without drive pass the emphasised signal unchanged.
    const auto inverseGain = 1.0 / g; // one rounding from the division by g
    const auto tanhBiasValue = L::load (stages, &SaturationStage::tanhBias);
    const auto normalisationValue = L::load (stages, &SaturationStage::normalisation);
    auto* f = antiderivative;

    for (int i = 0; i <= n; ++i)
        f[i] = (f[i] * inverseGain - u[i] * tanhBiasValue) * normalisationValue;

    for (int i = 1; i <= n; ++i)
        y[i] = (f[i] - f[i - 1]) / (u[i] - u[i - 1]);

    int midpoints = 0;

    for (int k = 0; k < lanes; ++k)
    {
        const auto gk = L::get (g, k);

        if (gk < 0.001)
            continue;

        // compacted without a branch: every step writes a slot, only the small ones keep theirs
        const auto bk = L::get (biasValue, k);

        for (int i = 1; i <= n; ++i)
        {
            const auto ui = L::get (u[i], k);
            const auto u1 = L::get (u[i - 1], k);
            midpoint[midpoints] = 0.5 * (u1 + ui) * gk + bk;
            midpointIndex[midpoints] = i * lanes + k;
            midpoints += std::abs (gk * (ui - u1)) < 0.001 ? 1 : 0;
        }
    }

    padToPack (midpoint, midpoints);
    tanhOf (midpoint, midpoints);

    for (int j = 0; j < midpoints; ++j)
    {
        const auto k = midpointIndex[j] % lanes;
        auto& target = y[midpointIndex[j] / lanes];
        L::set (target, k, (midpoint[j] - L::get (tanhBiasValue, k)) * L::get (normalisationValue, k));
    }

    Lanes s {}, bumpScale {};

    for (int k = 0; k < lanes; ++k)
    {
        L::set (s, k, smoothstep (clamp01 ((double) stages[k]->drive / 0.04)));
        L::set (bumpScale, k, (double) stages[k]->warmth);
    }

    const auto driven = g >= 0.001;

    for (int i = 1; i <= n; ++i)
        y[i] = tape_math::choose (driven, u[i] + s * (y[i] - u[i]), u[i]);

    L::store (stages, &SaturationStage::previousInput, u[n]);
    L::store (stages, &SaturationStage::dynamicCoefficient, cutoff[n - 1]);

    auto dynamic = L::load (stages, &SaturationStage::dynamicState);
    auto deIn = L::load (stages, &SaturationStage::deEmphasisInputState);
    auto deOut = L::load (stages, &SaturationStage::deEmphasisOutputState);
    auto lowState = L::load (stages, &SaturationStage::staticState);
    auto dcIn = L::load (stages, &SaturationStage::dcInputState);
    auto dcOut = L::load (stages, &SaturationStage::dcOutputState);
    const auto a = L::load (stages, &SaturationStage::preEmphasisCoefficient);
    const auto gain = L::load (stages, &SaturationStage::preEmphasisGain);
    const auto staticCoeff = L::load (stages, &SaturationStage::staticCoefficient);
    const auto pole = L::load (stages, &SaturationStage::dcPole);
    const auto bumpLevel = bumpScale * L::load (stages, &SaturationStage::bumpGain);
    const auto makeupGain = L::load (stages, &SaturationStage::makeup);

    // the de-emphasis with its division turned into multiplications, and the one-poles as
    // y * (1 - c) + x * c: one multiplication and one addition on every feedback path
    const auto deEmphasisScale = 1.0 / ((1.0 - gain) * a + gain);
    const auto inputWeight = (1.0 - a) * deEmphasisScale;
    const auto outputWeight = gain * (1.0 - a) * deEmphasisScale;
    const auto staticKeep = 1.0 - staticCoeff;

    for (int i = 0; i < n; ++i)
    {
        const auto yi = y[i + 1];
        dynamic = dynamic * (1.0 - cutoff[i]) + yi * cutoff[i];
        const auto z = yi + s * (dynamic - yi);

        const auto w = (z * deEmphasisScale - inputWeight * deIn) + outputWeight * deOut;
        deIn = z;
        deOut = w;

        lowState = lowState * staticKeep + w * staticCoeff;

        const auto q = bump[i] * bumpLevel * makeupGain + lowState;

        const auto blocked = pole * dcOut + (q - dcIn);
        dcIn = q;
        dcOut = blocked;
        const auto out = q + s * (blocked - q);

        for (int k = 0; k < lanes; ++k)
            samples[k][i] = (float) softClip (L::get (out, k));
    }

    L::store (stages, &SaturationStage::dynamicState, dynamic);
    L::store (stages, &SaturationStage::deEmphasisInputState, deIn);
    L::store (stages, &SaturationStage::deEmphasisOutputState, deOut);
    L::store (stages, &SaturationStage::staticState, lowState);
    L::store (stages, &SaturationStage::dcInputState, dcIn);
    L::store (stages, &SaturationStage::dcOutputState, dcOut);
}
