#pragma once

#include <compare>

// The small records that a program or zone keeps lists of.

namespace vorlane {

/// A low-frequency oscillator.
struct KvsLfo {
    float rate = 3.0f;
    int wave = 1;
    float delay = 0.0f;
    bool rateFlag = false;
    bool trigger = false;  ///< restarts on each note

    void SetRate(float newRate, bool flag) {
        rate = newRate;
        rateFlag = flag;
    }
    void SetDelay(float newDelay) { delay = newDelay; }
    void SetWave(int newWave) { wave = newWave; }
    void SetTrig(bool on) { trigger = on; }
};

// The two ends of a modulation route. The model only carries these codes.
enum class KvsSource : int {};
enum class KvsDestin : int {};

/// A modulation route.
class KvsMod {
public:
    KvsMod(KvsSource source, KvsDestin destin) : source_(source), destin_(destin) {}

    KvsSource GetSource() const { return source_; }
    KvsDestin GetDestin() const { return destin_; }

private:
    KvsSource source_;
    KvsDestin destin_;
};

/// A dimension: a condition under which a zone plays.
struct KvsDim {
    /// A type below kControllerCount is a MIDI controller, whose value must lie in low..high.
    enum Type : int {
        kModWheel = 1,
        kBreath = 2,
        kFoot = 4,
        kDamper = 64,
        kControllerCount = 128,
        kReleaseTrigger = 132,  ///< with low above 0, the zone plays on note-off
        kKeySwitch = 133,       ///< the zone plays after a key in low..high was pressed
    };

    int type = 0;
    int low = 0;
    int high = 0;

    bool IsController() const { return type < kControllerCount; }
    auto operator<=>(const KvsDim&) const = default;
};

/// A set of zones that share their voices.
struct KvsGroup {
    int polyphony = 16;
    int index = -1;

    void SetPolyphony(int voices) { polyphony = voices; }
    void SetIndex(int newIndex) { index = newIndex; }
};

}  // namespace vorlane
