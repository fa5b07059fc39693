/*
 * Moves the settings of a project between memory and the chunks of its file. One table of chunk
 * ids and fields serves both directions, so what is saved and what is loaded cannot drift apart.
 * Loading takes one chunk at a time and handles the layouts of older files separately. Once the
 * last chunk is in, a verification step brings the values into range, and it has to run before
 * they are used.
 */
#include "project/SettingsChunks.h"

#include "fileio/SampleFormat.h"
#include "project/ChunkFields.h"
#include "project/VlpSamp.h"

namespace vorlane {
namespace {

using namespace fields;

constexpr std::int32_t kFirstVersion = 1;
constexpr std::int32_t kMinSampleRate = 8000;
constexpr std::int32_t kMaxSampleRate = 100'000;

/// The layout, for writing and for reading: `chunk` gets each id with its fields, in file order.
void ForEachChunk(auto& settings, auto chunk) {
    // Names the groups by position, so a group added to ProjectSettings does not compile until it
    // is listed here, and two groups swapped there must be swapped here too. The settings are
    // const when saving.
    auto& [recording, levels, compressor, loop, conversion, audio, midi] = settings;
    chunk("drvr", audio.driver, Spare{4});
    chunk("audi", audio.inputDevice, audio.outputDevice, audio.sampleRate, audio.channels, audio.bits,
          audio.firstInputChannel, audio.firstOutputChannel, audio.bufferFrames, Spare{5});
    chunk("midi", midi.input, midi.output, midi.thru, midi.channels, Spare{4});
    chunk("plug", midi.plugin, Spare{4});
    chunk("reco", recording.preRecordFrames, recording.inThreshold, recording.outThreshold, recording.postRecordSeconds,
          recording.maxSeconds, recording.maxSecondsHigh, recording.pauseSeconds, Spare{4});
    chunk("comp", compressor.on, compressor.thresholdDb, compressor.ratio, compressor.attackSeconds,
          compressor.decaySeconds, compressor.gainDb, Spare{4});
    chunk("conv", levels.normalize, levels.compress, conversion.maxRate, conversion.maxBits, conversion.channels,
          levels.fadeInFrames, Spare{5});
    chunk("atlp", loop.type, loop.searchStart, loop.searchEnd, loop.searchSize, loop.minCycles, loop.crossFadeFrames,
          loop.quality, Spare{4});
}

/// Older files name one device for both directions.
void LoadPort(CImpRiff& riff, AudioSettings& audio) {
    if (GetChunk(riff, "port", audio.inputDevice, audio.sampleRate, audio.channels, audio.bits,
                 audio.firstInputChannel)) {
        audio.outputDevice = audio.inputDevice;
        // Other sizes are brought into range here because VerifySettings would fail the file for
        // an unsupported format.
        Limit(audio.bits, 16, 24);
    }
}

/// Version 1 has one time limit for all keys, and thresholds that are no longer used.
void LoadFirstRecording(CImpRiff& riff, RecordingSettings& recording) {
    // Steps over the two old thresholds, which still take up their places between the fields
    // around them.
    std::int32_t skipped = 0;
    GetChunk(riff, "reco", recording.preRecordFrames, skipped, skipped, recording.postRecordSeconds,
             recording.maxSeconds, recording.pauseSeconds);
    // A limit of 45 seconds for all keys becomes 45 at the low key and 45 at the high key.
    recording.maxSecondsHigh = recording.maxSeconds;
}

/// Each range holds all that the setting's control offers.
void LimitSettings(ProjectSettings& settings) {
    auto& [recording, levels, compressor, loop, conversion, audio, midi] = settings;
    Limit(recording.preRecordFrames, 0, 1000);
    Limit(recording.inThreshold, 0, 2);  // a measured threshold lies a little above the peak, which may be 1
    Limit(recording.outThreshold, 0, 2);
    Limit(recording.postRecordSeconds, 0, 5);
    Limit(recording.maxSeconds, 1, 120);
    Limit(recording.maxSecondsHigh, 1, 120);
    Limit(recording.pauseSeconds, 0, 30);
    // The upper end is itself the value for automatic, so it has to stay allowed.
    Limit(recording.noteOffSeconds, 0, RecordingSettings::kAutoNoteOff);
    Limit(recording.order, RecordOrder::kKeyByKey, RecordOrder::kVelocityByVelocity);

    Limit(levels.normalize, 0, 1);
    Limit(levels.compress, 0, 1);
    Limit(levels.fadeInFrames, 0, 20);

    Limit(compressor.ratio, 1, 8);
    Limit(compressor.thresholdDb, -36, -6);
    Limit(compressor.attackSeconds, 0, 4);
    Limit(compressor.decaySeconds, 0, 4);
    Limit(compressor.gainDb, -12, 12);

    Limit(loop.type, LoopType::kShort, LoopType::kMusic);
    Limit(loop.minCycles, 1, 64);
    Limit(loop.crossFadeFrames, 0, VlpSamp::kMaxCrossFade);
    Limit(loop.searchStart, 0, 1);
    Limit(loop.searchEnd, 0, 1);
    Limit(loop.searchSize, 0, 1);
    Limit(loop.quality, 0, 20);

    // For these three, 0 means not chosen and must pass unchanged.
    Limit(conversion.maxRate, 0, 192'000);
    Limit(conversion.maxBits, 0, 32);
    Limit(conversion.channels, 0, SampleFormat::kMaxChannels);

    Limit(audio.firstInputChannel, 0, 1024);
    Limit(audio.firstOutputChannel, 0, 1024);
    Limit(audio.bufferFrames, 0, 8192);
}

}  // namespace

void SaveSettingsChunks(CExpRiff& riff, const ProjectSettings& settings) {
    ForEachChunk(settings, [&](std::string_view id, const auto&... values) { AddChunk(riff, id, values...); });
}

void LoadSettingsChunk(CImpRiff& riff, std::int32_t version, ProjectSettings& settings) {
    // Has to come before the table, which would read the old fields in the current layout. For a
    // version that is neither 1 nor 2 the chunk is ignored and the recording settings stay as they
    // are.
    if (riff.ChunkCmp("reco") && version != kProjectVersion) {
        if (version == kFirstVersion) LoadFirstRecording(riff, settings.recording);
        return;
    }
    LoadPort(riff, settings.audio);
    // Offers the current chunk to each entry; GetChunk compares the id, so at most one entry takes
    // it.
    ForEachChunk(settings, [&](std::string_view id, auto&&... values) { GetChunk(riff, id, values...); });
}

void VerifySettings(CImpRiff& riff, ProjectSettings& settings) {
    LimitSettings(settings);
    AudioSettings& audio = settings.audio;
    // Replaced, not moved to the nearest limit: 200000 becomes 44100 and not 100000. Bits and
    // channels get no such repair and fail the file below.
    if (!Within(audio.sampleRate, kMinSampleRate, kMaxSampleRate)) audio.sampleRate = AudioSettings{}.sampleRate;
    const SampleFormat format{.bits = audio.bits, .rate = audio.sampleRate, .channels = audio.channels};
    if (!format.IsSupported()) riff.Fail("the recording format is not valid");
}

}  // namespace vorlane
