/*
 * Turns the command line into the emulator's start state and its cell model, and builds the usage
 * text. Parsing runs in two stages: the loop stores settings and notes which kinds of cell were
 * asked for, then the code after it checks the combination and creates one cell. The first error
 * ends the loop and is returned in the options, which are then only partly filled, so a caller has
 * to look at help and error before using the state. The usage text takes its defaults from the
 * same default objects the parser starts from.
 */
#include "InstrumentOptions.h"
#include "ServiceStage.h"

#include "cells/CellImpedance.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "probe/ProbeModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The defaults are not written here but appended by InstrumentUsage from the live values. A new
// option needs its line in this text as well as its branch in ParseInstrumentOptions.
const char* const kUsage =
    "usage: vnk-instrument [--link PATH] [--trace FILE] [--control FILE] [--baud 19200|115200]\n"
    "                      [--speed K] [--model CODE] [--ack-any] [--inchworm] [--mute] [--drop-sync N] [--garble] [--garble-code N] [--seed N]\n"
    "                      [--accessory CODE] [--no-mux] [--serial TEXT] [--stage-fault NAME] [--piezo-travel UM]\n"
    "                      [--probe insulator|conductor|disk] [--probe-gap UM] [--probe-step UM]\n"
    "                      [--probe-tilt TX,TY] [--probe-bulk AMPS]\n"
    "                      [--resistor OHMS] [--ocp VOLTS] [--erased-calibration] [--offset-fault VOLTS]\n"
    "                      [--reference-short] [--adc-offset CODES]\n"
    "                      [--redox] [--e0 V] [--n N] [--conc MOL_CM3] [--diff CM2_S] [--area CM2]\n"
    "                      [--cdl F] [--ru OHMS] [--temp C] [--collection SHARE] [--ratio CO_CR]\n"
    "                      [--volume CM3] [--mass-transfer CM_S] [--k0 CM_S] [--alpha A]\n"
    "                      [--rc OHMS,FARADS] [--randles RS,RCT,CDL[,SIGMA]] [--help]\n";

// The resistor of --ocp without --resistor (ohm).
constexpr double kDefaultResistorOhms = 10000;

// %g keeps six significant digits and drops trailing zeros, so 2.5e-07 and 10000 print in their
// short forms.
std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The serial text of --serial, "\xNN" standing for the byte NN (hexadecimal), so a test can
// send a serial that is no text.
std::string SerialBytes(const std::string& given)
{
    std::string bytes;
    for (size_t i = 0; i < given.size(); ++i) {
        // Both hex characters must be there, otherwise the backslash is copied as it stands:
        // "A\x00B" gives the three bytes A, 0 and B, while "\x4" at the end stays three
        // characters.
        if (given.compare(i, 2, "\\x") == 0 && i + 4 <= given.size()) {
            bytes += char(std::strtoul(given.substr(i + 2, 2).c_str(), nullptr, 16));
            // Three here and one from the loop skip the four characters of the escape.
            i += 3;
        } else {
            bytes += given[i];
        }
    }
    return bytes;
}

} // namespace

// The parser and the usage text both start from this couple, so the printed defaults stay those in
// use. A concentration changed here reaches both.
RedoxOptions CommandLineCouple()
{
    RedoxOptions o;
    o.conc = 2.5e-7;
    return o;
}

