#pragma once
// What the window shows while a save waits for another copy of the program to finish
// saving the same file: a wait cursor at once and, past about a second, a small window
// that says what it waits for, with "Annuler". Never a silent freeze.
#include <memory>
#include <string>

namespace qv {

class SaveWaitDisplay {
public:
    // Ending the display puts the cursor back and closes the window.
    virtual ~SaveWaitDisplay() = default;
    // Shows the small window with the text and its "Annuler" button.
    virtual void showWindow(const std::string& text) = 0;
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
