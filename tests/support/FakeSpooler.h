#pragma once

#include "platform/spooler/Spooler.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace tavo::testing_support {

// A print server in memory. Its state is shared, so a test keeps looking at it after the code under test has
// destroyed its handle.
struct SpoolerState {
    QList<platform::SpoolerPort> ports;
    bool portsUnreadable = false; // Ports() fails, as a spooler that cannot be asked
    QList<platform::SpoolerPrinter> printers;
    QHash<QString, QString> configuredAddresses; // port name -> "IPAddress"
    QStringList attributeWrites;                 // printer names, in order of SetPrinterAttributes

    quint32 AttributesOf(const QString& printer) const {
        for (const auto& p : printers) {
            if (p.name == printer)
                return p.attributes;
        }
        return 0xFFFFFFFFu;
    }
};

class FakeSpooler final : public platform::Spooler {
public:
    explicit FakeSpooler(std::shared_ptr<SpoolerState> state = std::make_shared<SpoolerState>())
        : state_(std::move(state)) {}

    SpoolerState& State() const { return *state_; }

    std::optional<QList<platform::SpoolerPort>> Ports() const override {
        if (state_->portsUnreadable)
            return std::nullopt;
        return state_->ports;
    }
    std::optional<QList<platform::SpoolerPrinter>> Printers() const override { return state_->printers; }
    std::optional<platform::SpoolerPrinter> Printer(const QString& name) const override {
        for (const auto& printer : state_->printers) {
            if (printer.name == name)
                return printer;
        }
        return std::nullopt;
    }
    bool SetPrinterAttributes(const QString& name, quint32 attributes) override {
        for (auto& printer : state_->printers) {
            if (printer.name == name) {
                printer.attributes = attributes;
                state_->attributeWrites.append(name);
                return true;
            }
        }
        return false;
    }
    std::optional<QString> XcvData(const QString& portName, const QString& dataName) const override {
        if (dataName == QStringLiteral("IPAddress") && state_->configuredAddresses.contains(portName))
            return state_->configuredAddresses.value(portName);
        return std::nullopt;
    }
    QList<platform::WsdDeviceInterface> WsdDeviceInterfaces() const override { return {}; }

private:
    std::shared_ptr<SpoolerState> state_;
};

} // namespace tavo::testing_support
