// Bulk electrolysis with coulometry.
#include "variants/ui/VariantTable.h"

namespace variants {

// All seven variants alias m_fInitE to m_fElectrolysisE, because the catalog has no slot called
// m_fInitE. A new variant needs the same alias if the initial potential is to be found under that
// name.
void RegisterBeVariants()
{
    const Catalog be{{
        FloatSlot("m_fElectrolysisE", 134, "Electrolysis E (V)", -10, 10),
        FloatSlot("m_fEndCurrentRatio", 477, "End Current Ratio (%)", 0, 100),
        FloatSlot("m_fSampleInterval", 138, "Data Storage Interval (s)", 0.01, 100),
        FloatSlot("m_fPreelecE", 503, "Preelectrolysis E (V)", -10, 10),
        FloatSlot("m_fPreelecTime", 504, "Preelectrolysis Time (s)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S7"),
        CheckSlot("m_bAutoSens", 523, "Auto Sens"),
    }};
    // The five typed values that every variant has, preelectrolysis first. 454 and 136 use just
    // these and so offer no sensitivity choice.
    const std::vector<std::string> edits = {"m_fPreelecE", "m_fPreelecTime", "m_fElectrolysisE",
                                            "m_fEndCurrentRatio", "m_fSampleInterval"};
    // Works on a copy, so edits stays unchanged from one call to the next.
    auto order = [&](std::initializer_list<std::string> more) {
        std::vector<std::string> o = edits;
        o.insert(o.end(), more.begin(), more.end());
        return o;
    };
    const char* const caption = "Bulk Electrolysis with Coulometry Parameters";
    Register(Variant(727, caption, be, Compose(order({"m_nSensIndex", "m_bAutoSens"}), {}))
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({4}));
    // Same members as 727, but the sensitivity list is S3 instead of the catalog's S7.
    Register(Variant(726, "Bulk Electrolysis with coulometry Parameters", be,
                     Compose(order({"m_nSensIndex", "m_bAutoSens"}), {{"m_nSensIndex", "S3"}}))
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({11}));
    // Has no automatic sensitivity, and its storage interval starts at 0.1 s: 0.05 s fits the
    // catalog's range but not this one.
    Register(Variant(571, "Bulk Electrolysis Parameters", be,
                     Compose(order({"m_nSensIndex"}),
                             {{"m_nSensIndex", "S2"}, {"m_fSampleInterval", "0.1..100"}}))
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({26}));
    // The list of 307 and 181 is outside the exchange: its handler alone carries the choice.
    auto store = [](Model& m, int index) { m.Set("m_nSensIndex", index); };
    // The two potentials have different limits: 3.2 V is within range for electrolysis but not for
    // preelectrolysis. Without the On handler a picked sensitivity would not reach m_nSensIndex.
    Register(Variant(307, "Bulk Electrolysis with Coulometry", be,
                     Compose(order({"m_nSensIndex"}), {{"m_nSensIndex", "S2 shown =0"},
                                                       {"m_fSampleInterval", "0.1..100"},
                                                       {"m_fPreelecE", "-3..3"},
                                                       {"m_fElectrolysisE", "-3.275..3.275"}}))
                 .On(321, store)
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({25}));
    // Handled like 307, with list S6 and both potentials held to -2..2.
    Register(Variant(181, caption, be,
                     Compose(order({"m_nSensIndex"}), {{"m_nSensIndex", "S6 shown =0"},
                                                       {"m_fSampleInterval", "0.1..100"},
                                                       {"m_fPreelecE", "-2..2"},
                                                       {"m_fElectrolysisE", "-2..2"}}))
                 .On(321, store)
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({22}));
    Register(Variant(454, caption, be, Compose(edits, {}))
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({3}));
    // Differs from 454 only in its number and in the values passed to By.
    Register(Variant(136, caption, be, Compose(edits, {}))
                 .Alias("m_fInitE", "m_fElectrolysisE")
                 .By({10, 13, 14, 15, 16, 18, 19, 20}));
}

} // namespace variants
