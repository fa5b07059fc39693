/*
 * Keeps the programs and the sample folders in two trees and gives typed access to them, by
 * position, by path or by a walk over the samples. Both Index methods write the same number in a
 * sample, so a later call replaces what the earlier one gave.
 */
#include "model/KvsBank.h"

namespace vorlane {

void KvsBank::ResetAll() {
    programs_.Clear();
    folders_.Clear();
    name_.clear();
}

const std::string& KvsBank::GetName() const {
    return name_.empty() && ProgramCount() == 1 ? GetProgram(0)->GetName() : name_;
}

KvsProg& KvsBank::CreateProgram(std::string_view name) {
    return AddProgram(std::make_unique<KvsProg>(name));
}

KvsProg* KvsBank::GetProgram(int position) const {
    return static_cast<KvsProg*>(programs_.GetNode(position));
}

KvsFolder& KvsBank::CreateSampleFolder(std::string_view path, void* userData) {
    KvsFolder& folder = folders_.AddNode(std::make_unique<KvsFolder>(path));
    folder.SetUserData(userData);
    return folder;
}

KvsFolder* KvsBank::GetSampleFolder(std::string_view path) const {
    return folders_.Find<KvsFolder>([path](const KvsFolder& folder) { return folder.MatchName(path); });
}

KvsFolder* KvsBank::GetSampleFolder(int position) const {
    return static_cast<KvsFolder*>(folders_.GetNode(position));
}

// Goes to the next sibling, or else to the first sample of the folder after the parent, so a given
// sample must sit in a folder.
KvsSamp* KvsBank::GetNextSample(const KvsSamp* sample) const {
    if (sample && sample->GetNext()) return static_cast<KvsSamp*>(sample->GetNext());
    const KvsNode* folder = sample ? sample->GetParent()->GetNext() : folders_.GetNode(0);
    return folder ? static_cast<KvsSamp*>(folder->GetChild()) : nullptr;
}

int KvsBank::SampleCount() const {
    int count = 0;
    for (const KvsFolder& folder : SampleFolders()) count += folder.SampleCount();
    return count;
}

int KvsBank::IndexAllSamples() {
    int count = 0;
    for (KvsSamp& sample : Samples()) sample.SetIndex(count++);
    return count;
}

// A stereo, a mono and a stereo sample get 0, 2 and 3, and the result is 5.
int KvsBank::IndexAllChannels() {
    int channels = 0;
    for (KvsSamp& sample : Samples()) {
        sample.SetIndex(channels);
        channels += sample.NumberOfChannels();
    }
    return channels;
}

}  // namespace vorlane
