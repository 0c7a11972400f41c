#pragma once

#include "toolbox/settings/SettingsModel.h"
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/page/SettingsBinding.h"

#include <span>

namespace tavo::toolbox {

// The base of a page that reads and writes printer settings declared as rows (SettingsDeclaration). From the
// rows it derives the read (one exchange, failure shows defaults and greys the page), the reply (complete,
// stored unless written, context kept current, Apply off), the change tracking (only the user's edits turn
// Apply on) and the write (one job of the changed rows in row order, with Apply 0x41 or Restart 0x51, the
// inquiry handed over as an unsent second command; success clears the flags, failure keeps them and Apply
// stays on). A page adds only what is its own, through the hooks below. See docs/settings-pages.md.
class SettingsPage : public PageBase {
    Q_OBJECT
public:
    SettingsPage(const SettingsDeclaration& declaration, QWidget* parent);

    const SettingValues& StoredValues() const { return values_; }
    SettingsBinding& Binding() { return *binding_; }
    // The printer facts of the shared context.
    PrinterFacts Facts() const;

protected:
    // Every control the page greys after a failed read and enables before a read (Apply buttons included;
    // enabling never enables them).
    virtual std::span<const int> ControlTable() const = 0;
    // Lays the page out, fills its controls, shows the stored values; pages call the base last.
    void InitPage() override;

    // Hooks, each with the common behaviour as default.
    virtual bool IsComplete(const PjlReplyItems& items) const;
    virtual void ReadValues(const PjlReplyItems& items);
    // Shows the stored values; a page that overrides it calls the base first and then shows its own.
    virtual void ShowValues();
    // A failed read: the values are already cleared and shown as defaults.
    virtual void ReadFailed() {}
    // The user changed a row's control (after Apply was switched on).
    virtual void Edited(const QString& name) { Q_UNUSED(name); }
    // Adds the inputs of the page's own controls (pickers) to the bound rows'.
    virtual void CollectInputs(SettingInputs& inputs) const { Q_UNUSED(inputs); }
    // The page's composite lines.
    virtual QString BuildComposite(const SettingRow& row, const SettingInputs& inputs,
                                   const PrinterFacts& facts, SettingValues& values) {
        Q_UNUSED(row);
        Q_UNUSED(inputs);
        Q_UNUSED(facts);
        Q_UNUSED(values);
        return {};
    }
    // Checks before anything is built; false stops the write (the page has said why).
    virtual bool CheckBeforeWrite() { return true; }
    // Whether the Apply button (not Restart) asks 7852 for this job.
    virtual bool AsksRestart(const QString& job) const {
        Q_UNUSED(job);
        return false;
    }
    // After a successful write.
    virtual void Written() {}
    // Whether a verification that finds a difference fails the write (most pages); a page that only compares
    // returns false.
    virtual bool DifferenceFailsVerification() const { return true; }

    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;
    void OnApply(bool restart) override;

    SettingValues& MutableValues() { return values_; }
    const SettingsDeclaration& Declaration() const { return declaration_; }

private:
    // Replies to the inquiry sent after a write: compared with what was written, not stored.
    int VerifyReply(const PjlReplyItems& items);

    const SettingsDeclaration& declaration_;
    SettingValues values_;
    SettingsBinding* binding_;
};

} // namespace tavo::toolbox
