#include "app/LoopSearch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "app/WindowMatch.h"
#include "audio/MemoSamp.h"

namespace vorlane {
namespace {

// The short loop
constexpr int kPitchWindow = 8192;
constexpr int kQuietRange = 2048;
/// Each pass looks for its start at least this far after the last one.
constexpr int kPassDistance = 16;
/// How far beyond its target the end is looked for, in windows of two periods.
constexpr int kEndRangeWindows = 20;
/// The passes whose windows are transformed together: as many as the window offers.
constexpr int kSharedPasses = 20;

/// A loop whose samples all lie this close to zero holds nothing but dither.
constexpr int kDitherSteps = 2;
/// How many frames are looked at first for more than dither.
constexpr int kFirstLook = 64;
/// The 16-bit view of a 24-bit take keeps its upper bytes, which rounds down: it lies half a step below the take.
constexpr int kTruncatedBits = 24;

// The long and music loops
struct Pass {
    int window;
    int overlap;
};
constexpr Pass kCoarse{8192, 2};
constexpr Pass kFine{1024, 4};
constexpr Pass kWaveform{32, 16};
/// From this rate on the coarse windows are twice as long.
constexpr int kHighRate = 50'000;
/// Regions of this length or more go straight to the fine pass.
constexpr int kCoarseLimit = 409'600;

/// From this length on, windows are first measured all at once; shorter ones are summed up faster than transformed.
constexpr int kCorrelatedWindow = 512;

constexpr int kPercent = 100;

/// Where the windows of a pass lie in one region.
struct Grid {
    Grid(std::int32_t regionFirst, std::int32_t regionLast, int windowFrames, int overlap)
        : first(regionFirst), window(windowFrames), step(windowFrames / overlap) {
        const int sideBySide = (regionLast - regionFirst + 1) / window;
        count = sideBySide > 0 ? sideBySide + (overlap - 1) * (sideBySide - 1) : 0;
    }

    std::int32_t Start(int index) const { return first + index * step; }
    int Frames() const { return (count - 1) * step + window; }
    std::span<const float> Window(std::span<const float> region, int index) const {
        return region.subspan(static_cast<std::size_t>(index) * step, window);
    }

