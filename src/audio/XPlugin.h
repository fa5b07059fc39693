#pragma once

#include <string>

#include "audio/AudioSource.h"
#include "audio/MidiReceiver.h"

namespace vorlane {

/// An instrument plug-in of any kind: it takes MIDI, produces audio and may have an editor.
class XPlugin : public AudioSource, public MidiReceiver {
public:
    /// `component` is the system's identifier of the instrument.
    [[nodiscard]] bool Open(const std::string& component, const std::string& name) {
        name_ = name;
        return OnOpen(component, name);
    }
    void Close() {
        OnClose();
        name_.clear();
    }

    /// Opens and closes the editor.
    void Show() { OnShow(); }
    void Hide() { OnHide(); }

    const std::string& GetName() const { return name_; }

protected:
    virtual bool OnOpen(const std::string& component, const std::string& name) = 0;
    virtual void OnClose() = 0;
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    std::string name_;
};

}  // namespace vorlane
