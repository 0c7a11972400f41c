#pragma once

// The widget tests' application. Header-only; needs Qt6::Widgets.

#include <QApplication>

namespace tavo::test {

// The process's one QApplication, made on first use unless one is there already (a second would abort).
// It is never destroyed: destroying it among the static destructors crashes in Qt's input devices.
inline QApplication& EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "tavo_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace tavo::test