std::string InstrumentUsage()
{
    // A default-constructed state supplies the printed values, so a default changed in
    // InstrumentState shows up in the help by itself.
    const InstrumentState st;
    const RedoxOptions c = CommandLineCouple();
    std::string u = kUsage;
    u += "defaults: --baud " + std::to_string(st.baud) + ", --speed " + Number(st.speed) +
         ", --model " + std::to_string(st.model) + ", --accessory " +
         std::to_string(st.accessoryCode) + ", --adc-offset " + std::to_string(st.adcOffsetCodes) +
         ", --serial " + st.serialText + " (\\xNN for the byte NN, 14 bytes at most)" +
         "; no cell model (0 V inputs) unless one is chosen; --ocp alone with --resistor " +
         Number(kDefaultResistorOhms) + "\n";
    // The factor 1e6 turns mol/cm3 into mM: the default 2.5e-7 prints as 0.25 mM.
    u += "  the redox couple (--redox, or any of its options): --e0 " + Number(c.e0) + " --n " +
         Number(c.n) + " --conc " + Number(c.conc) + " (" + Number(c.conc * 1e6) + " mM) --diff " +
         Number(c.diff) + " --area " + Number(c.area) + " --cdl " + Number(c.cdl) + " --ru " +
         Number(c.ru) + " --temp " + Number(c.tempC) + " --collection " + Number(c.collection) +
         " --ratio " + Number(c.restRatio) +
         " (0: a trace of the oxidised form, 0.15 V below E0) --volume " + Number(c.volume) +
         " --mass-transfer " + Number(c.massTransfer) + " --k0 " + Number(c.k0) + " --alpha " +
         Number(c.alpha) + "\n";
    return u;
}

// Empty parts are kept, so the result has one part more than the list has commas: "1,,2" gives
// "1", "" and "2", and an empty list gives one empty part.
std::vector<std::string> CommaParts(const std::string& list)
{
    std::vector<std::string> parts;
    // The bound includes list.size() so that a trailing comma still yields its empty last part.
    // After the last part, at is size + 1 and the loop ends.
    for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        parts.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return parts;
}

