#pragma once

#include <memory>
#include <ranges>
#include <string>
#include <string_view>

#include "model/KvsFolder.h"
#include "model/KvsNode.h"
#include "model/KvsProg.h"

namespace vorlane {

/// What every writer is given: a list of programs, and the folders that own the samples their zones play.
class KvsBank {
public:
    KvsBank() = default;
    virtual ~KvsBank() = default;

    /// Deletes the programs, the folders and the name.
    void ResetAll();

    void SetName(std::string_view name) { name_ = name; }
    /// An unnamed bank of exactly one program goes by that program's name; any other has an empty one.
    const std::string& GetName() const;

    KvsProg& AddProgram(std::unique_ptr<KvsProg> program) { return programs_.AddNode(std::move(program)); }
    KvsProg& CreateProgram(std::string_view name = {});
    /// Null past the end.
    KvsProg* GetProgram(int position) const;
    int ProgramCount() const { return programs_.NodeCount(); }
    /// `for (KvsProg& program : bank.Programs())`
    auto Programs() const { return programs_.Nodes<KvsProg>(); }

    KvsFolder& CreateSampleFolder(std::string_view path = {}, void* userData = nullptr);
    /// Null when there is none.
    KvsFolder* GetSampleFolder(std::string_view path) const;
    KvsFolder* GetSampleFolder(int position) const;
    int SampleFolderCount() const { return folders_.NodeCount(); }
    auto SampleFolders() const { return folders_.Nodes<KvsFolder>(); }

    /// The samples of all folders: `for (KvsSamp& sample : bank.Samples())`
    auto Samples() const { return SampleFolders() | std::views::transform(&KvsFolder::Samples) | std::views::join; }
    /// Null gives the first sample. The walk ends after the last folder, or at an empty one.
    KvsSamp* GetNextSample(const KvsSamp* sample) const;
    int SampleCount() const;

    /// Numbers the samples from 0 and returns their count.
    int IndexAllSamples();
    /// Gives each sample the number of channels before it and returns the total.
    int IndexAllChannels();

private:
    std::string name_;
    KvsTree folders_;
    KvsTree programs_;  // after the folders, so that voices let go of their samples before those are deleted
};

}  // namespace vorlane
