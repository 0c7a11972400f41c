#include "toolbox/ui/main/MainWindowSize.h"

#include <algorithm>

namespace tavo::toolbox {

MainWindowSize MainWindowSizeFor(int dpi, int workAreaHeight) {
    MainWindowSize size;
    // Above 96 dpi the window grows by dpi / 100, as the product always has.
    size.width = dpi <= 96 ? 770 : dpi * 770 / 100;
    int height = std::min(workAreaHeight, 600);
    if (dpi > 96)
        height = dpi * height / 100;
    size.maxHeight = std::min(workAreaHeight, 1000);
    // A window scaled for a large dpi must still fit the work area it is limited to.
    size.initialHeight = std::min(height, size.maxHeight);
    size.minHeight = size.initialHeight;
    return size;
}

} // namespace tavo::toolbox
