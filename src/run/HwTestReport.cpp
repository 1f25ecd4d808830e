#include "run/HwTestReport.h"

#include "platform/TextFormat.h"

#include <cmath>

namespace {

const double kSensTolerance[6] = {10, 4, 2, 2, 4, 10}; // percent, 1e-1 .. 1e-6 A/V
const char* const kStage[3] = {"1st", "2nd", "3rd"};

} // namespace

SHwTestReport BuildHwTestReport(const SHwTestResults& r)
{
    SHwTestReport out;
    auto& L = out.lines;
    static const char* const kMonths[12] = {"Jan-", "Feb-", "Mar-", "Apr-", "May-", "Jun-",
                                            "Jul-", "Aug-", "Sep-", "Oct-", "Nov-", "Dec-"};
    const std::string month = r.nMonth >= 1 && r.nMonth <= 12 ? kMonths[r.nMonth - 1] : "";
    L.push_back("Digital circuitry test results:");
    L.push_back(vnk::FormatText("    ROM version: %.2f", double(r.fRomVersion) / 100));
    L.push_back(vnk::FormatText("    ROM revision date: %i-%s", r.nDay,
                                (month + std::to_string(r.nYear)).c_str()));
    L.push_back(vnk::FormatText("    Check Code: %d  %d", r.anCheckCode[0], r.anCheckCode[1]));
    L.push_back("");

    // The summary fails a value above its limit, the detailed list at or above it; both
    // compare in single precision, as the values are kept.
    auto fails = [&r](double magnitude, double limit) {
        const float m = float(magnitude), l = float(limit);
        return r.bDetailed ? m >= l : m > l;
    };
    auto status = [](bool failed) { return failed ? "Out of range!" : ""; };
    auto fail = [&out](bool failed) {
        if (failed) out.analogOk = false;
        return failed;
    };
    const double galv = std::fabs(double(r.fGalvanostat)) / 2;
    const bool galvFails = galv < 0.9 || galv > 1.1;
    const std::string galvLine =
        vnk::FormatText("Galvanostat reading = %.4f    Out of range!", double(r.fGalvanostat));

    if (!r.bDetailed) {
        if (fail(fails(std::fabs(r.fEOffset), 0.01)))
            L.push_back(vnk::FormatText("E offset (V) = %.4f", double(r.fEOffset)));
        else L.push_back("Potential offset test OK.");
        L.push_back("");
        for (int ch = 0; ch < (r.bHasChannel2 ? 2 : 1); ++ch) {
            bool any = false;
            for (int k = 1; k <= 6; ++k) {
                const float v = r.afOffset[6 * ch + k];
                if (fail(fails(std::fabs(v), 0.01))) {
                    any = true;
                    L.push_back(vnk::FormatText(ch ? "i2 offset (1e-%dA/V) = %.4f"
                                                   : "i1 offset (1e-%dA/V) = %.4f",
                                                k, double(v)));
                }
            }
            if (!any) L.push_back(ch ? "Channel 2 offset test OK." : "Channel 1 offset test OK.");
            L.push_back("");
        }
        bool any = false;
        for (int k = 1; k <= 6; ++k) {
            const double e = (double(r.afSensFactor[k - 1]) - 1) * 100;
            if (fail(fails(std::fabs(e), kSensTolerance[k - 1]))) {
                any = true;
                L.push_back(vnk::FormatText("Sensitivity (1e-%dA/V) error = %.2f%s", k, e, "%"));
            }
        }
        if (!any) L.push_back("Sensitivity test OK.");
        L.push_back("");
        any = false;
        for (int i = 0; i < 3; ++i) {
            const double e = (double(r.afGainFactor[i]) - 1) * 100;
            if (fail(fails(std::fabs(e), 3))) {
                any = true;
                L.push_back(vnk::FormatText("%s gain stage error = %.2f%s", kStage[i], e, "%"));
            }
        }
        if (!any) L.push_back("Gain stages test OK.");
        L.push_back("");
        if (r.bHasGalvanostat) {
            L.push_back(fail(galvFails) ? galvLine : "Galvanostat test OK.");
            L.push_back("");
        }
    } else {
        const bool eFails = fail(fails(std::fabs(r.fEOffset), 0.01));
        L.push_back(
            vnk::FormatText("    E1 offset (V) = %.4f    %s", double(r.fEOffset), status(eFails)));
        L.push_back("");
        for (int ch = 0; ch < (r.bHasChannel2 ? 2 : 1); ++ch) {
            L.push_back(ch ? "Channel 2 Offset:" : "Channel 1 Offset:");
            for (int k = 1; k <= 6; ++k) {
                const float v = r.afOffset[6 * ch + k];
                const bool f = fail(fails(std::fabs(v), 0.01));
                L.push_back(vnk::FormatText(ch ? "    i2 offset (1e-%dA/V) = %.4f    %s"
                                               : "    i1 offset (1e-%dA/V) = %.4f    %s",
                                            k, double(v), status(f)));
            }
            L.push_back("");
        }
        L.push_back("Channel 1 Sensitivity Scale:");
        for (int k = 1; k <= 6; ++k) {
            const double e = (double(r.afSensFactor[k - 1]) - 1) * 100;
            const bool f = fail(fails(std::fabs(e), kSensTolerance[k - 1]));
            L.push_back(vnk::FormatText("Sensitivity (1e-%dA/V) error = %.2f%s", k, e, "%") +
                        "    " + status(f));
        }
        L.push_back("");
        L.push_back("Gain:");
        for (int i = 0; i < 3; ++i) {
            const double e = (double(r.afGainFactor[i]) - 1) * 100;
            const bool f = fail(fails(std::fabs(e), 3));
            L.push_back(vnk::FormatText("    %s gain stage error = %.2f%s    %s", kStage[i], e, "%",
                                        status(f)));
        }
        L.push_back("");
        if (r.bHasGalvanostat) {
            L.push_back(fail(galvFails) ? galvLine : "Galvanostat test OK.");
            L.push_back("");
        }
    }
    L.push_back(out.analogOk ? "Analog circuitry test OK."
                             : "Analog circuitry test error! See details above.");
    out.beeps = (r.bDigitalOk && out.analogOk) ? 1 : 2;
    return out;
}
