/*
 * Packs the program settings and the document's configuration values into one byte image and
 * unpacks them again. The image holds an identifier and version, a fixed block, the font records,
 * two raw species and reaction blocks, and five counted texts. FixedFields, FontEntry and Text are
 * shared by both directions, so writer and reader follow the same order. The reader stores values
 * as it goes: after a failure the parts already read stay in force, later fonts and blocks keep
 * their old values, and the remaining texts are emptied.
 */
#include "document/SettingsFile.h"

#include "link/LinkState.h"
#include "platform/BinaryFields.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstring>

using vnk::BinaryFields;
using vnk::Field;
using vnk::Reserved;

namespace {

// The fixed part in file order, after the identifier and the version.
BinaryFields FixedFields(ConfigDocValues& d)
{
    // clang-format off
    BinaryFields f = {
        Field(g_bPrintBaseline), Field(g_bPrintHeader), Field(g_bPrintAxis),
        Field(g_bPrintParam), Field(g_bPrintResult), Field(g_bShowAxis),
        Field(g_bShowBaseline), Field(g_bShowHeader), Field(g_bShowParam),
        Field(g_bShowResult), Field(g_bTextMemo), Field(g_bTextParameters),
        Field(g_bTextResults), Field(g_bTextNumericData), Field(g_bTextSecmHeader),
        Field(g_bTextSimFormat), Field(g_bTextExcel3D), Field(g_bTextImpedance3Col),
        Field(g_bTextCharge), Field(g_bTextTime), Field(g_bCathodicPositive),
        Field(g_bPotentialPositiveLeft), Field(g_bCurrentPositiveUp), Field(g_bWarnUnsavedData),
        Field(g_bRetrieveEnabled), Field(g_bSaveTextToo), Field(g_bXGrid),
        Field(g_bYGrid), Field(g_bPeakArea), Field(g_bPeakRetentionTime),
        Field(g_bPeakHalfWidth), Field(g_bPeakCurrent), Field(g_bCursorLock),
        Field(g_bSmoothAfterRun), Field(g_bReturnToOrigin), Field(g_bTechniqueOption),
        Field(g_bRdeDuringDeposition), Field(g_bRdeDuringQuiet), Field(g_bRdeDuringRun),
        Field(g_bRdeBetweenRuns), Field(g_bEvsReference), Field(g_bPurgeBetweenRuns),
        Field(g_bStirBetweenRuns), Field(g_bStirPurgeTogether), Field(g_bStirActiveHigh),
        Field(d.bSimShowProfile), Field(d.bSimEquilibrium), Field(d.bSimDimensionless),
        Field(g_bCalibrateBeforeRun), Field(g_bCheckConnectionBeforeRun), Field(g_bExtTriggerRun),
        Field(g_bCellOnBetweenRuns), Field(g_bReturnToInitE), Field(g_bFourElectrode),
        Field(g_bElectrodeAreaGlobal), Field(g_anMuxChannels), Field(g_bFanDuringRun),
        Field(g_bFanBetweenRuns), Field(g_bTextSegmentSeparator), Field(g_bCheckPortWhileIdle),
        Field(g_bTextBatteryCp), Field(g_bTextChargeResetPerSegment), Reserved(16),
        Field(g_nXLabelStyle), Field(g_nYLabelStyle), Field(g_nComPort),
        Field(g_nLineFrequency), Field(g_nDataLengthSetting), Field(g_nTextSeparator),
        Field(g_nTextDigits), Field(g_nTextPointInterval), Field(g_anLegendSymbol),
        Field(g_anLegendSize), Field(g_nGridStyle), Field(g_nAxisThickness),
        Field(g_anFontSize), Field(g_nYTitleRotation), Field(d.nMechanismPreset),
        Field(d.nSimSystem), Field(d.nSpecies), Field(d.nReactions),
        Field(g_nLivePanels), Field(g_nColorBar), Field(g_nQuietDisplay),
        Field(g_bFastBaud), Field(g_nFanMode), Field(g_nTriggerMode),
        Field(g_bOrientalWindows), Field(g_nTextCompareLimit), Reserved(20),
        Field(g_fXScale), Field(g_fYScale), Field(d.fSimTemperature),
        Field(d.fElectrodeArea), Field(d.fSimResistance), Field(d.fSimCapacitance),
        Field(d.fCrystalFrequency), Reserved(40),
    };
    // clang-format on
    for (int i = 0; i < 14; ++i) {
        // The three constants of one reaction lie side by side in the file: K1[0], K2[0],
        // Alpha[0], then K1[1]. Writing each array whole would keep the size but change the
        // layout.
        f.push_back(Field(d.afReactionK1[i]));
        f.push_back(Field(d.afReactionK2[i]));
        f.push_back(Field(d.afReactionAlpha[i]));
    }
    for (int i = 0; i < 10; ++i) {
        // Interleaved in the same way, concentration then diffusion for each species.
        f.push_back(Field(d.afSpeciesConc[i]));
        f.push_back(Field(d.afSpeciesDiff[i]));
    }
    f.push_back(Field(g_crColors));
    f.push_back(Field(g_crCustom));
    return f;
}

// The order is that of the file. The null entry stands for the one text that lives in the document
// values instead of a global, and Text resolves it.
std::string* const kTexts[] = {&g_strDataFolder, &g_strMacroText, nullptr, &g_strRefElectrode,
                               &g_strFirmwareFile};

std::string& Text(int i, ConfigDocValues& d) { return kTexts[i] ? *kTexts[i] : d.strMechanism; }

// The font records hold entries 7 down to 0.
int FontEntry(int record) { return kFontCount - 1 - record; }

} // namespace

