#pragma once

// A page of the framework for tests only: it reads a query table from the printer and writes the panel
// language back, the way the real settings pages will.
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/values/QueryTable.h"
#include "toolbox/ui/values/SettingCommand.h"

#include <array>
#include <vector>

namespace tavo::toolbox::testing {

namespace TestControl {
inline constexpr int ServiceTag = 1100; // static: the service tag read
inline constexpr int Language = 1101;   // combo: panel language
inline constexpr int Address = 1102;    // address field: the wired address
inline constexpr int Asset = 1103;      // edit
inline constexpr int Http = 1104;       // check box
inline constexpr int Bottom = 1105;     // a button far down the page
inline constexpr int Report = 1106;     // report list
} // namespace TestControl

inline constexpr int TestTemplateId = 9001;
inline constexpr int LanguageTextId = 7013; // "Panel Language"

class TestPage : public PageBase {
    Q_OBJECT
public:
    explicit TestPage(QWidget* parent = nullptr) : PageBase(parent) { SetAutoRead(true); }

    static const ui::DialogTemplate& Template();
    static constexpr std::array<int, 5> SettingControls = {TestControl::Language, TestControl::Address,
                                                           TestControl::Asset, TestControl::Http,
                                                           TestControl::Bottom};

    // What the page read last, kept while its window comes and goes.
    QString serviceTag;
    QString language;
    QString address;
    SettingState languageState;

    int readResult = -1;         // RequestExchange's result of the last read
    int replies = 0;             // reply lists the page was given
    int answerReadMoreTimes = 0; // answer "read more" this many times even to a complete list
    std::vector<int> failures;   // codes the page was told about
    int doneMessages = 0;
    bool applied = false;

    // A background read (no progress window).
    void ReadInBackground();

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;
    void OnFailure(int code) override { failures.push_back(code); }
    void OnApply(bool restart) override;
    void OnExchangeDone() override { ++doneMessages; }

private:
    void ShowValues();
};

} // namespace tavo::toolbox::testing
