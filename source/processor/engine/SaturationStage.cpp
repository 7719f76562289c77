#include "processor/engine/SaturationStage.h"

#include <cmath>

#include "processor/engine/TapeKernels.h"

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

/** Zeroes the values after the first n up to the next multiple of the kernels' padding. */
void padForKernels (double* values, int n)
{
    for (int i = n; i % tape_kernels::padding != 0; ++i)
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

namespace
{
/** Two channels side by side, in the vector registers every x86-64 processor has. */
using Pair = xsimd::batch<double, xsimd::sse2>;

/** One value per channel: a plain double for one channel, a pair for two. Arrays hold the values
    of sample i at [i * count + k], channel by channel.
*/
template <typename Lanes>
struct LaneAccess;

template <>
struct LaneAccess<double>
{
    static constexpr int count = 1;
    static double at (const double* values, int i) noexcept { return values[i]; }
    static void put (double* values, int i, double v) noexcept { values[i] = v; }
};

template <>
struct LaneAccess<Pair>
{
    static constexpr int count = 2;
    static Pair at (const double* values, int i) noexcept { return Pair::load_aligned (values + 2 * i); }
    static void put (double* values, int i, Pair v) noexcept { v.store_aligned (values + 2 * i); }
};

template <typename Lanes, typename Member>
Lanes load (SaturationStage* const* stages, Member member) noexcept
{
    alignas (32) double v[LaneAccess<Lanes>::count];

    for (int k = 0; k < LaneAccess<Lanes>::count; ++k)
        v[k] = (double) (stages[k]->*member);

    return LaneAccess<Lanes>::at (v, 0);
}

template <typename Lanes, typename Member>
void store (SaturationStage* const* stages, Member member, Lanes value) noexcept
{
    alignas (32) double v[LaneAccess<Lanes>::count];
    LaneAccess<Lanes>::put (v, 0, value);

    for (int k = 0; k < LaneAccess<Lanes>::count; ++k)
        stages[k]->*member = v[k];
}

double choose (bool condition, double a, double b) noexcept { return condition ? a : b; }
Pair choose (const xsimd::batch_bool<double, xsimd::sse2>& condition, const Pair& a, const Pair& b) noexcept { return xsimd::select (condition, a, b); }
double absolute (double x) noexcept { return std::abs (x); }
Pair absolute (const Pair& x) noexcept { return xsimd::abs (x); }

template <typename T>
T smaller (T a, T b) noexcept
{
    return choose (a < b, a, b);
}

template <typename T>
T clampUnit (T v) noexcept
{
    return choose (v < T (0.0), T (0.0), choose (v > T (1.0), T (1.0), v));
}
} // namespace

void SaturationStage::processBlock (float* samples, int numSamples)
{
    SaturationStage* stages[] { this };

    for (int start = 0; start < numSamples; start += maxRun)
    {
        float* run[] { samples + start };
        processRun<double> (stages, run, juce::jmin (maxRun, numSamples - start));
    }
}

void SaturationStage::processPair (SaturationStage& left, SaturationStage& right, float* leftSamples, float* rightSamples, int numSamples)
{
    SaturationStage* stages[] { &left, &right };

    for (int start = 0; start < numSamples; start += maxRun)
    {
        float* run[] { leftSamples + start, rightSamples + start };
        processRun<Pair> (stages, run, juce::jmin (maxRun, numSamples - start));
    }
}

// processSample in three passes over a run of samples: the recursions that do not depend on the
// saturator (emphasis, envelope, head bump), then the transcendentals of the whole run at once,
// then the recursions that do. Every sample sees the operations processSample applies to it, up to
// the rounding of the vector transcendentals and of a multiplication or two for divisions. Each
// recursion takes the same steps on every sample and keeps its whole state in the stage, so the
// result does not depend on where a run starts. With two lanes, the two channels run side by side.
template <typename Lanes>
void SaturationStage::processRun (SaturationStage* const* stages, float* const* samples, int n)
{
    using L = LaneAccess<Lanes>;
    constexpr int lanes = L::count;
    constexpr auto length = (size_t) (lanes * (maxRun + 1) + tape_kernels::padding);
    using Function = tape_kernels::Function;

    // u, antiderivative and y hold sample i of the run at position i + 1, and at 0 the saturator
    // input from before the run; cutoff and bump hold sample i at i
    alignas (32) double u[length], antiderivative[length], y[length];
    alignas (32) double cutoff[length], bump[length];
    alignas (32) double midpoint[(size_t) (lanes * maxRun + tape_kernels::padding)];
    int midpointIndex[(size_t) (lanes * maxRun + 1)];

    const auto preCoefficient = load<Lanes> (stages, &SaturationStage::preEmphasisCoefficient);
    const auto preGain = load<Lanes> (stages, &SaturationStage::preEmphasisGain);

    {
        auto pre = load<Lanes> (stages, &SaturationStage::preEmphasisState);
        auto detector = load<Lanes> (stages, &SaturationStage::detectorState);
        auto env = load<Lanes> (stages, &SaturationStage::envelope);
        auto b1 = load<Lanes> (stages, &SaturationStage::bumpState1);
        auto b2 = load<Lanes> (stages, &SaturationStage::bumpState2);
        const auto detectorCoeff = load<Lanes> (stages, &SaturationStage::detectorCoefficient);
        const auto attackCoeff = load<Lanes> (stages, &SaturationStage::attack);
        const auto releaseCoeff = load<Lanes> (stages, &SaturationStage::release);
        const auto rate = load<Lanes> (stages, &SaturationStage::sampleRate);
        const auto low = load<Lanes> (stages, &SaturationStage::dynamicLow);
        const auto range = load<Lanes> (stages, &SaturationStage::dynamicHigh) - low;
        const auto b0 = load<Lanes> (stages, &SaturationStage::bumpB0);
        const auto b2Coeff = load<Lanes> (stages, &SaturationStage::bumpB2);
        const auto a1 = load<Lanes> (stages, &SaturationStage::bumpA1);
        const auto a2 = load<Lanes> (stages, &SaturationStage::bumpA2);
        const auto limit = rate * Lanes (0.45);
        const auto radiansPerHertz = Lanes (twoPi) / rate; // one rounding from 2 pi fc / fs

        // The one-pole recursions as y * (1 - c) + x * c: a multiplication and an addition on each
        // feedback path instead of three steps, a rounding or two from the form processSample uses.
        const auto preKeep = Lanes (1.0) - preCoefficient;
        const auto detectorKeep = Lanes (1.0) - detectorCoeff;
        const auto attackKeep = Lanes (1.0) - attackCoeff;
        const auto releaseKeep = Lanes (1.0) - releaseCoeff;

        L::put (u, 0, load<Lanes> (stages, &SaturationStage::previousInput));

        for (int i = 0; i < n; ++i)
        {
            alignas (32) double input[(size_t) lanes];

            for (int k = 0; k < lanes; ++k)
                input[k] = (double) samples[k][i];

            const auto x = L::at (input, 0);

            pre = pre * preKeep + x * preCoefficient;
            const auto ui = pre + (x - pre) * preGain;
            L::put (u, i + 1, ui);

            detector = detector * detectorKeep + ui * detectorCoeff;
            const auto e = absolute (ui - detector * Lanes (0.85));
            env = choose (e > env, e * attackKeep + attackCoeff * env, e * releaseKeep + releaseCoeff * env);
            L::put (cutoff, i, smaller (low + range * clampUnit (env * Lanes (1.4)), limit) * radiansPerHertz);

            // the head bump's transposed direct form II in processSample's own order: between two
            // runs the states hold exactly what they hold between two samples
            const auto p = x * b0 + b1;
            b1 = b2 - p * a1;
            b2 = x * b2Coeff - p * a2;
            L::put (bump, i, p);
        }

        store (stages, &SaturationStage::preEmphasisState, pre);
        store (stages, &SaturationStage::detectorState, detector);
        store (stages, &SaturationStage::envelope, env);
        store (stages, &SaturationStage::bumpState1, b1);
        store (stages, &SaturationStage::bumpState2, b2);
    }

    const auto g = load<Lanes> (stages, &SaturationStage::saturatorGain);
    const auto biasValue = load<Lanes> (stages, &SaturationStage::bias);

    for (int i = 0; i <= n; ++i)
        L::put (antiderivative, i, g * L::at (u, i) + biasValue);

    padForKernels (cutoff, lanes * n);
    padForKernels (bump, lanes * n);
    padForKernels (antiderivative, lanes * (n + 1));
    tape_kernels::apply (Function::oneMinusExp, cutoff, lanes * n);
    tape_kernels::apply (Function::tanh, bump, lanes * n);
    tape_kernels::apply (Function::logCosh, antiderivative, lanes * (n + 1));

    // The saturator: the anti-derivative form for every step at once, then the midpoint form for
    // the steps too small to divide by. Lanes without drive pass the emphasised signal unchanged.
    const auto inverseGain = Lanes (1.0) / g; // one rounding from the division by g
    const auto tanhBiasValue = load<Lanes> (stages, &SaturationStage::tanhBias);
    const auto normalisationValue = load<Lanes> (stages, &SaturationStage::normalisation);
    auto* f = antiderivative;

    for (int i = 0; i <= n; ++i)
        L::put (f, i, (L::at (f, i) * inverseGain - L::at (u, i) * tanhBiasValue) * normalisationValue);

    for (int i = 1; i <= n; ++i)
        L::put (y, i, (L::at (f, i) - L::at (f, i - 1)) / (L::at (u, i) - L::at (u, i - 1)));

    int midpoints = 0;

    for (int k = 0; k < lanes; ++k)
    {
        const auto gk = stages[k]->saturatorGain;

        if (gk < 0.001)
            continue;

        // compacted without a branch: every step writes a slot, only the small ones keep theirs
        const auto bk = stages[k]->bias;

        for (int i = 1; i <= n; ++i)
        {
            const auto ui = u[i * lanes + k];
            const auto u1 = u[(i - 1) * lanes + k];
            midpoint[midpoints] = 0.5 * (u1 + ui) * gk + bk;
            midpointIndex[midpoints] = i * lanes + k;
            midpoints += std::abs (gk * (ui - u1)) < 0.001 ? 1 : 0;
        }
    }

    padForKernels (midpoint, midpoints);
    tape_kernels::apply (Function::tanh, midpoint, midpoints);

    for (int j = 0; j < midpoints; ++j)
    {
        const auto* stage = stages[midpointIndex[j] % lanes];
        y[midpointIndex[j]] = (midpoint[j] - stage->tanhBias) * stage->normalisation;
    }

    alignas (32) double blend[(size_t) lanes], warmthOf[(size_t) lanes];

    for (int k = 0; k < lanes; ++k)
    {
        blend[k] = smoothstep (clamp01 ((double) stages[k]->drive / 0.04));
        warmthOf[k] = (double) stages[k]->warmth;
    }

    const auto s = L::at (blend, 0);
    const auto driven = g >= Lanes (0.001);

    for (int i = 1; i <= n; ++i)
    {
        const auto ui = L::at (u, i);
        L::put (y, i, choose (driven, ui + s * (L::at (y, i) - ui), ui));
    }

    store (stages, &SaturationStage::previousInput, L::at (u, n));
    store (stages, &SaturationStage::dynamicCoefficient, L::at (cutoff, n - 1));

    auto dynamic = load<Lanes> (stages, &SaturationStage::dynamicState);
    auto deIn = load<Lanes> (stages, &SaturationStage::deEmphasisInputState);
    auto deOut = load<Lanes> (stages, &SaturationStage::deEmphasisOutputState);
    auto lowState = load<Lanes> (stages, &SaturationStage::staticState);
    auto dcIn = load<Lanes> (stages, &SaturationStage::dcInputState);
    auto dcOut = load<Lanes> (stages, &SaturationStage::dcOutputState);
    const auto staticCoeff = load<Lanes> (stages, &SaturationStage::staticCoefficient);
    const auto pole = load<Lanes> (stages, &SaturationStage::dcPole);
    const auto bumpLevel = L::at (warmthOf, 0) * load<Lanes> (stages, &SaturationStage::bumpGain);
    const auto makeupGain = load<Lanes> (stages, &SaturationStage::makeup);

    // the de-emphasis with its division turned into multiplications, and the one-poles as
    // y * (1 - c) + x * c: one multiplication and one addition on every feedback path
    const auto one = Lanes (1.0);
    const auto a = preCoefficient;
    const auto gain = preGain;
    const auto deEmphasisScale = one / ((one - gain) * a + gain);
    const auto inputWeight = (one - a) * deEmphasisScale;
    const auto outputWeight = gain * (one - a) * deEmphasisScale;
    const auto staticKeep = one - staticCoeff;

    for (int i = 0; i < n; ++i)
    {
        const auto yi = L::at (y, i + 1);
        const auto c = L::at (cutoff, i);
        dynamic = dynamic * (one - c) + yi * c;
        const auto z = yi + s * (dynamic - yi);

        const auto w = (z * deEmphasisScale - inputWeight * deIn) + outputWeight * deOut;
        deIn = z;
        deOut = w;

        lowState = lowState * staticKeep + w * staticCoeff;

        const auto q = L::at (bump, i) * bumpLevel * makeupGain + lowState;

        const auto blocked = pole * dcOut + (q - dcIn);
        dcIn = q;
        dcOut = blocked;
        const auto out = q + s * (blocked - q);

        alignas (32) double result[(size_t) lanes];
        L::put (result, 0, out);

        for (int k = 0; k < lanes; ++k)
            samples[k][i] = (float) softClip (result[k]);
    }

    store (stages, &SaturationStage::dynamicState, dynamic);
    store (stages, &SaturationStage::deEmphasisInputState, deIn);
    store (stages, &SaturationStage::deEmphasisOutputState, deOut);
    store (stages, &SaturationStage::staticState, lowState);
    store (stages, &SaturationStage::dcInputState, dcIn);
    store (stages, &SaturationStage::dcOutputState, dcOut);
}
