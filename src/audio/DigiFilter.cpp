/*
 * Shifts pitch by moving partials to other bins between the vocoder's analysis and synthesis.
 * PitchShift stores the factor before Process, because Modify reads it.
 */
#include "audio/DigiFilter.h"

#include <algorithm>

namespace vorlane {

bool DigiFilter::PitchShift(float shift, int frameSize, int oversampling, float sampleRate, std::span<const float> in,
                            std::span<float> out) {
    // Written this way round, the test also refuses NaN.
    if (!(shift > 0) || !Configure(frameSize, oversampling, sampleRate)) return false;
    shift_ = shift;
    Process(in, out);
    return true;
}

void DigiFilter::Modify(std::span<Partial> partials) {
    // The bins are overwritten in place, so the sources are read from a copy.
    analysed_.assign(partials.begin(), partials.end());
    const auto bins = static_cast<float>(partials.size());
    std::size_t lastSource = partials.size();
    for (std::size_t bin = 0; bin < partials.size(); ++bin) {
        // With a shift of 2, bins 2 and 3 both take bin 1. With 0.5 the upper bins have no source
        // and stay empty.
        const auto source = static_cast<std::size_t>(std::min(static_cast<float>(bin) / shift_, bins));
        partials[bin] = source < partials.size() ? analysed_[source] : Partial{};
        partials[bin].frequency *= shift_;
        // Neighbours in a windowed spectrum have opposite signs. Two of the same sign would cancel the tone.
        if (source == lastSource) partials[bin].magnitude = -partials[bin - 1].magnitude;
        lastSource = source;
    }
}

}  // namespace vorlane
