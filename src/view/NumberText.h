#pragma once
// Number texts of the plot labels and the text column beside the plot. One scheme for both:
// the exponent form outside a magnitude window, whole numbers without decimals, otherwise a
// number of decimals chosen by magnitude with trailing zeros trimmed. The graph object's axis
// and colour-scale labels and the view's text column differ only in the constants.
#include <cstddef>

struct NumberScheme {
    double exponentBelow, exponentAbove; // exponent form below / above these magnitudes
    double wholeTolerance;               // |v - trunc v| below this: no decimals
    double sixBelow, fiveBelow, fourBelow, threeBelow, oneBelow; // decimals by magnitude
};

extern const NumberScheme kGraphNumberScheme;
extern const NumberScheme kViewNumberScheme;

// The magnitude-dependent form. Zero and a value that is not a number give "0".
void FormatNumberText(float value, const NumberScheme& scheme, char* out, size_t size);
// Fixed decimals 0..maxDecimals ("%.<maxDecimals+1>f" for any other count). zeroAsDigit:
// zero, and a result that reads back as zero, are written as the single digit 0.
void FormatFixedText(float value, int decimals, int maxDecimals, bool zeroAsDigit, char* out,
                     size_t size);
// Exponent form with 0..maxDecimals mantissa decimals (maxDecimals+1 for any other count);
// the exponent keeps its sign and loses its leading zeros.
void FormatExponentText(float value, int decimals, int maxDecimals, char* out, size_t size);
