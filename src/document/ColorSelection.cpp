/*
 * Supplies the default and monochrome plot colour schemes and the fixed text lists for the choices
 * that go with them.
 */
#include "document/ColorSelection.h"

#include "settings/SettingsGlobals.h"

#include <algorithm>

// Empty until assigned; calling an empty std::function throws, so test it first.
std::function<int(CColorSelection&)> CColorSelection::s_editor;

void CColorSelection::SetDefault()
{
    m_crBackground = 0xFFFFFF;
    m_crGrid = 0x008040;
    m_crAxis = 0x800000;
    // kDefaultColors must hold at least ten entries, one for each curve.
    std::copy_n(kDefaultColors, 10, m_acrCurve);
    std::fill_n(m_anSymbol, 10, 0);
    std::fill_n(m_anSize, 10, 1);
    std::fill_n(m_anInterval, 10, 1);
    m_nGridStyle = 0;
    m_nAxisThickness = 1;
}

// Changes colours only: symbols, sizes, intervals, grid style and axis thickness keep their
// values.
void CColorSelection::SetMonochrome()
{
    m_crBackground = 0xFFFFFF;
    m_crGrid = 0;
    m_crAxis = 0;
    std::fill_n(m_acrCurve, 10, 0u);
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<std::string>& LegendSymbolTexts()
{
    static const std::vector<std::string> t{
        "Solid Line",   "Point",         "Frame Circle",  "Solid Circle",   "Frame Square",
        "Solid Square", "Frame Diamond", "Solid Diamond", "Frame Triangle", "Solid Triangle",
        "Frame Star",   "Solid Star",    "Normal Cross",  "Diagonal Cross", "Asterisk"};
    return t;
}

const std::vector<std::string>& GridStyleTexts()
{
    static const std::vector<std::string> t{"Point",        "Dotted Line",     "Dashed Line",
                                            "DashDot Line", "DashDotDot Line", "Solid Line"};
    return t;
}

const std::vector<std::string>& ColorBarTexts()
{
    static const std::vector<std::string> t{"Multi-color", "Two Color",  "Mono-Grey",
                                            "Mono-Red",    "Mono-Green", "Mono-Blue"};
    return t;
}

// Counts from 1: 3 gives "1", "2", "3"; zero or a negative n gives an empty list.
std::vector<std::string> NumberTexts(int n)
{
    std::vector<std::string> t;
    for (int i = 1; i <= n; ++i) t.push_back(std::to_string(i));
    return t;
}

// Position and value differ here: "5" is at index 3, so an interval must be read from the text,
// not the index.
const std::vector<std::string>& LegendIntervalTexts()
{
    static const std::vector<std::string> t{"1",   "2",   "4",   "5",   "8",  "10",
                                            "16",  "20",  "32",  "50",  "64", "100",
                                            "128", "200", "256", "500", "512"};
    return t;
}
