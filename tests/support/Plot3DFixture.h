#pragma once
// Documents with data for the 3D plots: a probe image (a bump over a tilted plane on a 20 by
// 10 grid) and an impedance spectrum (a Randles circuit), with the plot entries that ask
// for the 3D views.
#include <string>

class CRoDoc;

namespace vnk::test {
// Technique 23, "Interactive 3D Graphics": X distance 200 um, Y distance 100 um, 10 um steps.
void FillProbeImage(CRoDoc& doc);
// The probe image as a flat plane tilted along both directions, -9.8e-10 .. -1.045e-9 A: its
// current labels are long and many (-1.04e-09, -1.024e-09, -1.008e-09, -9.913e-10).
void FillFlatTiltedImage(CRoDoc& doc);
// Technique 14, "Interactive 3D Plot - log freq": 0.1 Hz to 100 kHz, Nyquist (the setup's
// frequencies are left as they are).
void FillImpedanceSpectrum(CRoDoc& doc);
// Saves the document's present data as a data file at path, for another window to open: the
// document itself stays as it was, not showing that file (so opening it reads it afresh);
// false when nothing was written.
bool SaveDataFile(CRoDoc& doc, const std::string& path);
} // namespace vnk::test
