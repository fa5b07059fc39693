/*
 * Fills, copies and resets the values of one sample, which sit together in one struct so that they
 * can be assigned as a whole. A file name is split into node name and extension when set, and
 * GetFileName joins the two again. The folder path is simply the parent node's name.
 */
#include "model/KvsSamp.h"

#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::size_t kExtensionLength = 3;

}  // namespace

KvsSamp& KvsSamp::operator=(const KvsSamp& other) {
    SetName(other.GetName());
    // Brings the user data pointer along, so both samples then refer to the same attached object.
    values_ = other.values_;
    return *this;
}

void KvsSamp::Reset() {
    values_ = {};
    retainCount_ = 0;
}

void KvsSamp::SetFileName(std::string_view name, std::string_view extension) {
    constexpr std::size_t kSuffixLength = kExtensionLength + 1;
    // "loop.wav" splits into "loop" and ".wav", while ".wav" alone is too short and stays whole.
    if (extension.empty() && name.size() > kSuffixLength && name[name.size() - kSuffixLength] == '.') {
        extension = name.substr(name.size() - kSuffixLength);
        name.remove_suffix(kSuffixLength);
    }
    if (!extension.empty()) SetFileExtension(extension);
    SetName(name);
}

void KvsSamp::SetFileExtension(std::string_view extension) {
    if (extension.starts_with('.')) extension.remove_prefix(1);
    values_.extension = CutText(extension, kExtensionLength);
}

std::string KvsSamp::GetFileName() const {
    return values_.extension.empty() ? GetName() : GetName() + "." + values_.extension;
}

std::string KvsSamp::GetFolderPath() const {
    const KvsNode* folder = GetParent();
    return folder ? folder->GetName() : std::string();
}

void KvsSamp::SetParameter(int rate, int bits, int channels) {
    values_.rate = rate;
    values_.bits = bits;
    values_.channels = channels;
}

void KvsSamp::SetSize(std::int32_t size, std::int32_t start, std::int32_t end) {
    values_.size = size;
    values_.start = start;
    // A size of 1000 makes the last frame 999.
    values_.end = end != 0 ? end : size - 1;
}

void KvsSamp::SetLoop(std::int32_t start, std::int32_t end) {
    values_.loopStart = start;
    values_.loopEnd = end;
}

}  // namespace vorlane
