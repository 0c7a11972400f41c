#pragma once

#include "platform/ui/TextFit.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace tavo::test {

// Passes when no label, button, check/radio box, group box title or link under window cuts its text off;
// otherwise fails naming each one with its size and the size its text needs. Show the window (or
// adjustSize() it) first, so Qt layouts have given every control its real size.
//     EXPECT_TRUE(test::TextsFit(window)) << "language " << language;
inline ::testing::AssertionResult TextsFit(const QWidget& window) {
    const std::vector<ui::ClippedText> clipped = ui::FindClippedTexts(window);
    if (clipped.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "texts cut off:\n"
                                         << ui::DescribeClippedTexts(clipped).toStdString();
}

} // namespace tavo::test
