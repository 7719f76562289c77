#pragma once

#include <juce_core/juce_core.h>

/** The tape path of one channel at the oversampled rate, in double precision: pre-emphasis, an
    anti-aliased biased tanh saturator, a level-dependent low-pass, de-emphasis, a static low-pass,
    the saturated head bump, a DC blocker and a soft clip.

    A plain value type: the engine keeps one copy per channel.
*/
class SaturationStage
{
public:
    SaturationStage() = default;

    /** Takes the oversampled rate, computes every coefficient and clears the state. */
    void prepare (double oversampledRate);

    /** Clears the filter and envelope states; coefficients and control values stay. */
    void reset();

    /** Recomputes the drive terms and filters, only when the drive changed. */
    void setDrive (float newDrive);

    /** Recomputes everything that depends on the character, only when it changed. */
    void setCharacter (float newCharacter);

    /** One oversampled sample in, one out. */
    float processSample (float sample);

    /** The same as processSample on each sample in turn, with the transcendentals of a run of
        samples computed together so that they vectorise and the feedback paths shortened; agrees
        with processSample to within 1e-7 of the signal's peak (a float rounding).
    */
    void processBlock (float* samples, int numSamples);

    /** processBlock for two channels at once, each through its own stage, the two side by side in
        the vector registers.
    */
    static void processPair (SaturationStage& left, SaturationStage& right, float* leftSamples, float* rightSamples, int numSamples);

    /** Head-bump amount 0..1, read by every sample; the engine writes it once per control tick. */
    float warmth = 0.5f;

private:
    void updateFilters();
    void updateHeadBump();
    double logCoshIntegral (double u) const;
    template <typename Lanes>
    static void processRun (SaturationStage* const* stages, float* const* samples, int numSamples);

    static constexpr int maxRun = 128;

    double sampleRate = 44100.0;
    float drive = 0.35f;
    double character = 0.0;
    bool driveTermsValid = false;

    double saturatorGain = 0.0, bias = 0.0, tanhBias = 0.0, normalisation = 1.0, makeup = 1.0;
    double previousInput = 0.0;
    double preEmphasisGain = 1.0, preEmphasisCoefficient = 0.0, preEmphasisState = 0.0;
    double deEmphasisInputState = 0.0, deEmphasisOutputState = 0.0;
    double dcPole = 0.0, dcInputState = 0.0, dcOutputState = 0.0;
    double detectorCoefficient = 0.0, detectorState = 0.0, envelope = 0.0, attack = 0.0, release = 0.0;
    double dynamicLow = 0.0, dynamicHigh = 0.0, dynamicCoefficient = 0.0, dynamicState = 0.0;
    double staticCoefficient = 0.0, staticState = 0.0;
    double bumpB0 = 0.0, bumpB2 = 0.0, bumpA1 = 0.0, bumpA2 = 0.0, bumpState1 = 0.0, bumpState2 = 0.0, bumpGain = 0.8;

    JUCE_LEAK_DETECTOR (SaturationStage)
};
