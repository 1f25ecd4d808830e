// The mechanism text language: one reaction per line of species letters, the electron e
// and the signs + - =; everything else is dropped. Lines are checked in a fixed order and
// refused with the numbered edit errors.
#include "sim/CSimMechanism.h"

#include "platform/Prompt.h"

#include <cctype>
#include <cstdio>
#include <cstring>

using namespace vnk::sim;

namespace {

bool IsSign(char c) { return c == '+' || c == '-' || c == '='; }
// The letter e, in either case, is taken by the electron, so ParseLine can't register it as a
// species.
bool IsElectron(char c) { return c == 'e' || c == 'E'; }
bool SameLetter(char a, char b)
{
    // tolower is undefined for a negative char other than EOF, hence the casts. Ignoring case
    // makes "A" and "a" one species.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

} // namespace

std::string CSimMechanism::EditErrorText(int n) const
{
    char head[300];
    // A very long line is cut to the size of head. The message is appended to a std::string
    // afterwards, so it stays whole.
    std::snprintf(head, sizeof head, "Error in line %i: %s\n", m_nLine, m_strLine.c_str());
    char num[120];
    switch (n) {
    case 1: return std::string(head) + "Syntex error.";
    case 2: return std::string(head) + "Species should be represented by one letter.";
    case 3: return std::string(head) + "No higher than 2nd order reactions.";
    case 4: return std::string(head) + "This line is empty.";
    case 5: return std::string(head) + "Incomplete equation.";
    case 6: return "At least one electron transfer is required.";
    case 7: return std::string(head) + "Only one electron is allowed in an equation.";
    case 8: return std::string(head) + "The same species can not appear at both sides.";
    case 9: return "No more than 9 species are allowed.";
    case 10: return "Not a simulation file.";
    case 11: return "File exists, please select from list directory.";
    case 12: return "File must have a .sim extension.";
    // These codes print m_nLine alone. ParseMechanism and CheckKinetics move m_nLine to the
    // reaction at fault without reloading m_strLine, so the shared head could show the text of
    // another line.
    case 13:
        std::snprintf(num, sizeof num, "Error in line %i.\n", m_nLine);
        return std::string(num) + "Same two species can not appear more than once.";
    case 14:
        std::snprintf(num, sizeof num, "Negative rate constant appears in equation %i.\n", m_nLine);
        return std::string(num) + "Please check the kinetic parameters.";
    case 15:
        std::snprintf(num, sizeof num,
                      "Potential is beyond the -10V to +10V range in equation %i.\n", m_nLine);
        return std::string(num) + "Please check the kinetic parameters.";
    case 16: return "Total concentration is zero, please check the concentration.";
    default: return std::string();
    }
}

void CSimMechanism::ShowEditError(int n) const
{
    // Quiet mode drops only the message; the calling check still returns 0.
    if (m_bQuiet) return;
    vnk::Prompt::BeepAndShow(EditErrorText(n), vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Edit Error");
}

// Species numbers start at 1 in order of first appearance. The scan ends at the first empty slot,
// and 0 means the letter is unknown.
int CSimMechanism::SpeciesOf(char letter) const
{
    for (int s = 1; s <= kMaxSpecies && m_setup.szSpecies[s]; ++s)
        if (SameLetter(m_setup.szSpecies[s], letter)) return s;
    return 0;
}

// Cuts m_strWork into lines, using it up, and lets ParseLine collect the letters and store the
// reactions. The checks that concern the whole mechanism follow once the last line is in. Returns
// 1, or 0 at the first error, with m_nLine left for the message.
int CSimMechanism::ParseMechanism()
{
    SimSetup& s = m_setup;
    m_nLine = 0;
    m_nElectronLines = 0;
    s.nSpecies = 0;
    std::memset(s.szSpecies, 0, sizeof s.szSpecies);
    std::memset(s.acReactions, 0, sizeof s.acReactions);
    m_strLetters.clear();

    // One line end is removed, LF first because the CR stands before it. A CR at the end of an
    // inner line stays in m_strLine and is dropped by ParseLine's character filter.
    if (!m_strWork.empty() && m_strWork.back() == '\n') m_strWork.pop_back();
    if (!m_strWork.empty() && m_strWork.back() == '\r') m_strWork.pop_back();

    for (;;) {
        const size_t lf = m_strWork.find('\n');
        // Raised before ParseLine, which writes slot m_nLine - 1 and rejects numbers above
        // kMaxLines.
        ++m_nLine;
        if (lf != std::string::npos) {
            m_strLine = m_strWork.substr(0, lf);
            m_strWork = m_strWork.substr(lf + 1);
            if (!ParseLine()) return 0;
            continue;
        }
        s.nReactions = m_nLine;
        m_strLine = m_strWork;
        m_strWork.clear();
        if (m_strLine.empty()) {
            --s.nReactions;
        } else if (!ParseLine()) {
            return 0;
        }
        break;
    }
    if (m_nElectronLines == 0) {
        ShowEditError(6);
        return 0;
    }
    // ParseLine goes on counting new letters past kMaxSpecies without storing them, so the excess
    // is still visible here.
    if (s.nSpecies > kMaxSpecies) {
        ShowEditError(9);
        return 0;
    }
    // The pair test compares species numbers, so the rows have to exist first.
    BuildReactionRows();
    auto samePair = [](int a, int b, int c, int d) {
        return (a == c && b == d) || (a == d && b == c);
    };
    for (int i = 1; i <= s.nReactions; ++i) {
        const ReactionRow& ri = m_aRows[i];
        for (int side = 0; side < 2; ++side) {
            const int a = ri.c[1 + 2 * side], b = ri.c[2 + 2 * side];
            if (!IsSpeciesCell(b)) continue;
            for (int j = i + 1; j <= s.nReactions; ++j) {
                const ReactionRow& rj = m_aRows[j];
                if (samePair(a, b, rj.c[1], rj.c[2]) || samePair(a, b, rj.c[3], rj.c[4])) {
                    m_nLine = j;
                    ShowEditError(13);
                    return 0;
                }
            }
        }
    }
    return 1;
}

// Reduces the line to its meaningful characters, stores it, then checks its shape. Accepted
// results include "A=B", "A=B+C", "A+B=C", "A+B=C+D" and "A+e=B". The first check that fails picks
// the error number, so reordering the checks changes what the user is told.
int CSimMechanism::ParseLine()
{
    SimSetup& s = m_setup;
    // The tables hold 13 lines: a further line is refused as a syntax error.
    if (m_nLine > kMaxLines) {
        ShowEditError(1);
        return 0;
    }
    std::string c;
    int equals = 0, plusMinus = 0, electrons = 0;
    for (char ch : m_strLine) {
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (!letter && ch != '+' && ch != '-' && ch != '=') continue;
        c.push_back(ch);
        if (ch == '=') ++equals;
        else if (ch == '+' || ch == '-') ++plusMinus;
        else if (IsElectron(ch)) {
            // The electron must be the third kept character: "A + e = B" passes, while "e+A=B" and
            // "A=B+e" are refused at once.
            if (c.size() != 3) {
                ShowEditError(1);
                return 0;
            }
            ++electrons;
            ++m_nElectronLines;
        } else {
            bool known = false;
            for (char l : m_strLetters) known = known || SameLetter(l, ch);
            if (!known) {
                m_strLetters.push_back(ch);
                ++s.nSpecies;
                if (s.nSpecies <= kMaxSpecies) s.szSpecies[s.nSpecies] = ch;
            }
        }
    }
    // Only the first seven characters fit a slot; longer lines are refused below.
    std::memset(s.acReactions[m_nLine - 1], 0, kLineBytes);
    // The last byte of the slot stays zero, so BuildReactionRows finds where the text ends.
    std::memcpy(s.acReactions[m_nLine - 1], c.data(), std::min<size_t>(c.size(), kLineBytes - 1));

    const size_t n = c.size();
    auto fail = [this](int e) {
        ShowEditError(e);
        return 0;
    };
    auto sameFrom = [&c, n](char x, size_t from) {
        for (size_t k = from; k < n; ++k)
            if (SameLetter(x, c[k])) return true;
        return false;
    };
    if (n == 0 && m_nLine == 1) return fail(4);
    // Exactly one '=' also proves that c is not empty, which the reads of c[0] below rely on.
    if (equals != 1) return fail(1);
    if (electrons >= 2) return fail(7);
    if (electrons == 1 && plusMinus > 1) return fail(1);
    // The search starts behind the '=' and ignores case, so "A=B+a" is refused here and "A+B=B" by
    // the next test.
    if (n > 1 && c[1] == '=' && sameFrom(c[0], 2)) return fail(8);
    if (n > 3 && c[3] == '=' && (sameFrom(c[0], 4) || sameFrom(c[2], 4))) return fail(8);
    if (IsSign(c[0])) return fail(1);
    if (n < 2) return fail(5);
    if (!IsSign(c[1])) return fail(2);
    if (n < 3) return fail(5);
    if (IsSign(c[2])) return fail(1);
    if (n == 3) return 1;
    // A third reactant, as in "A+B+C=D". A third product, as in "A=B+C+D", is caught further down,
    // where c[3] is '+'.
    if (c[3] == '+' && (c[1] == '+' || c[1] == '-')) return fail(3);
    if (c[3] != '+' && c[3] != '=') return fail(2);
    if (n < 5) return fail(5);
    if (IsSign(c[4])) return fail(1);
    if (n == 5) return 1;
    if (c[5] != '+') return fail(2);
    if (IsElectron(c[2])) return fail(1);
    if (c[3] == '+') return fail(3);
    if (n == 6) return fail(5);
    if (IsSign(c[6])) return fail(1);
    if (n == 7) return 1;
    if (c[7] == '+' || c[7] == '-') return fail(3);
    if (c[7] == '=') return fail(1);
    return fail(2);
}

// Works from the stored acReactions, not from m_strLine, so CheckKinetics can call it again later.
// Cells 1 and 2 take the left side and cells 3 and 4 the right; a cell without a partner keeps its
// default. The first empty slot ends the loop.
void CSimMechanism::BuildReactionRows()
{
    SimSetup& s = m_setup;
    for (ReactionRow& r : m_aRows) r = ReactionRow{};
    for (int L = 1; L <= s.nReactions && L <= kMaxLines; ++L) {
        const char* t = s.acReactions[L - 1];
        if (!t[0]) break;
        const size_t len = strnlen(t, kLineBytes);
        int eq = -1;
        bool electron = false;
        for (size_t k = 0; k < len; ++k) {
            if (t[k] == '=' && eq < 0) eq = static_cast<int>(k);
            if (IsElectron(t[k])) electron = true;
        }
        ReactionRow& r = m_aRows[L];
        if (electron) {
            // The product of an electron line is read from t[4], so five characters are needed.
            if (len < 5) continue;
            r.c[1] = SpeciesOf(t[0]);
            r.c[2] = t[1] == '-' ? kElectronOut : kElectronIn;
            r.c[3] = SpeciesOf(t[4]);
        } else if (eq == 1 && len == 3) {
            r.c[1] = SpeciesOf(t[0]);
            r.c[3] = SpeciesOf(t[2]);
        } else if (eq == 1 && len == 5) {
            r.c[1] = SpeciesOf(t[0]);
            r.c[3] = SpeciesOf(t[2]);
            r.c[4] = SpeciesOf(t[4]);
        } else if (eq == 3 && len == 5) {
            r.c[1] = SpeciesOf(t[0]);
            r.c[2] = SpeciesOf(t[2]);
            r.c[3] = SpeciesOf(t[4]);
        } else if (eq == 3 && len == 7) {
            r.c[1] = SpeciesOf(t[0]);
            r.c[2] = SpeciesOf(t[2]);
            r.c[3] = SpeciesOf(t[4]);
            r.c[4] = SpeciesOf(t[6]);
        }
    }
}

// Rebuilds the rows before testing the constants, because IsElectronTransfer reads them. Returns
// 1, or 0 after reporting the first bad line.
int CSimMechanism::CheckKinetics()
{
    SimSetup& s = m_setup;
    BuildReactionRows();
    ComputeEquilibrium();
    for (int L = 1; L <= s.nReactions; ++L) {
        m_nLine = L;
        // Tested ahead of IsDetermined, so a negative afKoKf is refused even on a determined line.
        if (s.afKoKf[L] < 0.0f) {
            ShowEditError(14);
            return 0;
        }
        if (IsDetermined(L)) continue;
        if (m_aRows[L].IsElectronTransfer()) {
            // afEoKb holds a potential on an electron transfer line, where exactly -10 and +10
            // still pass. On other lines it is a rate constant, which may be zero but not
            // negative.
            if (s.afEoKb[L] > 10.0f || s.afEoKb[L] < -10.0f) {
                ShowEditError(15);
                return 0;
            }
        } else if (s.afEoKb[L] < 0.0f) {
            ShowEditError(14);
            return 0;
        }
    }
    // The negated test also catches NaN, so zero, negative and NaN entries all become a tiny
    // positive number.
    for (float& d : s.afDiffusion)
        if (!(d > 0.0f)) d = 1e-20f;
    return 1;
}

bool CSimMechanism::Prepare(const std::string& text)
{
    m_strWork = text;
    // The order matters: CheckKinetics needs the reactions that ParseMechanism stored, and &&
    // stops at the first stage that fails.
    return ParseMechanism() && CheckKinetics() && PrepareMechanism();
}
