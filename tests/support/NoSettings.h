#pragma once

#include "toolbox/app/LanguageSettings.h"

namespace tavo::testing_support {

// Language settings of a machine where nobody chose anything: no key opens, no value is there.
class NoSettings : public toolbox::LanguageSettings {
public:
    bool OpenKey(const QString&) const override { return false; }
    std::optional<quint32> ReadDword(const QString&, const QString&) const override { return std::nullopt; }
};

} // namespace tavo::testing_support