// Options may come in any order, and a repeated one overwrites its earlier value. The cell is
// built only after the loop, since its parameters can be spread over several options.
InstrumentOptions ParseInstrumentOptions(int argc, char** argv)
{
    InstrumentOptions o;
    // Cell model: a resistor (default 10 kOhm when only --ocp is given).
    double ohms = 0, openCircuit = 0;
    // These flags record which cell was asked for. The other --probe-... options only fill in the
    // substrate: without --probe itself they choose no cell.
    bool cell = false;
    bool redox = false;
    bool probe = false;
    ProbeSubstrate substrate;
    std::shared_ptr<CellCircuit> circuit;
    RedoxOptions ro = CommandLineCouple();
    struct RedoxArg {
        const char* name;
        double* value;
    };
    // Each entry points into ro, so ro must stay in place while the loop runs. A further number of
    // the couple needs a line here, its range in the check after the loop, and its text in the
    // usage.
    const RedoxArg redoxArgs[] = {
        {"--e0", &ro.e0},           {"--n", &ro.n},           {"--conc", &ro.conc},
        {"--diff", &ro.diff},       {"--area", &ro.area},     {"--cdl", &ro.cdl},
        {"--ru", &ro.ru},           {"--temp", &ro.tempC},    {"--collection", &ro.collection},
        {"--ratio", &ro.restRatio}, {"--volume", &ro.volume}, {"--mass-transfer", &ro.massTransfer},
        {"--k0", &ro.k0},           {"--alpha", &ro.alpha}};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so it may be called only once per option. A
        // leading dash is not looked at, which lets "--e0 -0.2" through. With nothing left it sets
        // the error and returns an empty string, which atoi and atof read as 0.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                o.error = a + " needs " + what;
                return {};
            }
            return argv[++i];
        };
        if (a == "--help") {
            // Returns at once, so the arguments after --help are not looked at and no cell is
            // built.
            o.help = true;
            return o;
        } else if (a == "--link") o.linkPath = value("a path");
        else if (a == "--trace") o.tracePath = value("a file");
        else if (a == "--control") o.controlPath = value("a file");
        else if (a == "--baud") {
            o.state.baud = std::atoi(value("a rate").c_str());
            // Text that is no number reads as 0 and is refused here too.
            if (o.state.baud != 19200 && o.state.baud != 115200)
                o.error = "--baud takes 19200 or 115200";
        } else if (a == "--speed") {
            o.state.speed = std::atof(value("a factor").c_str());
            // Written as a negated comparison so that NaN, which atof accepts as text, is refused
            // along with 0 and negative factors.
            if (!(o.state.speed > 0)) o.error = "--speed takes a positive factor";
        } else if (a == "--model") o.state.model = std::atoi(value("a model code").c_str());
        else if (a == "--ack-any") o.state.ackAnyId = true;
        else if (a == "--inchworm") o.state.inchworm = true;
        else if (a == "--mute") o.state.muted = true;
        else if (a == "--drop-sync") {
            o.state.dropSyncEvery = std::atoi(value("a count").c_str());
            if (o.state.dropSyncEvery < 1) o.error = "--drop-sync takes a positive count";
        } else if (a == "--garble") o.state.garble = true;
        else if (a == "--garble-code") {
            // Naming a code switches garbling on by itself, so --garble is not needed beside it.
            o.state.garble = true;
            o.state.garbleCode = std::atoi(value("a command code").c_str());
        } else if (a == "--seed")
            o.state.garbleSeed = uint32_t(std::strtoul(value("a number").c_str(), nullptr, 10));
        else if (a == "--accessory")
            o.state.accessoryCode = uint8_t(std::atoi(value("a code").c_str()));
        else if (a == "--no-mux") o.state.multiplexer = false;
        else if (a == "--serial") o.state.serialText = SerialBytes(value("a text"));
        else if (a == "--probe") {
            const std::string kind = value("a substrate");
            probe = true;
            if (kind == "insulator") substrate.kind = ProbeSubstrate::Insulator;
            else if (kind == "conductor") substrate.kind = ProbeSubstrate::Conductor;
            else if (kind == "disk") substrate.kind = ProbeSubstrate::Disk;
            else o.error = "--probe takes insulator, conductor or disk";
        } else if (a == "--probe-gap") {
            // A gap of 10 um puts the surface at 25000 + 42.5 + 10 = 25052.5 um.
            const double gap = std::atof(value("a gap in um").c_str());
            if (!(gap > 0)) o.error = "--probe-gap takes a positive gap in um";
            // Above the probe's start: the steppers 25 mm in, the piezo mid-travel.
            substrate.surfaceZUm = 25000 + 42.5 + gap;
        } else if (a == "--probe-step") {
            // A terrace that far nearer the tip from 20 um along X of the probe's start on.
            substrate.stepHeightUm = std::atof(value("a height in um").c_str());
        } else if (a == "--probe-tilt") {
            // The sample's slope: surface Z change per um of X and of Y, "TX,TY".
            const std::string v = value("the slopes TX,TY");
            const size_t comma = v.find(',');
            if (comma == std::string::npos) o.error = "--probe-tilt takes TX,TY";
            else {
                // Slopes are plain ratios and may be negative: "0.01,0" changes the surface Z by 1
                // um over 100 um of X and leaves Y level.
                substrate.tiltX = std::atof(v.substr(0, comma).c_str());
                substrate.tiltY = std::atof(v.substr(comma + 1).c_str());
            }
        } else if (a == "--probe-bulk") {
            // The tip current far from the sample (a larger tip or a richer solution).
            substrate.bulkAmps = std::atof(value("a current in amperes").c_str());
            if (!(substrate.bulkAmps > 0)) o.error = "--probe-bulk takes a positive current in A";
        } else if (a == "--stage-fault") {
            const std::string name = value("a fault name");
            // The stage model is asked first and the service stage only if it does not take the
            // name. The error appears when both refuse.
            if (!o.state.stage.SetFault(name, true) && !SetServiceStageFault(o.state, name, true))
                o.error = "--stage-fault does not know " + name;
        } else if (a == "--piezo-travel") {
            const double um = std::atof(value("a travel in um").c_str());
            if (!(um > 0)) o.error = "--piezo-travel takes a positive travel in um";
            // One travel is set for every piezo axis.
            for (PiezoAxis& p : o.state.stage.piezo) p.travelUm = um;
        } else if (a == "--resistor") {
            ohms = std::atof(value("a resistance").c_str());
            cell = true;
            if (!(ohms > 0)) o.error = "--resistor takes a positive resistance in ohms";
        } else if (a == "--ocp") {
            openCircuit = std::atof(value("a potential").c_str());
            // Chooses the resistor cell without setting ohms, which stays 0 and is replaced by the
            // default resistance when the cell is built.
            cell = true;
        } else if (a == "--erased-calibration") o.state.erasedCalibration = true;
        else if (a == "--offset-fault")
            o.state.currentOffsetFault = std::atof(value("an offset in volts").c_str());
        else if (a == "--reference-short") o.state.referenceShorted = true;
        else if (a == "--adc-offset")
            o.state.adcOffsetCodes = uint16_t(std::atoi(value("an offset in codes").c_str()));
        else if (a == "--redox") redox = true;
        else if (a == "--rc" || a == "--randles") {
            // Comma-separated parts of a dummy cell: R and C, or Rs, Rct, Cdl and a Warburg
            // coefficient (ohm s^-1/2, optional).
            const std::string list = value("its parts");
            std::vector<double> v;
            for (const std::string& part : CommaParts(list)) v.push_back(std::atof(part.c_str()));
            CircuitOptions c;
            c.kind = a == "--rc" ? CircuitOptions::SeriesRC : CircuitOptions::Randles;
            // The smallest number of parts. --rc takes exactly two, and --randles three or four:
            // "100,1000,1e-6" sets Rs, Rct and Cdl and leaves sigma at 0.
            const size_t need = a == "--rc" ? 2 : 3;
            // The size test has to stand before the assignments below, which index v without a
            // check of their own.
            if (v.size() < need || v.size() > need + (a == "--rc" ? 0 : 1) ||
                !std::all_of(v.begin(), v.end(), [](double x) { return x >= 0; }))
                o.error = a + " takes " + (a == "--rc" ? "OHMS,FARADS" : "RS,RCT,CDL[,SIGMA]") +
                          " not negative";
            else if (a == "--rc") c.rs = v[0], c.cdl = v[1];
            else c.rs = v[0], c.rct = v[1], c.cdl = v[2], c.sigma = v.size() > 3 ? v[3] : 0;
            // Built only from a list that passed. A later --rc or --randles replaces the circuit
            // of an earlier one.
            if (o.error.empty()) circuit = std::make_shared<CellCircuit>(c);
        } else {
            bool known = false;
            // The couple's options are matched by table. Calling value() inside the loop is
            // harmless to the match, because a is a copy of the option's name and does not change
            // when i moves on.
            for (const RedoxArg& r : redoxArgs)
                if (a == r.name) {
                    *r.value = std::atof(value("a number").c_str());
                    // Any one of these options chooses the redox cell, so "--e0 0.3" works without
                    // --redox.
                    redox = known = true;
                }
            if (!known) o.error = "unknown option " + a;
        }
        // Stops at the first bad option, so a later one cannot overwrite its message.
        if (!o.error.empty()) break;
    }
    // The probe and the redox couple are two cells: one of them would be dropped unsaid.
    if (redox && probe && o.error.empty())
        o.error = "--probe and the redox couple's options each choose the cell: give one of them";
    // One cell at most is installed, tried in this order: couple, probe, circuit, resistor. The
    // type matters beyond this point: the sweep stream looks for a CellRedox and advances it unit
    // by unit, while it reads other cells through ChannelVolts. If none is chosen, state.cell
    // keeps its default.
    if (redox && o.error.empty()) {
        // Checked once all options are read, as the values belong together. The limits differ at
        // their ends: a collection share of 0 or 1 passes, an alpha of 0 or 1 does not. The
        // negation also refuses NaN in these values.
        if (!(ro.n > 0 && ro.conc >= 0 && ro.diff > 0 && ro.area > 0 && ro.cdl >= 0 && ro.ru >= 0 &&
              ro.collection >= 0 && ro.collection <= 1 && ro.volume > 0 && ro.massTransfer > 0 &&
              ro.k0 > 0 && ro.alpha > 0 && ro.alpha < 1))
            o.error =
                "the redox couple needs n, D and area above 0, C, Cdl, Ru not negative and a collection share from 0 to 1, volume, mass transfer and k0 above 0 and alpha between 0 and 1";
        else o.state.cell = std::make_shared<CellRedox>(ro);
    } else if (probe && o.error.empty()) o.state.cell = std::make_shared<ProbeCell>(substrate);
    else if (circuit && o.error.empty()) o.state.cell = circuit;
    else if (cell && o.error.empty())
        o.state.cell =
            std::make_shared<CellResistor>(ohms > 0 ? ohms : kDefaultResistorOhms, openCircuit);
    return o;
}
