// The engine on ten seconds of stereo noise against a bare 8x round trip through the framework's
// oversampler with the engine's settings, on the same signal in the same host blocks; beside them the
// same round trip through the engine's own oversampler, which gives the same samples. The three
// alternate within each repetition so that all see the same machine load; the fastest of each is
// compared.

#include "BenchmarkSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "processor/engine/SaturationEngine.h"

using namespace quillon_benchmark;

namespace
{
constexpr int rounds = 7;

struct Figures
{
    double engineMs, oversamplingMs, ownOversamplingMs;
};

std::map<int, Figures> results;

void engineAgainstOversampling (benchmark::State& state)
{
    const auto rate = (int) state.range (0);
    const auto noise = makeNoise (rate);
    juce::AudioBuffer<float> work (noise);

    SaturationEngine engine;
    engine.prepare (rate, hostBlock, 2);
    const SaturationEngine::Snapshot defaults;

    // Made before the framework's round trip: made after it, the framework's buffers land where
    // they run 7 to 10 % slower on Linux, which flattered the ratio.
    EngineOversamplerRoundTrip ownRoundTrip;
    OversamplingRoundTrip roundTrip;

    const auto tape = [&] (juce::AudioBuffer<float>& piece)
    { engine.process (piece, defaults); };

    // one untimed round of each first, so that neither pays for the first touch of its memory
    timeInBlocks (work, roundTrip);
    timeInBlocks (work, ownRoundTrip);
    timeInBlocks (work, tape);

    Figures best { 1.0e30, 1.0e30, 1.0e30 };

    for (auto _ : state)
    {
        work.makeCopyOf (noise);
        const auto o = timeInBlocks (work, roundTrip);

        work.makeCopyOf (noise);
        const auto own = timeInBlocks (work, ownRoundTrip);

        work.makeCopyOf (noise);
        const auto e = timeInBlocks (work, tape);

        state.SetIterationTime (e / 1000.0);
        best = { std::min (best.engineMs, e), std::min (best.oversamplingMs, o), std::min (best.ownOversamplingMs, own) };
    }

    state.counters["engine_ms"] = best.engineMs;
    state.counters["oversampling_ms"] = best.oversamplingMs;
    state.counters["own_oversampling_ms"] = best.ownOversamplingMs;
    state.counters["ratio"] = best.engineMs / best.oversamplingMs;
    results[rate] = best;
}
} // namespace

BENCHMARK (engineAgainstOversampling)->Arg (44100)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond)->Iterations (rounds)->UseManualTime();

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();

    std::printf ("\nFastest of %d rounds, %d s of stereo noise in host blocks of %d, engine at its defaults:\n\n", rounds, seconds, hostBlock);
    std::printf ("| rate | engine | bare 8x oversampling round trip | ratio | the engine's own round trip | its share of the framework's |\n");
    std::printf ("|---|---|---|---|---|---|\n");

    for (const auto& [rate, f] : results)
        std::printf ("| %.1f kHz | %.0f ms | %.0f ms | %.2f | %.0f ms | %.2f |\n",
                     rate / 1000.0,
                     f.engineMs,
                     f.oversamplingMs,
                     f.engineMs / f.oversamplingMs,
                     f.ownOversamplingMs,
                     f.ownOversamplingMs / f.oversamplingMs);

    benchmark::Shutdown();
    return 0;
}
