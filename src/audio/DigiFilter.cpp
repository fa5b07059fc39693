#include "audio/DigiFilter.h"

namespace vorlane {

bool DigiFilter::PitchShift(float shift, int frameSize, int oversampling, float sampleRate, std::span<const float> in,
                            std::span<float> out) {
    if (!(shift > 0) || !Configure(frameSize, oversampling, sampleRate)) return false;
    shift_ = shift;
    Process(in, out);
    return true;
}

void DigiFilter::Modify(std::span<Partial> partials) {
    analysed_.assign(partials.begin(), partials.end());
    for (std::size_t bin = 0; bin < partials.size(); ++bin) {
        const float source = static_cast<float>(bin) / shift_;
        partials[bin] = source < static_cast<float>(partials.size()) ? analysed_[static_cast<int>(source)] : Partial{};
        partials[bin].frequency *= shift_;
    }
}

}  // namespace vorlane
