/*
 * Creates samples as children of the folder, which owns them, and finds them by name, id or index.
 */
#include "model/KvsFolder.h"

#include <memory>

namespace vorlane {

KvsSamp& KvsFolder::CreateSample(std::string_view name) {
    return AddChild(std::make_unique<KvsSamp>(name));
}

KvsSamp& KvsFolder::CreateSample(int index) {
    KvsSamp& sample = CreateSample();
    sample.SetIndex(index);
    return sample;
}

KvsSamp* KvsFolder::GetSample(std::string_view name) const {
    return static_cast<KvsSamp*>(GetChild(name));
}

KvsSamp* KvsFolder::GetSample(int id) const {
    return ChildList().Find<KvsSamp>([id](const KvsSamp& sample) { return sample.GetId() == id; });
}

// After IndexAllChannels an index is a sample's first channel, so asking for the second channel of
// a stereo sample gives null.
KvsSamp* KvsFolder::GetSampleById(int index) const {
    return ChildList().Find<KvsSamp>([index](const KvsSamp& sample) { return sample.GetIndex() == index; });
}

}  // namespace vorlane