    std::int32_t first;
    int window;
    int step;
    int count;
};

/// Whether the loop lies within the sample's span.
bool Fits(std::int32_t start, std::int32_t end, const VlpSamp& sample) {
    return start >= sample.GetSampleStart() && end <= sample.GetSampleEnd();
}

LoopSearch::Regions Narrow(const Grid& a, const Grid& b, const BestMatch& best) {
    const std::int32_t aFirst = a.Start(best.GetA());
    const std::int32_t bFirst = b.Start(best.GetB());
    return {aFirst, aFirst + a.window - 1, bFirst, bFirst + b.window - 1};
}

}  // namespace

LoopSearch::LoopSearch(MemoSamp& source, Observer observer) : source_(source), observer_(std::move(observer)) {}

bool LoopSearch::AutoLoop(VlpSamp& sample, const std::string& path, AutoLoopSettings& settings) {
    if (!source_.LoadSample(path, sample)) return false;
    if (observer_.loaded) observer_.loaded();

    const std::int32_t start = sample.GetSampleStart();
    const auto frames = [length = static_cast<float>(sample.GetSampleEnd() - start + 1)](float fraction) {
        return static_cast<std::int32_t>(length * std::clamp(fraction, 0.0f, 1.0f));
    };
    const std::int32_t aFirst = start + frames(settings.searchStart);
    const std::int32_t bLast = start + frames(settings.searchEnd);
    const std::int32_t size = frames(settings.searchSize);

    std::optional<Loop> loop;
    if (settings.type == LoopType::kShort) {
        if (settings.quality == 0) settings.quality = kFallbackQuality;
        loop = ShortLoop(sample, aFirst, settings.minCycles, settings.quality);
    } else {
        loop = LongLoop(sample, {aFirst, aFirst + size, bLast - size, bLast});
    }
    if (!loop || IsStopped()) return false;

    sample.SetLoop(loop->start, loop->end, LoopMode::kForward);
    source_.UpdatePoints(sample);
    return true;
}

std::optional<LoopSearch::Loop> LoopSearch::ShortLoop(const VlpSamp& sample, std::int32_t first, int cycles,
                                                      int passes) {
    const auto rate = static_cast<float>(sample.rate);
    const float frequency = static_cast<float>(LoudestBin(first) + 1) * rate / kPitchWindow;
    const auto target = static_cast<std::int32_t>(rate * static_cast<float>(cycles) / frequency);
    const int period = (static_cast<int>(2 * rate / frequency) + 1) / 2;
    const int window = 2 * period;

    const auto regionsFrom = [&](std::int32_t from) {
        const std::int32_t aFirst = from - period;
        const std::int32_t bFirst = aFirst + target;
        return Regions{aFirst, aFirst + window - 1, bFirst, bFirst + kEndRangeWindows * window};
    };

    std::optional<Loop> best;
    float bestScore = 0;
    PassPlan plan{first - kPassDistance, first - kPassDistance, first - kPassDistance};
    // The starts of a group of passes come first: their B regions overlap, and their windows are transformed once.
    std::array<std::optional<std::int32_t>, kSharedPasses> group;  // kept here, so that planning allocates nothing
    for (int done = 0; done < passes && !IsStopped();) {
        const std::span starts = std::span(group).first(std::min(passes - done, kSharedPasses));
        PassStarts(sample, target, window, plan, starts);
        std::optional<SharedRegion> shared;
        if (window >= kCorrelatedWindow) {
            std::optional<Regions> all;
            for (const std::optional<std::int32_t>& from : starts) {
                if (!from) continue;
                const Regions regions = regionsFrom(*from);
                if (!all) all = regions;
                all->bFirst = std::min(all->bFirst, regions.bFirst);
                all->bLast = std::max(all->bLast, regions.bLast);
            }
            if (all) {
                // Every window of each pass's B, a frame apart: the last one ends a frame before its B region does.
                const int frames = all->bLast - all->bFirst;
                shared.emplace(all->bFirst, GetSamples(all->bFirst, frames));
                shared->least.emplace(preciseFft_, shared->values, window, 1, frames - window + 1);
            }
        }

        for (std::size_t pass = 0; pass < starts.size() && !IsStopped(); ++pass) {
            Report(++done, passes);
            if (!starts[pass]) continue;
            const std::int32_t start = *starts[pass];
            Regions regions = regionsFrom(start);
            const float score = BestRms(regions, window, window, shared ? &*shared : nullptr);

            const Loop loop{start, regions.bFirst + period};
            if ((!best || score < bestScore) && IsUsable(loop, sample)) {
                best = loop;
                bestScore = score;
            }
        }
    }
    return best;
}

void LoopSearch::PassStarts(const VlpSamp& sample, std::int32_t target, int window, PassPlan& plan,
                            std::span<std::optional<std::int32_t>> starts) const {
    for (std::optional<std::int32_t>& passStart : starts) {
        plan.start = BestZero(plan.start + kPassDistance, kQuietRange);
        passStart.reset();
        // Every loop from this start ends at least the target later: one that cannot fit is not worth measuring.
        if (!Fits(plan.start, plan.start + target, sample)) continue;
        // Nor one that could hold only dither: it ends within the last window of its B region.
        const std::int32_t reach =
            std::min(sample.GetSampleEnd(), plan.start + target + (kEndRangeWindows - 1) * window);
        if (plan.audible < plan.start || (plan.audible > plan.searched && plan.searched < reach)) {
            plan.audible = FirstAudible(sample, std::max(plan.start, plan.audible), reach);
            plan.searched = reach;
        }
        if (plan.audible <= reach) passStart = plan.start;
    }
}

int LoopSearch::LoudestBin(std::int32_t first) {
    Channels power;
    for (const std::vector<float>& channel : GetSamples(first, kPitchWindow)) {
        fft_.PowerSpectrum(channel, power.emplace_back(kPitchWindow));
    }
    return LoudestBin(power);
}

int LoopSearch::LoudestBin(std::span<const std::vector<float>> spectra) {
    std::vector<float> loudest(spectra.front().size() / 2 + 1);  // the upper half only mirrors this one
    for (const std::vector<float>& spectrum : spectra) {
        std::ranges::transform(loudest, spectrum, loudest.begin(), std::ranges::max);
    }
    return static_cast<int>(std::max_element(loudest.begin() + 1, loudest.end()) - loudest.begin());
}

std::optional<LoopSearch::Loop> LoopSearch::LongLoop(const VlpSamp& sample, Regions regions) {
    if (regions.aLast - regions.aFirst < kCoarseLimit) {
        BestSpectrum(regions, kCoarse.window * (sample.rate >= kHighRate ? 2 : 1), kCoarse.overlap);
    }
    BestSpectrum(regions, kFine.window, kFine.overlap);

    constexpr int kCentre = kWaveform.window / 2;
    const std::int32_t start = BestZero(regions.aFirst, kFine.window);
    regions.aFirst = start - kCentre;
    regions.aLast = start + kCentre - 1;
    BestRms(regions, kWaveform.window, kWaveform.overlap);

    const Loop loop{start, regions.bFirst + kCentre};
    return IsUsable(loop, sample) ? std::optional(loop) : std::nullopt;
}

bool LoopSearch::IsUsable(const Loop& loop, const VlpSamp& sample) const {
    return Fits(loop.start, loop.end, sample) && loop.end > loop.start &&
           FirstAudible(sample, loop.start, loop.end) <= loop.end;
}

std::int32_t LoopSearch::FirstAudible(const VlpSamp& sample, std::int32_t first, std::int32_t last) const {
    std::vector<std::int16_t> piece;
    piece.reserve(static_cast<std::size_t>(std::clamp(last - first + 1, 0, kPitchWindow)) * sample.channels);
    // Values are compared in half steps, from where the take lies.
    const int below = sample.bits == kTruncatedBits ? 1 : 0;
    // Most takes hold more than dither at once: a few frames first, then ever more.
    for (int frames = kFirstLook; first <= last; first += frames, frames = std::min(2 * frames, kPitchWindow)) {
        piece.resize(static_cast<std::size_t>(std::min(frames, last - first + 1)) * sample.channels);
        source_.GetSamples(piece, first);
        const auto audible = std::ranges::find_if(
            piece, [below](std::int16_t value) { return std::abs(2 * value + below) > 2 * kDitherSteps + below; });
        if (audible != piece.end())
            return first + static_cast<std::int32_t>((audible - piece.begin()) / sample.channels);
    }
    return last + 1;
}

float LoopSearch::BestRms(Regions& regions, int window, int overlap) {
    return BestRms(regions, window, overlap, nullptr);
}

float LoopSearch::BestRms(Regions& regions, int window, int overlap, SharedRegion* shared) {
    const Grid a(regions.aFirst, regions.aLast, window, overlap);
    const Grid b(regions.bFirst, regions.bLast, window, overlap);
    if (a.count == 0 || b.count == 0) return 0;
    Compare(std::int64_t{a.count} * b.count);

    const Channels inA = GetSamples(a.first, a.Frames());
    const std::size_t channels = inA.size();
    // The windows of B, from the shared region where it holds them all, with the same windows and steps.
    Channels ownB;
    std::optional<LeastDistances> ownLeast;
    std::array<std::span<const float>, SampleFormat::kMaxChannels> inB;
    LeastDistances* least = nullptr;  // where set, only those windows of B that may beat the best so far are summed up
    int shift = 0;                    // the region's window number of B's first
    if (shared && b.step == 1 && b.first >= shared->first &&
        b.first + b.Frames() <= shared->first + std::ssize(shared->values.front())) {
        shift = b.first - shared->first;
        for (std::size_t channel = 0; channel < channels; ++channel) {
            inB[channel] = std::span(shared->values[channel]).subspan(shift, b.Frames());
        }
        least = &*shared->least;
    } else {
        ownB = GetSamples(b.first, b.Frames());
        std::ranges::copy(ownB, inB.begin());
        if (window >= kCorrelatedWindow) least = &ownLeast.emplace(preciseFft_, ownB, window, b.step, b.count);
    }

    BestMatch best(static_cast<int>(channels), window);
    for (int i = 0; i < a.count; ++i) {
        std::array<std::span<const float>, SampleFormat::kMaxChannels> inWindowA;
        for (std::size_t channel = 0; channel < channels; ++channel) inWindowA[channel] = a.Window(inA[channel], i);
        const std::span<const std::span<const float>> windowA(inWindowA.data(), channels);
        if (least) least->Measure(windowA, shift, b.count);
        for (int j = 0; j < b.count;) {
            if (IsStopped()) return 0;
            // Windows a frame apart are summed up side by side.
            if (least && b.step == 1 && j + kLanes <= b.count) {
                OfferLanes(i, j, windowA, inB, *least, shift, best);
                j += kLanes;
                continue;
            }
            if (!least || least->MayBeat(j + shift, best)) {
                best.Offer(i, j, [&](int channel, float limit) {
                    const std::optional<float> known = least ? least->Known(channel, j + shift) : std::nullopt;
                    return known ? *known : SquaredDistance(windowA[channel], b.Window(inB[channel], j), limit);
                });
            }
            ++j;
        }
    }
    regions = Narrow(a, b, best);
    return best.GetWorstScore();
}

void LoopSearch::OfferLanes(int a, int first, std::span<const std::span<const float>> windowA,
                            std::span<const std::span<const float>> inB, const LeastDistances& least, int shift,
                            BestMatch& best) {
    Lanes ignored;
    bool any = false;
    for (int k = 0; k < kLanes; ++k) {
        const bool may = least.MayBeat(first + k + shift, best);
        ignored[k] = may ? 0 : kNoLimit;
        any = any || may;
    }
    if (!any) return;

    // A lane summed up with a higher limit than its turn has is either the same sum or too large all the same.
    std::array<Lanes, SampleFormat::kMaxChannels> sums;
    for (std::size_t channel = 0; channel < windowA.size(); ++channel) {
        if (!SlidingDistances(windowA[channel], inB[channel].subspan(first), best.GetLimit(static_cast<int>(channel)),
                              ignored, sums[channel])) {
            return;
        }
    }
    for (int k = 0; k < kLanes; ++k) {
        if (ignored[k] != 0 || !least.MayBeat(first + k + shift, best)) continue;
        best.Offer(a, first + k, [&](int channel, float /*limit*/) { return sums[channel][k]; });
    }
}

bool LoopSearch::BestSpectrum(Regions& regions, int window, int overlap) {
    const Grid a(regions.aFirst, regions.aLast, window, overlap);
    const Grid b(regions.bFirst, regions.bLast, window, overlap);
    if (a.count == 0 || b.count == 0) return false;
    Compare(std::int64_t{a.count} * b.count);

    // Each window is transformed once: those of B now, those of A as their turn comes.
    const int channels = std::max(source_.GetFormat().channels, 1);
    Channels power(channels, std::vector<float>(window));
    const auto transform = [&](std::int32_t first) {
        const Channels frames = GetSamples(first, window);
        for (int channel = 0; channel < channels; ++channel) fft_.PowerSpectrum(frames[channel], power[channel]);
    };

    WindowBank bank(channels, window);
    for (int j = 0; j < b.count; ++j) {
        if (IsStopped()) return false;
        transform(b.Start(j));
        bank.Add(power);
    }

    BestMatch best(channels, window);
    const std::int64_t pairs = std::int64_t{a.count} * b.count;
    for (int i = 0; i < a.count; ++i) {
        if (IsStopped()) return false;
        transform(a.Start(i));
        bank.OfferAll(i, power, best);
        if ((i + 1) * kPercent / a.count > i * kPercent / a.count) Report(std::int64_t{i + 1} * b.count, pairs);
    }
    regions = Narrow(a, b, best);
    return true;
}

std::int32_t LoopSearch::BestZero(std::int32_t first, int count) const {
    std::vector<double> energy(count);
    for (const std::vector<float>& channel : GetSamples(first, count)) {
        for (int i = 0; i < count; ++i) energy[i] += double{channel[i]} * channel[i];
    }
    return first + static_cast<std::int32_t>(std::ranges::min_element(energy) - energy.begin());
}

float LoopSearch::Rms(std::span<const float> a, std::span<const float> b) {
    return RootMean(SquaredDistance(a, b), static_cast<int>(a.size()));
}

LoopSearch::Channels LoopSearch::GetSamples(std::int32_t first, int count) const {
    const std::size_t channels = std::max(source_.GetFormat().channels, 1);
    std::vector<std::int16_t> interleaved(channels * count);
    source_.GetSamples(interleaved, first);

    Channels split(channels, std::vector<float>(count));
    for (std::size_t channel = 0; channel < channels; ++channel) {
        for (int i = 0; i < count; ++i) split[channel][i] = PcmToFloat(interleaved[i * channels + channel]);
    }
    return split;
}

void LoopSearch::Report(std::int64_t done, std::int64_t total) const {
    if (observer_.progress) observer_.progress(done, total);
}

void LoopSearch::Compare(std::int64_t pairs) const {
    if (observer_.comparing) observer_.comparing(pairs);
}

}  // namespace vorlane
