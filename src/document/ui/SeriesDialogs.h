#pragma once
// The window side of repetitive and multiplexer runs: their dialogs and the prompts between
// runs, shown modally over the active window.
#include "document/SeriesServices.h"

class CSeriesDialogs : public CSeriesServices {
public:
    int RunRepetitiveRunsDialog(SRepetitiveRunsValues& values) override;
    int RunMultiplexerDialog(SMultiplexerValues& values) override;
    int ShowIntervalPrompt(const SSeriesPrompt& prompt) override;
    int ShowRunPrompt(const SSeriesPrompt& prompt) override;
    int ShowTriggerWait(const SSeriesPrompt& prompt) override;
};

// Installs the window side for the life of the process.
void InstallSeriesDialogs();
