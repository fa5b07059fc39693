#pragma once

#include <string_view>

#include "model/KvsNode.h"
#include "model/KvsSamp.h"

namespace vorlane {

/// A folder of sample files, which owns them. Its name is its path, with the trailing separator.
class KvsFolder : public KvsNode {
public:
    using KvsNode::KvsNode;

    KvsSamp& CreateSample(std::string_view name = {});
    KvsSamp& CreateSample(int index);

    // Each finds the first match, or null.
    KvsSamp* GetSample(std::string_view name) const;
    KvsSamp* GetSample(int id) const;
    /// Looks for the number that a writer gave the sample (KvsSamp::GetIndex).
    KvsSamp* GetSampleById(int index) const;

    int SampleCount() const { return ChildCount(); }
    /// `for (KvsSamp& sample : folder.Samples())`
    auto Samples() const { return ChildList().Nodes<KvsSamp>(); }

    void SetUserData(void* data) { userData_ = data; }
    void* GetUserData() const { return userData_; }

private:
    void* userData_ = nullptr;
};

}  // namespace vorlane
