#pragma once
// The ten element types of the equivalent circuit: their codes, names, parameters, the
// values an element is inserted with, the default fit bounds and the complex impedance.
#include "sim/CircuitRecords.h"

#include <complex>

namespace circuit {

enum CircuitElementType : int32_t {
    CET_NONE = 0,
    CET_RESISTOR = 1,
    CET_CAPACITOR = 2,
    CET_INDUCTOR = 3,
    CET_WARBURG = 4,
    CET_CPE = 5,
    CET_COLE_COLE = 6,
    CET_COLE_DAVIDSON = 7,
    CET_OPEN_FLD = 8,
    CET_FLD = 9,
    CET_GERISCHER = 10,
};

inline bool IsElementType(int32_t t) { return t >= CET_RESISTOR && t <= CET_GERISCHER; }

// Number of parameters the type uses (1 to 3), 0 for a code that is no element.
int ParamCount(int32_t type);

// The insert command codes of the editor (6..10, 31..35) and their element types.
bool IsInsertCode(int code);
int32_t TypeOfInsertCode(int code);

// The name an element of the type is inserted with ("R", "CPE"); "" for no type.
const char* TypeName(int32_t type);
// Fills a record for a newly inserted element of the type: name, count, values, fixed flags
// (a fixed parameter also gets lower = upper = its value); position and lists untouched.
void InitInsertedElement(CircuitElementRecord& r, int32_t type);

// The parameter count and default bounds of the type; a code outside 1..10 changes nothing.
void SetDefaultBounds(CircuitElementRecord& r);

// Impedance of the element at the angular frequency w (sqrtW its square root), in double;
// the guard values stand for an open element (1e20). A code outside 1..10 gives false.
bool ElementImpedance(const CircuitElementRecord& r, float w, float sqrtW, std::complex<double>& z);
// The same over many frequencies: the terms that do not depend on the frequency once per
// element, then each frequency with its logarithm lnW.
struct ElementTerms {
    double c = 0, s = 0; // cosine and sine of the element's constant phase
    double lnTau = 0;
};
ElementTerms PrepareElementTerms(const CircuitElementRecord& r);
bool ElementImpedance(const CircuitElementRecord& r, const ElementTerms& t, float w, float sqrtW,
                      double lnW, std::complex<double>& z);
// The slopes of that impedance z with respect to the logarithms of the parameters:
// dz[k] = p_k dz/dp_k for k below the parameter count (sqrtW and lnW as for the impedance). A guard
// value (an open element) has none: its slopes are 0.
void ElementImpedanceSlopes(const CircuitElementRecord& r, float w, float sqrtW, double lnW,
                            const std::complex<double>& z, std::complex<double> dz[3]);
// The same, stored into the record's working impedance as 32-bit floats.
void StoreElementImpedance(CircuitElementRecord& r, float w, float sqrtW);

void ComplexTanh(double x, double y, double& re, double& im);
void ComplexCoth(double x, double y, double& re, double& im);

} // namespace circuit
