#pragma once
// Typing into and clicking the controls of a table dialog by id, and the frames the
// instrument received since a mark of its trace.
#include "ModalScript.h"
#include "support/InstrumentProcess.h"
#include "support/InstrumentTrace.h"

#include "platform/ui/CTableDialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vnk::test {

using Frames = std::vector<std::pair<int, std::vector<int>>>;

inline void Type(QWidget& w, int id, const char* text)
{
    if (auto* e = Control<QLineEdit>(w, id)) e->setText(QString::fromLatin1(text));
    else ADD_FAILURE() << "no edit " << id;
}

inline void Type(QWidget& w, int id, const std::string& text) { Type(w, id, text.c_str()); }

inline void Click(QWidget& w, int id)
{
    if (auto* b = Control<QAbstractButton>(w, id)) b->click();
    else ADD_FAILURE() << "no button " << id;
}

// Sets a check box as the user does: one click when it is not already in that state.
inline void SetCheck(QWidget& w, int id, bool on)
{
    if (auto* b = Control<QAbstractButton>(w, id)) {
        if (b->isChecked() != on) b->click();
    } else {
        ADD_FAILURE() << "no check box " << id;
    }
}

// The dialog's OK, as its button gives it.
inline void ClickOk(QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); }

inline std::string Text(QWidget& w, int id)
{
    auto* e = Control<QLineEdit>(w, id);
    return e ? e->text().toStdString() : std::string("<no edit>");
}

// The instrument's frames after the first `from` trace entries: code and words.
inline Frames FramesSince(const std::vector<TraceEntry>& trace, size_t from)
{
    Frames frames;
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i].kind == "CMD") frames.emplace_back(trace[i].Int("code"), trace[i].Words());
    return frames;
}

// The trace's length, and the frames after such a mark, once every frame the program has
// sent so far has reached the trace (a command without a reply is traced after the program
// has gone on).
inline size_t TraceMark(InstrumentProcess& instrument)
{
    EXPECT_TRUE(instrument.Settle());
    return instrument.Trace().size();
}
inline Frames FramesSince(InstrumentProcess& instrument, size_t mark)
{
    EXPECT_TRUE(instrument.Settle());
    return FramesSince(instrument.Trace(), mark);
}

inline std::vector<int> Codes(const Frames& frames)
{
    std::vector<int> codes;
    for (const auto& f : frames) codes.push_back(f.first);
    return codes;
}

} // namespace vnk::test
