#pragma once
// A working copy of one technique's parameters for one instrument series: its defaults, the
// series' dialog for the technique, the rounding, ordering and limits after editing with the
// series' warnings, and the snap of a free sensitivity onto the series' scale. Every series is
// this one class over its descriptor; CTechParamsSeries01 .. 26 name them. A plain value: meant
// to live on its user's stack for one edit.
#include "series/SeriesDescriptor.h"
#include "series/SeriesParams.h"

class CTechParamsSeries : public SeriesParams {
public:
    explicit CTechParamsSeries(const SeriesDescriptor& series);
    virtual ~CTechParamsSeries() = default;
    CTechParamsSeries(const CTechParamsSeries&) = default;
    CTechParamsSeries& operator=(const CTechParamsSeries&) = default;

    // The technique's dialog and the fields back: 1 after OK, and for a technique the series has
    // no dialog for; 0 after Cancel or when the dialog could not be shown (only the rules that
    // run before the dialog have then changed the record).
    int EditParameters();
    // Rounds, orders and limits the fields of the current technique; may show warnings.
    void ValidateParameters();
    // The channel's sensitivity value onto the scale, with its index.
    void SnapSensitivity() { SnapChannel(1); }
    void SnapSensitivity2() { SnapChannel(2); }
    void SnapSensitivity3() { SnapChannel(3); }
    void SnapSensitivity4() { SnapChannel(4); }
    void SnapSensitivity5() { SnapChannel(5); }
    void SnapSensitivity6() { SnapChannel(6); }
    void SnapSensitivity7() { SnapChannel(7); }
    void SnapSensitivity8() { SnapChannel(8); }
    void SnapChannel(int channel);
    // Beep and the box captioned "Warning" with the code's text (empty for an unknown code).
    void ShowWarning(int code) const;

    const SeriesDescriptor& Series() const { return *m_series; }

private:
    void IndexesToValues();
    void ShowInvalidTechnique() const;

    const SeriesDescriptor* m_series;
};
