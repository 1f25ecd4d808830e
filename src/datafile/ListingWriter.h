#pragma once
// The working state of one listing: the line being composed, the sink the finished lines go
// to, and the section writers. Internal to the data listing.
#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"

#include <string>

struct SListingWriter {
    CDataListDlg& L;
    const CDataFile& d;
    const CDataListDlg::LineSink& sink;
    std::string line;

    SListingWriter(CDataListDlg& list, const CDataListDlg::LineSink& s)
        : L(list), d(*list.m_pData), sink(s)
    {
    }

    void Emit()
    {
        sink(line);
        line.clear();
    }
    void Emit(const std::string& text)
    {
        line = text;
        Emit();
    }
    void Label(const std::string& label, const std::string& value) { Emit(label + value); }
    void Value(const std::string& label, float v) { Emit(label + CDataListDlg::FormatValue(v)); }
    // One column separator (the line-feed setting ends the line in a file).
    void Sep();
    bool AnySection() const { return L.m_fmt.bMemo || L.m_fmt.bParameters || L.m_fmt.bResults; }
    bool InFile() const { return !L.m_bToScreen; }
    int n() const { return L.m_nDataPoints; }
    // Array values; an index outside the copy gives 0.
    float X(long i) const { return At(L.m_X, i); }
    float Y(long i) const { return At(L.m_Y, i); }
    float Y2(long i) const { return At(L.m_Y2, i); }
    static float At(const std::vector<float>& a, long i)
    {
        return i >= 0 && size_t(i) < a.size() ? a[size_t(i)] : 0.f;
    }
    // Number formats of the data section.
    std::string E(float v) const { return CDataListDlg::FormatExp(v, L.m_fmt.nSigFigures - 1); }
    std::string EFull(float v) const { return CDataListDlg::FormatExp(v, L.m_fmt.nSigFigures); }
    std::string FSig(float v) const
    {
        return CDataListDlg::FormatFixed(v, L.m_fmt.nSigFigures >= 6 ? 6 : L.m_fmt.nSigFigures);
    }
    static std::string F(float v, int k) { return CDataListDlg::FormatFixed(v, k); }
    // An X in exponent form with the decimals its spacing needs (at least the setting's).
    std::string EX(float v) const { return CDataListDlg::FormatExp(v, m_nXDecimals); }
    // The decimals of EX for the listed points: enough that neighbours spaced as the closest
    // listed pair are told apart (a long run's times keep their interval).
    int XDecimals(long step) const;
    int m_nXDecimals = 3;
    void Col(const std::string& text)
    {
        Sep();
        line += text;
    }

    void WriteHeader();
    void WriteParameters();
    void WriteResults();
    void WriteData();

    // Parts of the data section.
    bool WriteSpecialPoint(long i); // impedance, a.c., battery: false when not one
    void WriteFourierTable();
    void WriteImpedanceFit();
    void WriteFtacvTables();
    void WriteDigiSimHeader();
    void WriteImages();
    void BatteryPrepare();
    bool BatteryPoint(long i);
    void BatterySummary();
    struct SBattery;
    SBattery* m_pBattery = nullptr;
    ~SListingWriter();
};
