#pragma once

namespace tavo::toolbox {

// The main window's size rules for a screen: the width is fixed by the dpi, only the height can change.
struct MainWindowSize {
    int width = 0;
    int initialHeight = 0;
    int minHeight = 0;
    int maxHeight = 0;
    friend bool operator==(const MainWindowSize&, const MainWindowSize&) = default;
};

// dpi: the screen's logical dots per inch; workAreaHeight: the desktop's usable height in pixels.
MainWindowSize MainWindowSizeFor(int dpi, int workAreaHeight);

} // namespace tavo::toolbox
