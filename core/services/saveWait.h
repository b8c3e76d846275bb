#pragma once
// What the window shows while a save waits for another copy of the program to finish
// saving the same file: a wait cursor at once and, past about a second, a small window
// that says what it waits for, with "Annuler". Never a silent freeze.
#include <memory>
#include <string>
#include <vector>

namespace qv {

// A piece of the window's text: words, wrapped to the window's width, or a file's
// path, on a line of its own (whole where the screen holds it, else shortened at a "/").
struct SaveWaitPiece {
    std::string text;
    bool path = false;
    bool operator==(const SaveWaitPiece&) const = default;
};

class SaveWaitDisplay {
public:
    // Ending the display puts the cursor back and closes the window.
    virtual ~SaveWaitDisplay() = default;
    // Shows the small window with the text and its "Annuler" button; called again, the
    // window shows the new text in place of the old.
    virtual void showWindow(const std::vector<SaveWaitPiece>& text) = 0;
    // Lets the window system process its events (only the small window takes input);
    // true once "Annuler" was pressed.
    virtual bool cancelled() = 0;
};

class SaveWaitService {
public:
    virtual ~SaveWaitService() = default;
    // Starts a wait: the wait cursor.
    virtual std::unique_ptr<SaveWaitDisplay> begin() = 0;
};

}  // namespace qv