std::vector<uint8_t> EncodeSettingsFile(const ConfigDocValues& doc)
{
    // FixedFields and Text need a non-const object because the reader writes through them, so the
    // writer works on a copy and doc stays untouched.
    ConfigDocValues d = doc;
    vnk::LeWriter w;
    w.I32(kConfigFileId);
    w.I32(kConfigVersion);
    WriteFields(w, FixedFields(d));
    for (int rec = 0; rec < kFontCount; ++rec) {
        // Record 0 holds the last entry, kFontCount - 1, and the last record holds entry 0.
        const vnk::LOGFONT& lf = g_aLogFont[FontEntry(rec)];
        w.I32(lf.lfHeight);
        w.I32(lf.lfWidth);
        w.I32(lf.lfEscapement);
        w.I32(lf.lfOrientation);
        // Only the low 16 bits of the weight have room in the record; the reader merges them into
        // the present value.
        w.U16(static_cast<uint16_t>(lf.lfWeight));
        // The bound keeps the count within the limit the reader accepts and copes with a name that
        // has no terminator.
        const size_t n = strnlen(lf.lfFaceName, kMaxFaceName);
        w.I32(static_cast<int32_t>(n));
        w.Bytes(lf.lfFaceName, n);
    }
    w.Bytes(d.szSpecies, sizeof d.szSpecies);
    w.Bytes(d.abReactions, sizeof d.abReactions);
    for (int i = 0; i < 5; ++i) {
        const std::string& t = Text(i, d);
        // A longer text is cut here, since the reader rejects a count above this limit.
        const size_t n = std::min<size_t>(t.size(), kMaxSettingsText);
        w.I32(static_cast<int32_t>(n));
        w.Bytes(t.data(), n);
    }
    return w.Data();
}

