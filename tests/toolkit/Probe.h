/*
 * Stands in for a real control: its hooks add a line of text to a log, and a test takes the log to
 * compare it with what it expects. Taking it also empties it, so each comparison covers only what
 * has happened since the last. The answer to presses, keys and drags is a public field that is
 * read at each call, so a test can change it midway.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/CDropList.h"
#include "toolkit/XControl.h"
#include "util/Text.h"

namespace vorlane::test {

using Log = std::vector<std::string>;

/// A control that writes down which of its hooks are called, and draws what the test wants.
class Probe : public XControl {
public:
    using XControl::XControl;

    Log TakeLog() { return std::exchange(log_, {}); }

    /// What it answers to presses, keys and drags.
    bool takes = true;
    // Both callbacks may stay empty; the hook then does the rest of its work without them.
    std::function<void(XDrawLib&)> draw;
    std::function<void(int x, int y)> pressed;
    int drawCount = 0;

private:
    // Logs the call even when the answer is no. Hooks without a result ignore what it returns.
    bool Note(std::string entry) {
        log_.push_back(std::move(entry));
        return takes;
    }

    void OnDraw(XDrawLib& lib) override {
        // Counted but not logged, so redraws leave the log alone.
        ++drawCount;
        if (draw) draw(lib);
    }
    bool OnMouseDown(int x, int y, int button, int modifiers) override {
        // Runs before the entry is made, so hooks that it sets off are logged ahead of the "down".
        if (pressed) pressed(x, y);
        return Note(Format("down %d %d, %d %d", x, y, button, modifiers));
    }
    void OnMouseMove(int x, int y, int /*modifiers*/) override { Note(Format("move %d %d", x, y)); }
    void OnMouseUp(int x, int y, int /*button*/) override { Note(Format("up %d %d", x, y)); }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseLeave() override { Note("leave"); }
    void OnRubberBand(XRect r) override { Note(Format("band %d %d %d %d", r.left, r.top, r.right, r.bottom)); }
    void OnRemoveFocus() override { Note("blur"); }
    bool OnKeyDown(int key, int modifiers) override { return Note(Format("key %d %d", key, modifiers)); }
    // Answers without an entry in the log, unlike OnXDrag.
    bool OnDrag(int /*x*/, int /*y*/) override { return takes; }
    void OnDragLeave() override { Note("files leave"); }
    void OnDrop(const CDropList& files, int x, int y) override {
        // One entry per file, all with the same point; an empty list leaves no entry.
        for (int i = 0; i < files.GetCount(); ++i) Note(Format("file '%s' %d %d", files.GetPath(i).c_str(), x, y));
    }
    bool OnXDrag(int x, int y, int /*type*/, int /*data*/) override { return Note(Format("offer %d %d", x, y)); }
    void OnXDrop(int x, int y, int type, int data) override { Note(Format("item %d %d, %d %d", x, y, type, data)); }

    Log log_;
};

}  // namespace vorlane::test
