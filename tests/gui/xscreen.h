#pragma once
// A real X server of its own for a test (Xvfb, numbered by -displayfd so
// that parallel runs never share one) and the real input a user gives on
// it: xdotool moves the pointer, clicks and types at screen coordinates,
// ImageMagick's import grabs the screen. The server ends with the object.
// Every call answers false (or "") when the tool failed; why() says why.
#include <memory>
#include <string>
#include <vector>

namespace gui {

class XScreen {
public:
    // Starts Xvfb with one screen of width x height (24 bits); ok() tells
    // whether it runs.
    XScreen(int width, int height);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ok() const { return pid_ > 0 && !display_.empty(); }
    const std::string& why() const { return why_; }
    const std::string& display() const { return display_; }  // ":N"
    int width() const { return width_; }
    int height() const { return height_; }

    // A left click at x, y of the screen: the pointer moves there, the
    // button goes down and up.
    bool click(int x, int y);
    // times clicks of X button (1 left, 4 and 5 the wheel up and down, 6
    // and 7 sideways left and right) at x, y, one after the other as
    // quickly as a user clicks (40 ms apart), without waiting for the
    // program between them.
    bool clicks(int x, int y, int button, int times);
    // Key presses as xdotool names them ("Return", "Escape", "Tab",
    // "ctrl+z", "alt+f"), each pressed and released in turn.
    bool key(const std::vector<std::string>& keys);
    // Types the text a character at a time into whatever has the focus.
    bool type(const std::string& text);
    // The whole screen into a PNG file.
    bool grab(const std::string& png);
    // The screen's pixels as RGB bytes, row after row (empty on failure).
    std::vector<unsigned char> pixels();

    // Runs a tool of this display: argv[0] found on the PATH, standard
    // output into out (may be null); true when it ended with status 0.
    bool tool(const std::vector<std::string>& argv, std::string* out = nullptr);

private:
    int width_, height_;
    int pid_ = 0;
    std::string display_, why_;
};

// Whether Xvfb, xdotool and import are all installed (scripts/setup).
bool tools_present(std::string* missing);

// A screen of width x height for a suite, or null with *skip saying why
// the suite cannot run here (a tool missing, the server not started).
std::unique_ptr<XScreen> open_screen(int width, int height, std::string* skip);

}  // namespace gui
