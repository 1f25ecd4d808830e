#pragma once
// Technique ids as the plot preparation and its mode tables use them (same values as
// TechniqueId; kept here so the core does not reach into the document layer).
namespace plottech {
// clang-format off
enum : int {
    CV = 0, LSV = 1, SCV = 2, TAFEL = 3, CA = 4, CC = 5, DPV = 6, NPV = 7, SWV = 8, ACV = 9,
    SHACV = 10, IT = 11, BE = 12, HMV = 13, IMP = 14, CP = 15, PSA = 16, IMPT = 17, DPA = 18,
    TPA = 19, DDPA = 20, CPCR = 21, DNPV = 22, SECM = 23, PAC = 24, PSC = 25, OCPT = 26,
    SSF = 27, IMPE = 28, STEP = 29, QCM = 30, SSTEP = 31, ISTEP = 32, IPAD = 33, SPC = 34,
    SWG = 35, SONIC = 36, ECN = 37, SMPL = 38, SISECM = 39, LVDT = 40, FTACV = 41, ZCCC = 42,
    ICHRG = 43,
};
// clang-format on
} // namespace plottech
