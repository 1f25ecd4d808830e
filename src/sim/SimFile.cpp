/*
 * Writes a simulation set-up and its mechanism text as one run of little-endian fields, reads it
 * back, and judges file names for both directions. The format has no tags, so the reader must take
 * the fields in exactly the order and widths the writer used. Reading fills a copy of the set-up,
 * and the caller's set-up and text change only once the last check has passed.
 */
#include "sim/SimFile.h"

#include "platform/LittleEndian.h"

#include <cctype>
#include <cstring>
#include <sys/stat.h>

namespace vnk::sim {

namespace {

// The extension after the last dot of the file name, or "" without one.
std::string Extension(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "runs.old/test" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string e = path.substr(dot + 1);
    // The cast matters because tolower is undefined for negative char values other than EOF. Lower
    // case lets "A.SIM" pass as "sim".
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool HasDot(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

} // namespace

std::vector<uint8_t> WriteSimFile(const SimSetup& s, const std::string& text)
{
    LeWriter w;
    for (int32_t v : {s.bShowProfile, s.bDimensionless, s.nPreset, s.nSystem, s.nSpecies,
                      s.nReactions, s.nSensIndex})
        w.U16(static_cast<uint16_t>(v));
    for (float v : {s.fTemperature, s.fArea, s.fResistance, s.fCapacitance, s.fInitE, s.fHighE,
                    s.fLowE, s.fSegments, s.fInitPolarity, s.fScanRate, s.fQuietTime,
                    s.fSensitivity, s.fSampleInterval})
        w.F32(v);
    for (int L = 0; L < kLineCells; ++L) {
        w.F32(s.afKoKf[L]);
        w.F32(s.afEoKb[L]);
        w.F32(s.afAlpha[L]);
    }
    for (int i = 0; i < kSpeciesCells; ++i) {
        w.F32(s.afConc[i]);
        w.F32(s.afDiffusion[i]);
    }
    w.Bytes(s.szSpecies, 10);
    w.Bytes(s.acReactions, sizeof s.acReactions);
    w.U16(static_cast<uint16_t>(text.size()));
    w.Bytes(text.data(), text.size());
    return w.Data();
}

bool ReadSimFile(const std::vector<uint8_t>& bytes, SimSetup& out, std::string& text)
{
    LeReader r(bytes);
    // Starting from the caller's set-up lets members the file does not carry keep their present
    // values.
    SimSetup s = out;
    uint16_t u[7];
    for (uint16_t& v : u)
        if (!r.U16(v)) return false;
    s.bShowProfile = u[0];
    s.bDimensionless = u[1];
    s.nPreset = u[2];
    s.nSystem = u[3];
    s.nSpecies = u[4];
    s.nReactions = u[5];
    s.nSensIndex = u[6];
    for (float* f : {&s.fTemperature, &s.fArea, &s.fResistance, &s.fCapacitance, &s.fInitE,
                     &s.fHighE, &s.fLowE, &s.fSegments, &s.fInitPolarity, &s.fScanRate,
                     &s.fQuietTime, &s.fSensitivity, &s.fSampleInterval})
        if (!r.F32(*f)) return false;
    for (int L = 0; L < kLineCells; ++L)
        if (!r.F32(s.afKoKf[L]) || !r.F32(s.afEoKb[L]) || !r.F32(s.afAlpha[L])) return false;
    for (int i = 0; i < kSpeciesCells; ++i)
        if (!r.F32(s.afConc[i]) || !r.F32(s.afDiffusion[i])) return false;
    // The file brings ten bytes of species letters; whatever the array holds beyond them must be
    // zero.
    std::memset(s.szSpecies, 0, sizeof s.szSpecies);
    if (!r.Bytes(s.szSpecies, 10) || !r.Bytes(s.acReactions, sizeof s.acReactions)) return false;
    uint16_t n = 0;
    if (!r.U16(n) || n > kSimTextLimit || r.Remaining() < n) return false;
    // The values came from unsigned 16-bit words, so none is negative and preset and system need
    // only an upper bound; a -1 written by WriteSimFile returns as 65535 and is refused.
    if (s.nSpecies < 1 || s.nSpecies > kMaxSpecies || s.nReactions < 1 ||
        s.nReactions > kMaxLines || s.nPreset > 10 || s.nSystem > 1)
        return false;
    // The reaction texts arrive as raw bytes, so each line gets a terminator in its last cell.
    for (auto& line : s.acReactions) line[kLineBytes - 1] = 0;
    // The reader now stands on the first text character, and n has been checked against what
    // remains.
    text.assign(reinterpret_cast<const char*>(bytes.data() + r.Pos()), n);
    s.strMechanism = text;
    out = s;
    return true;
}

int SimReadNameError(const std::string& path) { return Extension(path) == "sim" ? 0 : 10; }

int SimSaveName(std::string& path)
{
    if (!HasDot(path)) {
        path += ".sim";
        struct stat st {};
        // The name stays extended even when 11 is returned. A name that already ends in ".sim" is
        // not tested for an existing file.
        return ::stat(path.c_str(), &st) == 0 ? 11 : 0;
    }
    // A name ending in a bare dot, such as "run.", counts as having a dot but has an empty
    // extension, so it gets 12.
    return Extension(path) == "sim" ? 0 : 12;
}

} // namespace vnk::sim
