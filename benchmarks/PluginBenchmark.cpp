// The built Quillon.vst3, loaded through the project's VST3 host library as a DAW loads it, against
// the bare tape engine and a bare 8x oversampling round trip, on the same ten seconds of stereo noise
// in the same host blocks, everything at its defaults. The three take turns on every host block, so
// that all see the same machine load; each one's cost is the sum of its fastest round on every block,
// and both ratios (plug-in / engine and engine / oversampling) come from one run.
//
//   build/benchmarks/quillon_plugin_benchmark [path/to/Quillon.vst3]

#include "BenchmarkSupport.h"
#include "Vst3Plugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

#include "processor/engine/SaturationEngine.h"

using namespace quillon_benchmark;

namespace
{
constexpr int rounds = 15;

juce::File bundle { QUILLON_VST3_BUNDLE };

struct Figures
{
    double pluginMs, engineMs, oversamplingMs;
};

std::map<int, Figures> results;
bool loadFailed = false;

// One way of processing the signal, with its own copy of it.
struct Candidate
{
    std::function<void (juce::AudioBuffer<float>&)> process;
    juce::AudioBuffer<float> work;
};

/** Host block by host block, every candidate processes the block of its own copy of the signal
    before the next block begins, so that all of them see the same machine load at nearly the same
    moment; `round` turns the order in which they take their turns, so that none always follows the
    same one. `fastest[c][b]` keeps the shortest time candidate c has taken over block b so far.
    Returns the milliseconds each candidate took over the whole signal this time. */
std::vector<double> timeBlockByBlock (std::vector<Candidate>& candidates,
                                      const juce::AudioBuffer<float>& signal,
                                      size_t round,
                                      std::vector<std::vector<double>>& fastest)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> spent (candidates.size(), 0.0);

    for (auto& candidate : candidates)
        candidate.work.makeCopyOf (signal);

    const juce::ScopedNoDenormals noDenormals;

    for (int offset = 0, b = 0; offset < signal.getNumSamples(); offset += hostBlock, ++b)
    {
        const auto n = juce::jmin (hostBlock, signal.getNumSamples() - offset);

        for (size_t turn = 0; turn < candidates.size(); ++turn)
        {
            const auto c = (turn + round) % candidates.size();
            juce::AudioBuffer<float> piece (candidates[c].work.getArrayOfWritePointers(), 2, offset, n);
            const auto start = Clock::now();
            candidates[c].process (piece);
            const auto ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
            auto& best = fastest[c][(size_t) b];
            best = std::min (best, ms);
            spent[c] += ms;
        }
    }

    for (auto& candidate : candidates)
        benchmark::DoNotOptimize (candidate.work.getReadPointer (0));

    return spent;
}

void pluginAgainstEngine (benchmark::State& state)
{
    const auto rate = (int) state.range (0);
    const auto noise = makeNoise (rate);

    juce::String error;
    auto plugin = ql::host::Vst3Plugin::load (bundle, error);

    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        loadFailed = true;
        return;
    }

    plugin->prepare (rate, hostBlock);

    SaturationEngine engine;
    engine.prepare (rate, hostBlock, 2);
    const SaturationEngine::Snapshot defaults;

    OversamplingRoundTrip roundTrip;

    constexpr size_t throughHost = 0, bareEngine = 1, bareOversampling = 2;

    std::vector<Candidate> candidates (3);
    candidates[throughHost].process = [&] (juce::AudioBuffer<float>& piece)
    { plugin->process (piece); };
    candidates[bareEngine].process = [&] (juce::AudioBuffer<float>& piece)
    { engine.process (piece, defaults); };
    candidates[bareOversampling].process = [&] (juce::AudioBuffer<float>& piece)
    { roundTrip (piece); };

    const auto numBlocks = (size_t) (noise.getNumSamples() + hostBlock - 1) / hostBlock;
    std::vector<std::vector<double>> fastest (candidates.size(), std::vector<double> (numBlocks, 1.0e30));

    // one untimed round first, so that none pays for the first touch of its memory
    timeBlockByBlock (candidates, noise, 0, fastest);
    fastest.assign (candidates.size(), std::vector<double> (numBlocks, 1.0e30));

    size_t round = 0;

    for (auto _ : state)
        state.SetIterationTime (timeBlockByBlock (candidates, noise, round++, fastest)[throughHost] / 1000.0);

    // A block that a busy machine interrupted in one round runs undisturbed in another; the sum of
    // every block's fastest round is the cost of the whole signal on a quiet machine.
    const auto total = [&] (size_t c)
    { return std::accumulate (fastest[c].begin(), fastest[c].end(), 0.0); };
    const Figures best { total (throughHost), total (bareEngine), total (bareOversampling) };

    state.counters["plugin_ms"] = best.pluginMs;
    state.counters["engine_ms"] = best.engineMs;
    state.counters["oversampling_ms"] = best.oversamplingMs;
    state.counters["plugin_per_engine"] = best.pluginMs / best.engineMs;
    state.counters["engine_per_oversampling"] = best.engineMs / best.oversamplingMs;
    results[rate] = best;
}
} // namespace

BENCHMARK (pluginAgainstEngine)->Arg (44100)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond)->Iterations (rounds)->UseManualTime();

int main (int argc, char** argv)
{
#if ! JUCE_WINDOWS
    // The plug-in creates its preset folder under HOME; it goes into a temporary folder, not the user's.
    // (Windows has it under the user's application data, which no variable moves: run the Windows
    // build in a Wine prefix of its own.)
    char homeTemplate[] = "/tmp/quillon-benchmark-home-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);
#endif

    benchmark::Initialize (&argc, argv);

    if (argc > 2)
    {
        std::fprintf (stderr, "usage: %s [benchmark options] [path/to/Quillon.vst3]\n", argv[0]);
        return 1;
    }

    if (argc == 2)
        bundle = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    {
        // JUCE's VST3 hosting needs a message manager; this thread is its message thread.
        const juce::ScopedJuceInitialiser_GUI juce;
        benchmark::RunSpecifiedBenchmarks();
    }

    std::printf ("\n%d s of stereo noise in host blocks of %d, everything at its defaults; every block's fastest of %d interleaved rounds, summed:\n\n",
                 seconds,
                 hostBlock,
                 rounds);
    std::printf ("| rate | plug-in | engine | bare 8x oversampling round trip | plug-in / engine | engine / oversampling |\n");
    std::printf ("|---|---|---|---|---|---|\n");

    for (const auto& [rate, f] : results)
        std::printf ("| %.1f kHz | %.0f ms | %.0f ms | %.0f ms | %.3f | %.2f |\n",
                     rate / 1000.0,
                     f.pluginMs,
                     f.engineMs,
                     f.oversamplingMs,
                     f.pluginMs / f.engineMs,
                     f.engineMs / f.oversamplingMs);

    benchmark::Shutdown();
#if ! JUCE_WINDOWS
    juce::File (homeTemplate).deleteRecursively();
#endif
    return loadFailed ? 1 : 0;
}