ConfigReadResult DecodeSettingsFile(const std::vector<uint8_t>& bytes, ConfigDocValues& d)
{
    vnk::LeReader r(bytes);
    int32_t id = 0, version = 0;
    if (!r.I32(id) || id != kConfigFileId) return ConfigReadResult::Ignored;
    // Up to this point nothing has been stored, so an ignored file changes neither the globals nor
    // d.
    if (!r.I32(version) || version != kConfigVersion) return ConfigReadResult::Ignored;

    ConfigReadResult result = ConfigReadResult::Complete;
    // From here on, rest means that the reader still stands at a known position. Once it is false
    // no later part is read, because each part begins where the one before ended.
    bool rest = ReadFields(r, FixedFields(d));
    if (!rest) result = ConfigReadResult::CutShort;

    for (int rec = 0; rest && rec < kFontCount; ++rec) {
        int32_t head[4];
        uint16_t weight = 0;
        int32_t n = 0;
        // The head of a record takes 16 + 2 + 4 = 22 bytes, and the name follows with the length
        // just read.
        if (!r.I32Array(head, 4) || !r.U16(weight) || !r.I32(n)) {
            rest = false;
            result = ConfigReadResult::CutShort;
            break;
        }
        // Must precede the read into face, which is a fixed-size buffer.
        if (n < 0 || n > kMaxFaceName) {
            rest = false;
            result = ConfigReadResult::BadLength;
            break;
        }
        // Zero-filled, so a short name is terminated and the full copy below also clears the tail
        // of a longer old name.
        char face[vnk::LF_FACESIZE] = {};
        if (!r.Bytes(face, static_cast<size_t>(n))) {
            rest = false;
            result = ConfigReadResult::CutShort;
            break;
        }
        // The entry is touched only after its whole record was read, so a cut record leaves that
        // font as it was.
        vnk::LOGFONT& lf = g_aLogFont[FontEntry(rec)];
        lf.lfHeight = head[0];
        lf.lfWidth = head[1];
        lf.lfEscapement = head[2];
        lf.lfOrientation = head[3];
        // Replaces the low half and keeps the high half: a present 0x00010190 and a stored 0x02BC
        // give 0x000102BC.
        lf.lfWeight =
            static_cast<int32_t>((static_cast<uint32_t>(lf.lfWeight) & 0xFFFF0000u) | weight);
        std::memcpy(lf.lfFaceName, face, sizeof face);
    }

    // Both blocks are taken together or not at all; testing the combined size first avoids new
    // species beside old reactions.
    if (rest && r.Remaining() >= sizeof d.szSpecies + sizeof d.abReactions) {
        r.Bytes(d.szSpecies, sizeof d.szSpecies);
        r.Bytes(d.abReactions, sizeof d.abReactions);
    } else if (rest) {
        rest = false;
        result = ConfigReadResult::CutShort;
    }

    // The loop runs through all five texts even after a failure, so that each one left unread is
    // emptied. If the third is cut, the first two keep what was read and the last three end up
    // empty.
    for (int i = 0; i < 5; ++i) {
        std::string& text = Text(i, d);
        if (!rest) {
            text.clear();
            continue;
        }
        int32_t n = 0;
        if (!r.I32(n)) {
            rest = false;
            result = ConfigReadResult::CutShort;
            text.clear();
            continue;
        }
        if (n <= 0) continue; // an empty or negative count leaves the text as it is
        // Tested before the string is allocated, so a damaged count cannot ask for a huge buffer.
        if (n > kMaxSettingsText) {
            rest = false;
            result = ConfigReadResult::BadLength;
            text.clear();
            continue;
        }
        // With this check passed, the read below has all its bytes and its result needs no test.
        if (r.Remaining() < static_cast<size_t>(n)) {
            rest = false;
            result = ConfigReadResult::CutShort;
            text.clear();
            continue;
        }
        std::string value(static_cast<size_t>(n), '\0');
        r.Bytes(value.data(), value.size());
        // Six bytes "ab", zero, "xyz" give "ab". A zero in the first byte gives an empty text,
        // unlike a count of zero.
        value.resize(strnlen(value.c_str(), value.size())); // the text ends at a terminator
        text = value;
    }
    return result;
}

long ConfigFixedOffsetOf(const void* p, ConfigDocValues& doc)
{
    // The identifier and the version take 4 bytes each, so the first fixed field is at 8. Reserved
    // gaps are entries of the list and count towards the offset. Fonts and texts are not in it and
    // give -1.
    long offset = 8;
    for (const auto& f : FixedFields(doc)) {
        if (f.p == p) return offset;
        offset += static_cast<long>(f.Size());
    }
    return -1;
}
