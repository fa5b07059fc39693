#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "project/MidiOutput.h"

namespace vorlane {

enum class RecordOrder : std::int32_t {
    kKeyByKey = 0,            ///< all velocities of a key before the next key
    kVelocityByVelocity = 1,  ///< all keys at a velocity before the next velocity
};

/// When a take starts and ends, and which take comes next.
struct RecordingSettings {
    static constexpr float kAutoThreshold = 0;
    static constexpr std::int32_t kAutoPause = 0;
    static constexpr std::int32_t kAutoNoteOff = 120;

    std::int32_t preRecordFrames = 0;            ///< kept from before the level reached the in threshold
    float inThreshold = kAutoThreshold;          ///< linear amplitude; automatic: measured from the noise floor
    float outThreshold = 0;                      ///< linear amplitude
    float postRecordSeconds = 1;                 ///< recorded after the level fell below the out threshold
    std::int32_t maxSeconds = 30;                ///< the longest take at the low key
    std::int32_t maxSecondsHigh = 30;            ///< the longest take at the high key
    std::int32_t pauseSeconds = 1;               ///< before each note; automatic: until the input is quiet
    std::int32_t noteOffSeconds = kAutoNoteOff;  ///< how long the note is held; automatic: to the end of the take
    bool allPrograms = false;                    ///< go on with the next program after the last sample
    RecordOrder order = RecordOrder::kKeyByKey;
    std::int32_t reserved = 0;  ///< only carried from file to file

    bool operator==(const RecordingSettings&) const = default;
};

/// The levels at which programs are played and exported.
struct LevelSettings {
    float normalize = 0.9f;  ///< 0..1: how far a program is raised toward full scale
    float compress = 0.4f;   ///< 0..1: how far each sample is raised toward the program's loudest
    std::int32_t fadeInFrames = 4;

    bool operator==(const LevelSettings&) const = default;
};

/// The compressor in front of the recorder.
struct CompressorSettings {
    bool on = false;
    float ratio = 4;
    float thresholdDb = -12;
    float attackSeconds = 0.2f;
    float decaySeconds = 1;
    float gainDb = 0;

    bool operator==(const CompressorSettings&) const = default;
};

enum class LoopType : std::int32_t { kShort = 0, kLong = 1, kMusic = 2 };

/// The automatic search for loop points.
struct AutoLoopSettings {
    LoopType type = LoopType::kShort;
    std::int32_t minCycles = 24;  ///< of a short loop
    std::int32_t crossFadeFrames = 0;
    float searchStart = 0.5f;   ///< 0..1 of the sample: where the region for the loop start begins
    float searchEnd = 0.5f;     ///< 0..1 of the sample: where the region for the loop end ends
    float searchSize = 0;       ///< 0..1 of the sample: the length of both regions
    std::int32_t quality = 10;  ///< passes of the search for a short loop

    bool operator==(const AutoLoopSettings&) const = default;
};

/// The best format that exported samples may have.
struct ConversionSettings {
    static constexpr std::int32_t kNotChosen = 0;

    std::int32_t maxRate = kNotChosen;
    std::int32_t maxBits = kNotChosen;
    std::int32_t channels = kNotChosen;

    bool operator==(const ConversionSettings&) const = default;
};

/// The audio devices and the format of the takes. The project file keeps 40 bytes of each name.
struct AudioSettings {
    std::string driver;
    std::string inputDevice;
    std::string outputDevice;
    std::int32_t sampleRate = 44100;
    std::int32_t bits = 16;
    std::int32_t channels = 2;           ///< recorded: 1 or 2
    std::int32_t firstInputChannel = 0;  ///< of the pair used on the device
    std::int32_t firstOutputChannel = 0;
    std::int32_t bufferFrames = 0;

    bool operator==(const AudioSettings&) const = default;
};

/// How the sound source is reached. The project file keeps 40 bytes of each name.
struct MidiSettings {
    std::string input;
    std::string output;
    std::string plugin;  ///< the instrument plug-in that is sampled, if any
    /// The channels sent on, a byte each as the file stores it: any byte but 0 is on. At first only channel 0.
    std::array<std::uint8_t, kMidiChannels> channels{1};
    bool thru = false;

    bool operator==(const MidiSettings&) const = default;
};

/// Everything the user sets for a project, with the values of a new one.
struct ProjectSettings {
    RecordingSettings recording;
    LevelSettings levels;
    CompressorSettings compressor;
    AutoLoopSettings autoLoop;
    ConversionSettings conversion;
    AudioSettings audio;
    MidiSettings midi;

    bool operator==(const ProjectSettings&) const = default;
};

}  // namespace vorlane
