#pragma once

// The status pane's text, the error-recovery pane's remedy and the advice line.

#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/StatusItems.h"
#include "statuswindow/interpret/TextSource.h"

#include <QString>
#include <QStringList>

namespace tavo::statuswindow {

struct StatusTextInput {
    int statusCode = 0;
    std::uint32_t hwError = 0;       // ErrHWError
    std::uint32_t hwErrorDetail = 0; // ErrHWErrorDetail; 0 and 0xFFFFFFFF: none
    PaperRequest paper;              // ErrNoPaper2
    bool tonerColour = false;        // ConsumableFlags::tonerColour
};

struct StatusText {
    QString text;      // empty: leave the status pane's text as it is
    QString remedy;    // empty: hide the remedy and its label
    QString errorCode; // "%03d-%03d"; the troubleshooting pages are looked up by it
    int messageId = 0;
    int remedyId = 0; // 0: none
};

// The printer's error code: the high and the low 16 bits of ErrHWError as "%03d-%03d".
QString FormatErrorCode(std::uint32_t hwError);
// The codes whose remedy names the paper asked for (ErrNoPaper2).
bool UsesPaperTemplate(int statusCode);

// Replaces each "%s" of a template in turn by the next argument (an empty text when they run out). The
// arguments are never scanned for placeholders.
QString FillPlaceholders(const QString& templ, const QStringList& arguments);

StatusText ComposeStatusText(const StatusTextInput& input, const TextSource& texts);

// The advice line's string id, or 0 when no consumable asks for attention.
int AdviceTextId(int statusCode, const ConsumableFlags& flags);

} // namespace tavo::statuswindow
