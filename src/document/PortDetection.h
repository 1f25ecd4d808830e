#pragma once
// Instrument detection on request: System Setup's "Set Com Port" and the application's scan.
class CRoDoc;

// The document's instrument detection with automatic detection switched on for the call,
// whatever the profile says; the profile's setting is restored afterwards.
void AutoDetectWithDetectionOn(CRoDoc& doc, int bForce, int bShowErrors);
