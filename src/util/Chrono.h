#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vorlane {

/// Times a piece of code in a diagnostic build: it records pairs of elapsed time and a value of the caller's, and
/// has them shown as a graph once it is full. One thread, which must be the UI thread when there is a viewer.
class Chrono {
public:
    /// Opens the graph's window. The recorder must outlive that window.
    using Viewer = std::function<void(const Chrono&)>;
    /// Set by the toolkit, for all recorders.
    static void SetViewer(Viewer viewer);

    /// Begins a new recording of `capacity` pairs.
    void ChronoSet(int capacity);
    void ChronoStart();
    void ChronoStop(std::int32_t value);

    int ChronoSize() const { return static_cast<int>(pairs_.size()); }
    /// In microseconds.
    float GetTime(int index) const { return pairs_[index].microseconds; }
    std::int32_t GetData(int index) const { return pairs_[index].value; }
    /// Never below 0.
    float GetMaxTime() const;
    std::int32_t GetMaxData() const;

private:
    struct Pair {
        float microseconds;
        std::int32_t value;
    };

    std::chrono::steady_clock::time_point start_;
    std::vector<Pair> pairs_;
    int capacity_ = 0;
    bool shown_ = false;
};

}  // namespace vorlane
