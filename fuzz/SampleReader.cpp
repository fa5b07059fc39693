// A WAV or AIFF file is either refused, with the sample record untouched, or delivers every frame it announces.

#include <vector>

#include "fileio/SampLoader.h"
#include "fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlane;
    using fuzz::Require;

    SampLoader loader;
    SampleFormat sample;
    if (!loader.Open(fuzz::WriteInput("sample", {data, size}), sample)) {
        Require(sample == SampleFormat{}, "a refused file leaves the record untouched");
        Require(!loader.GetError().empty(), "a refusal has a reason");
        return 0;
    }
    Require(sample.IsSupported(), "only supported audio opens");
    Require(sample.size >= 0 && sample.FrameOffset(sample.size) <= static_cast<std::int64_t>(size),
            "the audio lies inside the file");

    // One frame more than there is, to show that reading stops at the end: of 100 frames, 101 are
    // asked for and 100 must come. It also keeps the buffer from being empty when the file has no
    // frames.
    const std::int32_t asked = sample.size + 1;
    std::vector<std::int16_t> integers(asked * sample.channels);
    Require(loader.GetSamples(integers, asked) == sample.size, "every frame is delivered");

    std::vector<float> floats(integers.size());
    // From the middle on, the same request runs far past the end, this time through the conversion
    // to floats.
    loader.SetPos(sample.size / 2);
    loader.GetSamples(floats, asked);

    loader.SetPos(0);
    Require(loader.UpdatePeak(), "the peaks can be measured");
    return 0;
}
