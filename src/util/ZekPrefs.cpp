/*
 * Moves the registered variables between memory and a `PreferenceFile`, matched by name. Loading
 * registers them on the first call, overwrites the defaults with what is stored and lets
 * `OnVerify` check the result. It also sets the domain, without which saving refuses.
 */
#include "util/ZekPrefs.h"

#include <algorithm>

#include "util/PreferenceFile.h"
#include "util/Text.h"

namespace vorlane {

ZekPrefs::~ZekPrefs() {
    SavePreferences();
}

bool ZekPrefs::LoadPreferences(std::string_view name) {
    // Called here because a virtual call in the base constructor would not reach the derived
    // class. A second load finds the entries and registers nothing twice.
    if (entries_.Size() == 0) OnInit();
    if (entries_.Size() == 0) return false;

    domain_ = "com.zel." + std::string(name);
    const PreferenceFile file(domain_);
    for (int i = 0; i < entries_.Size(); ++i) {
        const t_pref& entry = entries_.GetData(i);
        const std::optional<std::string> stored = file.Get(entries_.GetName(i));
        if (!stored) continue;
        if (entry.text) {
            *entry.text = CutText(*stored, entry.maxBytes);
        } else if (stored->size() >= entry.data.size()) {
            // A shorter stored value is skipped above, since `first` may not ask for more bytes
            // than there are.
            std::ranges::copy(std::as_bytes(std::span(*stored)).first(entry.data.size()), entry.data.begin());
        }
    }
    OnVerify();
    return true;
}

bool ZekPrefs::SavePreferences() const {
    if (domain_.empty()) return false;
    PreferenceFile file(domain_);
    for (int i = 0; i < entries_.Size(); ++i) {
        const t_pref& entry = entries_.GetData(i);
        const std::string_view bytes(reinterpret_cast<const char*>(entry.data.data()), entry.data.size());
        file.Set(entries_.GetName(i), entry.text ? *entry.text : bytes);
    }
    return file.Write();
}

}  // namespace vorlane
