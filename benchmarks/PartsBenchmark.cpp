// Where the engine's time goes: its oversampler, wow and flutter and the pair of tape stages, each
// alone on the engine's own pieces of 16 samples, beside the whole engine and the framework's bare 8x
// round trip in host blocks of 512, on the same ten seconds of stereo noise at the defaults. They
// take turns within each round; every figure is the fastest of its rounds, also given in units of the
// framework's round trip, so that the parts can be set against the engine's ratio.
//
//   build/benchmarks/quillon_parts_benchmark

#include "BenchmarkSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "processor/engine/SaturationEngine.h"

using namespace quillon_benchmark;

namespace
{
constexpr int rounds = 7;
constexpr int piece = 16; // the engine's control interval, the longest chunk it oversamples
constexpr int rate = 48000;
} // namespace

int main()
{
    const auto noise = makeNoise (rate);
    juce::AudioBuffer<float> work (noise);
    const SaturationEngine::Snapshot defaults;

    SaturationEngine engine;
    engine.prepare (rate, hostBlock, 2);

    HalfBandOversampler oversampler (2);
    oversampler.initProcessing (piece);

    WowFlutter wowFlutter;
    wowFlutter.prepare (rate, 2);
    wowFlutter.setAmount (defaults.wowFlutter, 0.0f);

    std::vector<SaturationStage> stages (2);

    for (auto& stage : stages)
    {
        stage.prepare (HalfBandOversampler::factor * (double) rate);
        stage.setCharacter (0.0f);
        stage.setDrive (defaults.drive);
        stage.warmth = defaults.warmth;
    }

    // the stages see the signal held for eight oversampled samples: what they cost does not hang on
    // what they are fed, as long as it is audio
    juce::AudioBuffer<float> oversampled (2, HalfBandOversampler::factor * piece);

    EngineOversamplerRoundTrip ownRoundTrip;
    OversamplingRoundTrip roundTrip;

    const auto wholeEngine = [&] (juce::AudioBuffer<float>& p)
    { engine.process (p, defaults); };
    const auto oversamplerAlone = [&] (juce::AudioBuffer<float>& p)
    {
        juce::dsp::AudioBlock<float> block (p);
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
    };
    const auto wowFlutterAlone = [&] (juce::AudioBuffer<float>& p)
    { wowFlutter.process (p); };
    const auto stagesAlone = [&] (juce::AudioBuffer<float>& p)
    {
        const auto n = HalfBandOversampler::factor * p.getNumSamples();

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                oversampled.setSample (ch, i, p.getSample (ch, i / HalfBandOversampler::factor));

        SaturationStage::processPair (stages[0], stages[1], oversampled.getWritePointer (0), oversampled.getWritePointer (1), n);
        p.copyFrom (0, 0, oversampled, 0, 0, p.getNumSamples());
    };

    const char* names[] { "the framework's round trip, blocks of 512", "the engine, blocks of 512", "its oversampler", "wow and flutter", "the two tape stages" };
    std::vector<double> best (5, 1.0e30);

    for (int round = 0; round <= rounds; ++round)
    {
        const auto timed = [&] (auto&& process, int blockLength)
        {
            work.makeCopyOf (noise);
            return timeInBlocks (work, process, blockLength);
        };

        const double spent[] { timed (roundTrip, hostBlock), timed (wholeEngine, hostBlock), timed (oversamplerAlone, piece), timed (wowFlutterAlone, piece), timed (stagesAlone, piece) };

        // the first round is untimed, so that none pays for the first touch of its memory
        if (round > 0)
            for (size_t k = 0; k < best.size(); ++k)
                best[k] = std::min (best[k], spent[k]);
    }

    std::printf ("Fastest of %d rounds, %d s of stereo noise at %.1f kHz, everything at its defaults:\n\n", rounds, seconds, rate / 1000.0);
    std::printf ("| part | time | in framework round trips |\n|---|---|---|\n");

    for (size_t k = 0; k < best.size(); ++k)
        std::printf ("| %s | %.0f ms | %.2f |\n", names[k], best[k], best[k] / best[0]);

    return 0;
}
